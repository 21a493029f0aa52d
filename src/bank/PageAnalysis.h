#pragma once
// Harvesting questions from the pasted source of a question page into the authoring grid, and the statements
// that store the harvested rows and picture files.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TStringGrid;

// Columns of the authoring grid; row 0 holds the headings, row r question r.
enum UpgradeColumn {
    ucNo = 0,
    ucNumber = 1,
    ucQuestion = 2,
    ucOptionA = 3,
    ucOptionD = 6,
    ucAnswer = 7,
    ucAnalysis = 8,
    ucPicName = 9,
    ucCount = 10,
};

// Called with the running row number after each row a column fill writes; the window shows it and lets
// pending events run.
using FillProgress = std::function<void(int row)>;

// The two markers naming outside hosts that the question texts are cleaned of.
struct TPageMarkers
{
    QString siteLink;  // </a><a href=" + the question site's base address
    QString imageHost; // <img src=" + the image host's base address + sblog/
};
TPageMarkers PageMarkers(const QString& siteBase, const QString& imageBase);
// The markers from the settings UpgradeSiteBase and UpgradeImageBase.
TPageMarkers PageMarkersFromSettings();

// The grid's heading row and the width of each column.
const QStringList& UpgradeHeadings();
int UpgradeColumnWidth(int column);

// True for the answer of a true/false question, which has no options.
bool IsJudgementAnswer(const QString& answer);

// Puts the i-th match of the pattern (dot matching line breaks) into row i of the column, with its running
// number in column 0; the grid ends with the heading, one row per match and one empty row. Returns the count.
int ColumnFill(TStringGrid& grid, const QString& text, const QString& pattern, int column,
               const FillProgress& progress = {});
// Puts the matches into the column of the rows that are not true/false questions, in order.
void OptionFill(TStringGrid& grid, const QString& text, const QString& pattern, int column);

// The whole sequence of passes over a pasted page: numbers, answers, texts, option cut, options.
// Returns the number of questions found (0 leaves the grid as it was).
int AnalysePage(TStringGrid& grid, const QString& text, const TPageMarkers& markers, const FillProgress& progress = {});

// The field lines shown for one grid row.
QStringList RowViewLines(const TStringGrid& grid, int row);

// The question table and ChapterID written for the p-th chapter (from 1) of a subject's chapter list.
struct TChapterTarget
{
    QString table;
    int chapterId;
};
std::optional<TChapterTarget> ChapterTarget(int subject, int position);

// Inserts the question of one grid row as a new question of the table.
QStringList UpgradeInsertLines(const TChapterTarget& target, const TStringGrid& grid, int row);
// Inserts one picture file into a picture table, its content bound as the one blob parameter.
QStringList PictureInsertLines(const QString& table, const QString& fileName);
