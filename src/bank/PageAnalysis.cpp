#include "PageAnalysis.h"

#include "Banks.h"
#include "SGridHelper.h"
#include "Settings.h"
#include "SqlText.h"
#include "StringHelper.h"
#include "TStringGrid.h"

#include <QRegularExpression>

namespace {

const QString kAnswerMarkerOpen = QStringLiteral("<td width=\"80\" class=\"DAV\">");

void strip(TStringGrid& grid, int column, std::initializer_list<QString> texts)
{
    for (const QString& t : texts)
        RemoveTextInColumn(grid, column, t);
}

// Removes the answer markers <strong id="DAk"> for k from 1 to the grid's row count, each only with its
// closing quote so that DA1 never cuts into DA12. One pass per cell: a strip per k made the page quadratic.
void stripAnswerIds(TStringGrid& grid)
{
    static const QRegularExpression id(QStringLiteral("<strong id=\"DA([1-9][0-9]{0,8})\">"),
                                       QRegularExpression::CaseInsensitiveOption);
    const int rows = grid.RowCount();
    TStringGrid::BulkUpdate bulk(grid);
    for (int row = 1; row < rows; ++row) {
        const QString& cell = grid.Cells(ucAnswer, row);
        QString kept;
        qsizetype from = 0;
        for (auto it = id.globalMatch(cell); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(1).toInt() > rows)
                continue;
            kept += QStringView(cell).mid(from, m.capturedStart() - from);
            from = m.capturedEnd();
        }
        if (from > 0)
            grid.setCells(ucAnswer, row, kept.append(QStringView(cell).mid(from)));
    }
}

} // namespace

TPageMarkers PageMarkers(const QString& siteBase, const QString& imageBase)
{
    return {QStringLiteral("</a><a href=\"") + siteBase,
            QStringLiteral("<img src=\"") + imageBase + QStringLiteral("sblog/")};
}

TPageMarkers PageMarkersFromSettings()
{
    return PageMarkers(ReadSetting(QStringLiteral("UpgradeSiteBase")).toString(),
                       ReadSetting(QStringLiteral("UpgradeImageBase")).toString());
}

const QStringList& UpgradeHeadings()
{
    static const QStringList headings = {
        QStringLiteral("0序号"),  QStringLiteral("1题号"),     QStringLiteral("2提问"),  QStringLiteral("3选项A"),
        QStringLiteral("4选项B"), QStringLiteral("5选项C"),    QStringLiteral("6选项D"), QStringLiteral("7答案"),
        QStringLiteral("8分析"),  QStringLiteral("9图片名称"),
    };
    return headings;
}

int UpgradeColumnWidth(int column)
{
    static const int widths[ucCount] = {60, 60, 300, 140, 140, 140, 140, 60, 200, 120};
    return column >= 0 && column < ucCount ? widths[column] : 64;
}

bool IsJudgementAnswer(const QString& answer)
{
    return answer == QStringLiteral("对") || answer == QStringLiteral("错");
}

int ColumnFill(TStringGrid& grid, const QString& text, const QString& pattern, int column, const FillProgress& progress)
{
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    QStringList matches;
    for (auto it = re.globalMatch(text); it.hasNext();)
        matches << it.next().captured(0);
    const int count = int(matches.size());
    // Grown once, before filling: growing row by row copied the whole grid at every match. The grid only
    // grows while filling, so the other columns of these rows keep their text.
    if (grid.RowCount() < count + 1)
        grid.setRowCount(count + 1);
    for (int row = 1; row <= count; ++row) {
        grid.setCells(ucNo, row, QString::number(row));
        grid.setCells(column, row, matches[row - 1]);
        if (progress)
            progress(row);
    }
    grid.setRowCount(count + 2); // heading, the rows, one empty row
    return count;
}

void OptionFill(TStringGrid& grid, const QString& text, const QString& pattern, int column)
{
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    int row = 0;
    auto it = re.globalMatch(text);
    TStringGrid::BulkUpdate bulk(grid);
    while (it.hasNext()) {
        const QString match = it.next().captured(0);
        ++row;
        while (row < grid.RowCount() && IsJudgementAnswer(grid.Cells(ucAnswer, row)))
            ++row;
        if (row >= grid.RowCount())
            return;
        grid.setCells(column, row, match);
    }
}

int AnalysePage(TStringGrid& grid, const QString& text, const TPageMarkers& markers, const FillProgress& progress)
{
    if (!QRegularExpression(QStringLiteral("<em>(.*?)</em>"), QRegularExpression::DotMatchesEverythingOption)
             .match(text)
             .hasMatch())
        return 0;

    const int count = ColumnFill(grid, text, QStringLiteral("<em>(.*?)</em>"), ucNumber, progress);
    strip(grid, ucNumber, {QStringLiteral("<em>"), QStringLiteral("</em>")});

    ColumnFill(grid, text, QStringLiteral("<strong id=(.*?)</strong>"), ucAnswer, progress);
    strip(grid, ucAnswer, {QStringLiteral("</strong>")});
    stripAnswerIds(grid);

    ColumnFill(grid, text, QStringLiteral("target=_blank>(.*?)<td width=\"80\" class=\"DAV\">"), ucQuestion, progress);
    strip(grid, ucQuestion,
          {QStringLiteral("target=_blank>"), QStringLiteral("</a></td>"), markers.siteLink, markers.imageHost});

    {
        TStringGrid::BulkUpdate bulk(grid);
        for (int row = 1; row < grid.RowCount(); ++row) {
            if (IsJudgementAnswer(grid.Cells(ucAnswer, row)))
                continue;
            QString question = grid.Cells(ucQuestion, row);
            const QString options =
                GetBetweenInclusive(question, QStringLiteral("<br/>A、"), QStringLiteral("class=\"DAV\">"));
            if (!options.isEmpty())
                grid.setCells(ucQuestion, row, question.remove(options, Qt::CaseSensitive));
        }
    }
    RemoveTextInColumn(grid, ucQuestion, kAnswerMarkerOpen);

    struct OptionPass
    {
        const char* pattern;
        const char* letter;
        const char* end;
    };
    static const OptionPass passes[] = {
        {"A、(.*?)<br/>", "A、", "<br/>"},
        {"B、(.*?)<br/>", "B、", "<br/>"},
        {"C、(.*?)<br/>", "C、", "<br/>"},
        {"D、(.*?)</a>", "D、", "</a>"},
    };
    int column = ucOptionA;
    for (const OptionPass& pass : passes) {
        OptionFill(grid, text, QString::fromUtf8(pass.pattern), column);
        strip(grid, column, {QString::fromUtf8(pass.letter), QString::fromUtf8(pass.end)});
        ++column;
    }
    return count;
}

QStringList RowViewLines(const TStringGrid& grid, int row)
{
    static const char* labels[ucCount] = {"【序号】 ",  "【题号】 ",  "【提问】 ", "【选项A】 ", "【选项B】 ",
                                          "【选项C】 ", "【选项D】 ", "【答案】 ", "【分析】 ",  "【图片名称】 "};
    QStringList lines;
    for (int c = 0; c < ucCount; ++c)
        lines << QString::fromUtf8(labels[c]) + grid.Cells(c, row);
    return lines;
}

std::optional<TChapterTarget> ChapterTarget(int subject, int position)
{
    QString table;
    if (subject == 1 && position >= 1 && position <= 4)
        table = QStringLiteral("tb_km1_chapter%1").arg(position);
    else if (subject == 1 && position == 5)
        table = QStringLiteral("tb_km1_chapter5_keche");
    else if (subject == 1 && position == 6)
        table = QStringLiteral("tb_km1_chapter6_huoche");
    else if (subject == 1 && position == 7)
        table = QStringLiteral("tb_km1_chapter7_motuo");
    else if (subject == 4 && position >= 1 && position <= 7)
        table = QStringLiteral("tb_km4_chapter%1").arg(position);
    else if (subject == 4 && position == 8)
        table = QStringLiteral("tb_km4_chapter8_motuo");
    // The catalogue knows the chapter each table's questions belong to (the truck chapter is chapter 5).
    const TQuestionTable* info = table.isEmpty() ? nullptr : QuestionTableInfo(table);
    if (!info)
        return std::nullopt;
    return TChapterTarget{info->name, info->chapterId};
}

QStringList UpgradeInsertLines(const TChapterTarget& target, const TStringGrid& grid, int row)
{
    const QString table = CheckedName(target.table);
    auto literal = [&](int column) { return QuotedStr(grid.Cells(column, row)) + QLatin1Char(','); };
    return {
        QStringLiteral("insert into ") + table,
        QStringLiteral(" ( ChapterID, Question, OptionA, OptionB, OptionC, OptionD, "),
        QStringLiteral(" Answer, Analysis, PicName, isWrong, WrongTimes, TableName ) "),
        QStringLiteral(" values(") + QString::number(target.chapterId) + QLatin1Char(',') + literal(2),
        literal(3),
        literal(4),
        literal(5),
        literal(6),
        literal(7),
        literal(8),
        literal(9),
        QStringLiteral("0,0,") + QuotedStr(table) + QLatin1Char(')'),
    };
}

QStringList PictureInsertLines(const QString& table, const QString& fileName)
{
    return {QStringLiteral(" insert into ") + CheckedName(table) + QStringLiteral("( PicName, Pic )"),
            QStringLiteral(" values(") + QuotedStr(fileName) + QStringLiteral(", ? )")};
}
