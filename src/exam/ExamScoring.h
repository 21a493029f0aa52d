#pragma once
// The exam's rules that need no window: the state a right answer earns, the keys, scoring a paper, the score
// record's statement and the result message.

#include <QDateTime>
#include <QString>
#include <QStringList>

// Points a right answer is worth in a bank: 1 in the subject-1 banks (1 to 5), 2 in the subject-4 banks.
int RightStateForBank(unsigned bank);

// Pass mark of every paper.
inline constexpr int kPassScore = 90;

// Time allowed for a paper, as the clock first reads it.
inline const QString kExamTime = QStringLiteral("45:00");

// The clock's text one second later ("mm:ss"); "00:00" stays "00:00".
QString CountDown(const QString& clock);

// The answer value a fixed exam key records for a question type (1 single, 2 multiple, 3 true/false): the
// letters in either case, "OK" for O on a multiple choice; empty when the key records nothing.
QString ExamKeyValue(int key, int testType);

struct TPaperScore
{
    int score = 0;
    int right = 0;
    int wrong = 0; // wrong and unanswered alike
};

// Scores the entries of a paper; empty cells are skipped. States 1 and 2 are right and worth their value.
TPaperScore ScorePaper(const QStringList& entries);

// right / count as a percentage with two decimals and "%"; an empty paper gives "0.00%".
QString RightPercentText(int right, int count);

// The statement that records one submitted paper in tb_score.
QString ScoreInsertStatement(unsigned bank, const TPaperScore& score, const QString& percent, const QDateTime& at);

// The result window's message for a score.
QString ScoreMessage(int score);
