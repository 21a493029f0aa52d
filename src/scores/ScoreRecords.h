#pragma once
// The recorded exam scores as the score manager lists, counts and exports them; no window needed.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The pass mark of every bank.
constexpr int kPassScore = 90;

// One listed score, every field as the database returned it.
struct TScoreRecord
{
    QString id; // tb_score.id, read as bID
    QString title;
    QString score;
    QString rightCount;
    QString wrongCount;
    QString rightPercent;
    QString createTime; // yyyy-MM-dd HH:mm:ss
};

// The list's filters. An empty subject lists every subject ("全部科目").
struct TScoreFilter
{
    QString subject;
    bool byDate = false;
    QDate begin;
    QDate end;
};

// The statement lines of the list, newest first.
QStringList ScoreListStatement(const TScoreFilter& filter);
// Runs the list statement; a failing query throws SqliteError.
std::vector<TScoreRecord> LoadScores(const TScoreFilter& filter);
// The subject list's titles from the bank catalogue, in the view's own order.
QStringList LoadSubjectTitles();
// The statement lines that delete one score row.
QStringList DeleteScoreStatement(qint64 id);

// A score read as an integer passes at 90 or more; anything else fails.
bool IsPassed(const QString& score);

struct TScoreSummary
{
    int total = 0;
    int passed = 0;
    int failed = 0;
    QString passPercent = QStringLiteral("0.00%");
};
TScoreSummary SummariseScores(const std::vector<TScoreRecord>& records);

// Average of the newest `count` scores (the list is newest first); nothing when the list is empty.
struct TRecentAverage
{
    int used = 0;
    double average = 0;
};
TRecentAverage RecentAverage(const std::vector<TScoreRecord>& records, int count = 5);

// The grid's headings, column 0 (the check boxes) to column 7.
const QStringList& ScoreGridHeadings();
// The rows an export writes: the heading row and every record row, the visible columns in order (the check
// box column empty, the hidden id left out).
QList<QStringList> ExportRows(const std::vector<TScoreRecord>& records);

// One CSV field: empty as two double quotes; quoted, inner quotes doubled, when it holds a comma, a quote or
// a line break.
QString CsvField(const QString& text);
// The CSV file's bytes: UTF-8 with a byte-order mark (spreadsheet programs need it to read Chinese), one
// CR LF line per row.
QByteArray ScoresCsv(const QList<QStringList>& rows);
// One HTML document of one table in UTF-8, the first row as headings, text escaped.
QByteArray ScoresHtml(const QList<QStringList>& rows, const QString& title);

// Replaces the file at once with the bytes (QSaveFile); a failure throws with a clear Chinese message.
void WriteExportFile(const QString& path, const QByteArray& bytes);

enum class TExportKind { Html, Csv };
// Asks the save dialog for a file (proposed name = caption + today's date), writes the export and confirms
// with buttonCaption + " 成功！". Cancelling does nothing; a write error throws and no success box is shown.
// Returns whether a file was written.
bool ExportScores(TExportKind kind, const std::vector<TScoreRecord>& records, const QString& windowCaption,
                  const QString& buttonCaption, const QDate& today = QDate::currentDate());
