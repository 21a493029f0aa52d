#pragma once
// Statements and rules of the question edit window. Table names only from the catalogue, every text value
// through the quoting routine, the question number only as an integer.

#include <QString>
#include <QStringList>

struct TQuestionTable;

// The order of the topic boxes inside their group, which is the order their codes are written in.
inline const QString kTopicWriteOrder = QStringLiteral("OQMNPLKJIHBGFEDCAR");

// The question table edited for the k-th chapter (from 1) of subject 1 or 4; nullptr beyond the catalogue.
const TQuestionTable* ModifyChapterTable(int subject, int position);

// The chapter catalogue of a subject, in list order.
QStringList ModifyChapterListStatement(int subject);

// One question of a chapter table by number.
QStringList ModifyShowStatement(const QString& table, int id);

// Whether a question number exists (checked before a save, so that a save on a missing number says so).
QStringList ModifyExistsStatement(const QString& table, int id);

// The per-chapter topic counts, A to R.
QStringList ModifyTopicStatement(const QString& topicView);

struct TModifiedQuestion
{
    int id = 0;
    QString specialId, question, optionA, optionB, optionC, optionD, answer, analysis;
};

// Writes the question back; the texts are trimmed here.
QStringList ModifyStatement(const QString& table, const TModifiedQuestion& q);

// The answer marks of the ticked option boxes in the order A to D, then 对 or 错.
QString AnswerMarks(const bool (&options)[4], bool right, bool wrong);

// A question number as typed or pasted, blanks ignored: its value, 0 when blank, -1 when not a number (letters,
// signs, or too large).
int ParseTestNumber(const QString& text);
