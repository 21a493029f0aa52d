#include "DriverHelper.h"

#include "BaseHelper.h"
#include "Banks.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TStringGrid.h"

bool IsSequentialPractice = true;
QString CurrentQuestionTable;

namespace {

TCurrentBank gBank;
std::function<void()> gWrongAnswerFault;
bool gProgressWarned = false; // the learner has been told that answers are not being saved

// Records answer progress: the statements take effect together or not at all. When they cannot be written
// the learner is told once (not at every answer, which would make practice impossible) and the caller
// learns it from the result; the first write that succeeds again ends the silence.
bool recordProgress(const QStringList& statements, const std::function<void(int)>& between = {})
{
    try {
        ExecTogether(statements, kDatabaseFile, between);
    } catch (const SqliteError& e) {
        if (!gProgressWarned) {
            gProgressWarned = true;
            ShowPlainMessage(QStringLiteral("答题记录无法写入题库，练习进度暂时没有保存（此提示只显示一次）。\r") +
                             e.message());
        }
        return false;
    }
    gProgressWarned = false;
    return true;
}

bool validId(const QString& id)
{
    bool ok = false;
    id.toLongLong(&ok);
    if (!ok)
        ShowPlainMessage(QStringLiteral("试题编号“%1”无效，未写入答题记录。").arg(id));
    return ok;
}

QString updateById(const QString& table, const char* set, const char* where, const QString& id)
{
    return SqlText({QStringLiteral(" update ") + table, QLatin1String(set), QLatin1String(where) + QString::number(id.toLongLong())});
}

// Runs one reset of a whole table; its failure is shown as any statement's.
bool runReset(const QString& table, const char* set)
{
    return ExecUpdate(SqlText({QStringLiteral(" update ") + table, QLatin1String(set)}), kDatabaseFile);
}

bool checkTable(const QString& table)
{
    if (IsAllowedName(table) && QuestionTableInfo(table))
        return true;
    ShowPlainMessage(QStringLiteral("题库中没有名为“%1”的试题表，未写入答题记录。").arg(table));
    return false;
}

} // namespace

const TCurrentBank& CurrentBank()
{
    return gBank;
}

void SwitchBank(unsigned bank)
{
    const TBankInfo* info = BankInfo(int(bank));
    if (!info)
        return;
    gBank.number = bank;
    gBank.picFolder = GetAppFilePath(info->picFolder + QLatin1Char('\\'));
    gBank.practiceView = info->practiceView;
    gBank.examView = info->examView;
    gBank.chapterView = info->chapterView;
    gBank.specialView = info->specialView;
}

void ResetCurrentBank()
{
    gBank = TCurrentBank();
    gProgressWarned = false;
    IsSequentialPractice = true;
    CurrentQuestionTable.clear();
}

bool IncWrongTimes(const QString& id, const QString& table)
{
    return checkTable(table) && validId(id) &&
           recordProgress({updateById(table, " set WrongTimes = WrongTimes + 1 ", " where id = ", id)});
}

bool ClearWrongTimes(const QString& table)
{
    return checkTable(table) &&
           runReset(table, " set WrongTimes = 0 ");
}

bool SetWrong(const QString& id, const QString& table)
{
    return checkTable(table) && validId(id) &&
           recordProgress({updateById(table, " set isWrong = 1 ", " where id = ", id)});
}

bool RecordWrongAnswer(const QString& id, const QString& table)
{
    // One transaction: a second copy of the program, a crash or a failed write never leaves a question
    // marked wrong without its count, or counted without its mark.
    return checkTable(table) && validId(id) &&
           recordProgress({updateById(table, " set isWrong = 1 ", " where id = ", id),
                           updateById(table, " set WrongTimes = WrongTimes + 1 ", " where id = ", id)},
                          [](int) {
                              if (gWrongAnswerFault)
                                  gWrongAnswerFault();
                          });
}

void SetWrongAnswerFault(std::function<void()> fault)
{
    gWrongAnswerFault = std::move(fault);
}

bool UnsetWrong(const QString& id, const QString& table)
{
    return checkTable(table) && validId(id) &&
           recordProgress({updateById(table, " set isWrong = 0 ", " where id = ", id)});
}

bool ClearWrongBook(const QString& table)
{
    return checkTable(table) &&
           runReset(table, " set isWrong = 0 ");
}

bool ClearDid(const QString& table)
{
    return checkTable(table) &&
           runReset(table, " set isDid = 0 ");
}

bool SetDid(const QString& id, const QString& table)
{
    return checkTable(table) && validId(id) &&
           recordProgress({updateById(table, " set   isDid = 1 ", " where id    = ", id)});
}

void ClearGrids(TStringGrid& first, TStringGrid& second)
{
    // Cleared in one pass without letting events in: a click must never see a half-cleared list.
    TStringGrid::BulkUpdate a(first);
    TStringGrid::BulkUpdate b(second);
    // Row by row, the order the cells lie in memory: a 100,000-entry list clears in a fraction of the time.
    for (int row = 0; row < first.RowCount(); ++row)
        for (int col = 0; col < first.ColCount(); ++col) {
            first.setCells(col, row, QString());
            second.setCells(col, row, QString());
        }
}
