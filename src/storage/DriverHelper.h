#pragma once
// The current bank, the bank switch, the status updates that record answers, and grid clearing.

#include <QString>

#include <functional>

class TStringGrid;

inline const QString kDatabaseFile = QStringLiteral("Data\\Data.dll");

struct TCurrentBank
{
    unsigned number = 0;
    QString practiceView;
    QString examView;
    QString chapterView;
    QString specialView;
    QString picFolder; // full path with a trailing separator
};

// The process-wide current bank; set only by SwitchBank.
const TCurrentBank& CurrentBank();
// Sets the current bank; numbers outside 1 to 7 change nothing.
void SwitchBank(unsigned bank);
// Back to the state before the first switch (tests).
void ResetCurrentBank();

// The sequential-practice flag, true after start-up.
extern bool IsSequentialPractice;

// The question table of the list entry read last, by the practice or the exam window.
extern QString CurrentQuestionTable;

// Status updates: the only writes of answer progress. A refused table name or id is shown in a message box
// and the result is false. The per-answer updates (SetDid, SetWrong, UnsetWrong, IncWrongTimes,
// RecordWrongAnswer) report a failed write once until a write succeeds again, then quietly yield false: the
// caller must then not show the answer as recorded. The resets report every failure.
bool IncWrongTimes(const QString& id, const QString& table);
bool ClearWrongTimes(const QString& table);
bool SetWrong(const QString& id, const QString& table);
bool UnsetWrong(const QString& id, const QString& table);
bool ClearWrongBook(const QString& table);
bool ClearDid(const QString& table);
bool SetDid(const QString& id, const QString& table);
// A wrong answer: marks the question wrong and counts the miss (practice and exam), both or neither.
bool RecordWrongAnswer(const QString& id, const QString& table);
// Tests: runs between the two writes of RecordWrongAnswer, inside its transaction. Empty to remove.
void SetWrongAnswerFault(std::function<void()> fault);

// Empties every cell of the first grid's extent in both grids.
void ClearGrids(TStringGrid& first, TStringGrid& second);
