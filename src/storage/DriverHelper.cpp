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

// Runs one status update; the id must be a number and the table one of the bank's.
bool runUpdate(const QStringList& head, const QString& id, bool byId)
{
    if (byId) {
        bool ok = false;
        id.toLongLong(&ok);
        if (!ok) {
            ShowPlainMessage(QStringLiteral("试题编号“%1”无效，未写入答题记录。").arg(id));
            return false;
        }
    }
    return ExecUpdate(SqlText(head), kDatabaseFile);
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
    IsSequentialPractice = true;
    CurrentQuestionTable.clear();
}

bool IncWrongTimes(const QString& id, const QString& table)
{
    return checkTable(table) &&
           runUpdate({QStringLiteral(" update ") + table, QStringLiteral(" set WrongTimes = WrongTimes + 1 "),
                      QStringLiteral(" where id = ") + id},
                     id, true);
}

bool ClearWrongTimes(const QString& table)
{
    return checkTable(table) &&
           runUpdate({QStringLiteral(" update ") + table, QStringLiteral(" set WrongTimes = 0 ")}, QString(), false);
}

bool SetWrong(const QString& id, const QString& table)
{
    return checkTable(table) && runUpdate({QStringLiteral(" update ") + table, QStringLiteral(" set isWrong = 1 "),
                                           QStringLiteral(" where id = ") + id},
                                          id, true);
}

bool RecordWrongAnswer(const QString& id, const QString& table)
{
    const bool marked = SetWrong(id, table);
    return IncWrongTimes(id, table) && marked;
}

bool UnsetWrong(const QString& id, const QString& table)
{
    return checkTable(table) && runUpdate({QStringLiteral(" update ") + table, QStringLiteral(" set isWrong = 0 "),
                                           QStringLiteral(" where id = ") + id},
                                          id, true);
}

bool ClearWrongBook(const QString& table)
{
    return checkTable(table) &&
           runUpdate({QStringLiteral(" update ") + table, QStringLiteral(" set isWrong = 0 ")}, QString(), false);
}

bool ClearDid(const QString& table)
{
    return checkTable(table) &&
           runUpdate({QStringLiteral(" update ") + table, QStringLiteral(" set isDid = 0 ")}, QString(), false);
}

bool SetDid(const QString& id, const QString& table)
{
    return checkTable(table) && runUpdate({QStringLiteral(" update ") + table, QStringLiteral(" set   isDid = 1 "),
                                           QStringLiteral(" where id    = ") + id},
                                          id, true);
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
