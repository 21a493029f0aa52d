#include "PageAnalysis.h"
#include "SqlText.h"
#include "TStringGrid.h"
#include "TestSpreadsheetFixtures.h"

#include <gtest/gtest.h>

namespace {

const TPageMarkers kMarkers = PageMarkers("https://questions.example.com/", "https://images.example.com/");

// One question row of a page in the format the analysis reads.
QString pageRow(int k, const QString& text, const QString& answer, const QStringList& options = {})
{
    QString body = text;
    for (int i = 0; i < options.size(); ++i)
        body += QStringLiteral("<br/>") + QChar('A' + i) + QStringLiteral("、") + options[i];
    return QStringLiteral("<tr><td><em>%1</em></td><td><a href=\"https://questions.example.com/st/%1.htm\" "
                          "target=_blank>%2</a></td><td width=\"80\" class=\"DAV\"><strong id=\"DA%1\">%3</strong>"
                          "</td></tr>\n")
        .arg(k)
        .arg(body, answer);
}

QStringList column(const TStringGrid& grid, int c)
{
    QStringList cells;
    for (int r = 1; r < grid.RowCount(); ++r)
        cells << grid.Cells(c, r);
    return cells;
}

} // namespace

TEST(PageAnalysis, ThreeQuestionPageFillsRowsOneToThreeAndAnEmptyFourth)
{
    TStringGrid grid(nullptr, ucCount, 2);
    grid.setRowCount(3);
    grid.setCells(ucAnalysis, 1, "操作员写的分析");
    QList<int> progress;
    EXPECT_EQ(AnalysePage(grid, FixtureText("page_three.html"), kMarkers, [&](int row) { progress << row; }), 3);

    ASSERT_EQ(grid.RowCount(), 5); // heading, three questions, one empty row
    EXPECT_EQ(column(grid, ucNo), QStringList({"1", "2", "3", ""}));
    EXPECT_EQ(column(grid, ucNumber), QStringList({"101", "102", "103", ""}));
    EXPECT_EQ(column(grid, ucAnswer), QStringList({"B", "对", "ABD", ""}));
    EXPECT_EQ(column(grid, ucQuestion)[0], "驾驶机动车在雨天行驶时，应当怎样做？");
    EXPECT_EQ(column(grid, ucQuestion)[1], "驾驶机动车通过人行横道时，应当减速慢行。");
    // The picture question keeps the tail of its picture address for the operator; both hosts are gone.
    const QString third = grid.Cells(ucQuestion, 3);
    EXPECT_TRUE(third.startsWith("如图所示，这个标志是何含义？")) << third.toStdString();
    EXPECT_TRUE(third.contains("pic103.jpg"));
    EXPECT_FALSE(third.contains("example.com"));
    EXPECT_FALSE(third.contains("A、"));
    // Options only in the two choice rows; the true/false row is skipped.
    EXPECT_EQ(column(grid, 3), QStringList({"加速通过积水路段", "", "注意行人", ""}));
    EXPECT_EQ(column(grid, 4), QStringList({"降低车速，加大跟车距离", "", "注意儿童", ""}));
    EXPECT_EQ(column(grid, 5), QStringList({"紧跟前车行驶", "", "学校区域", ""}));
    EXPECT_EQ(column(grid, 6), QStringList({"频繁变更车道", "", "人行横道", ""}));
    // Columns the analysis does not fill keep what the operator typed.
    EXPECT_EQ(grid.Cells(ucAnalysis, 1), "操作员写的分析");
    // Every column fill reports its rows in turn.
    EXPECT_EQ(progress, QList<int>({1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

TEST(PageAnalysis, TwelveQuestionsKeepEachAnswerWhateverItsId)
{
    QString page = "<html><body><table>\n";
    QStringList answers;
    for (int k = 1; k <= 12; ++k) {
        const QString answer = k == 12 ? "ABD" : k % 3 == 0 ? "错" : QString(QChar('A' + k % 4));
        answers << answer;
        if (answer == "错")
            page += pageRow(k, QStringLiteral("判断题%1").arg(k), answer);
        else
            page += pageRow(k, QStringLiteral("选择题%1").arg(k), answer,
                            {QStringLiteral("甲%1").arg(k), "乙", "丙", QStringLiteral("丁%1").arg(k)});
    }
    page += "</table></body></html>";
    TStringGrid grid(nullptr, ucCount, 2);
    ASSERT_EQ(AnalysePage(grid, page, kMarkers), 12);
    answers << "";
    EXPECT_EQ(column(grid, ucAnswer), answers);
    EXPECT_EQ(grid.Cells(ucAnswer, 12), "ABD");
    EXPECT_EQ(grid.Cells(ucQuestion, 12), "选择题12");
    EXPECT_EQ(grid.Cells(ucOptionA, 11), "甲11");
    EXPECT_EQ(grid.Cells(ucOptionD, 12), "丁12");
    EXPECT_EQ(grid.Cells(ucOptionA, 9), ""); // a true/false row
}

TEST(PageAnalysis, TextWithoutQuestionsLeavesTheGridAlone)
{
    TStringGrid grid(nullptr, ucCount, 4);
    grid.setCells(ucQuestion, 2, "旧的题目");
    EXPECT_EQ(AnalysePage(grid, "<html><body>没有试题</body></html>", kMarkers), 0);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(ucQuestion, 2), "旧的题目");
}

TEST(PageAnalysis, ChapterPositionsNameTheTableAndChapterWritten)
{
    struct Case
    {
        int subject;
        int position;
        const char* table; // nullptr: no chapter at that position
        int chapterId;
    };
    const Case cases[] = {
        {1, 1, "tb_km1_chapter1", 1},
        {1, 4, "tb_km1_chapter4", 4},
        {1, 5, "tb_km1_chapter5_keche", 5},
        {1, 6, "tb_km1_chapter6_huoche", 5},
        {1, 7, "tb_km1_chapter7_motuo", 1},
        {4, 1, "tb_km4_chapter1", 1},
        {4, 7, "tb_km4_chapter7", 7},
        {4, 8, "tb_km4_chapter8_motuo", 1},
        {1, 0, nullptr, 0},
        {1, 8, nullptr, 0},
        {4, 9, nullptr, 0},
        {2, 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subject << "/" << c.position);
        const auto target = ChapterTarget(c.subject, c.position);
        ASSERT_EQ(target.has_value(), c.table != nullptr);
        if (target) {
            EXPECT_EQ(target->table, QLatin1String(c.table));
            EXPECT_EQ(target->chapterId, c.chapterId);
        }
    }
}

TEST(PageAnalysis, StatementsQuoteEveryText)
{
    TStringGrid grid(nullptr, ucCount, 3);
    const char* cells[ucCount] = {"1", "7", "It's", "A'", "B", "C", "D", "A", "x''y", "p.jpg"};
    for (int c = 0; c < ucCount; ++c)
        grid.setCells(c, 1, cells[c]);
    EXPECT_EQ(SqlText(UpgradeInsertLines({"tb_km1_chapter6_huoche", 5}, grid, 1)).toStdString(),
              "insert into tb_km1_chapter6_huoche\r\n"
              " ( ChapterID, Question, OptionA, OptionB, OptionC, OptionD, \r\n"
              " Answer, Analysis, PicName, isWrong, WrongTimes, TableName ) \r\n"
              " values(5,'It''s',\r\n'A''',\r\n'B',\r\n'C',\r\n'D',\r\n'A',\r\n'x''''y',\r\n'p.jpg',\r\n"
              "0,0,'tb_km1_chapter6_huoche')\r\n");
    EXPECT_EQ(SqlText(PictureInsertLines("tb_km4_pic", "o'k.jpg")).toStdString(),
              " insert into tb_km4_pic( PicName, Pic )\r\n values('o''k.jpg', ? )\r\n");
    EXPECT_EQ(RowViewLines(grid, 1).value(2), "【提问】 It's");
    EXPECT_EQ(RowViewLines(grid, 1).value(9), "【图片名称】 p.jpg");
}
