#include "SpreadsheetReader.h"
#include "TestSpreadsheetFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList kTen = {"ChapterID", "SpecialID", "Question", "PicName", "OptionA",
                          "OptionB",   "OptionC",   "OptionD",  "Answer",  "Analysis"};

QString errorOf(const QString& path, const QString& sheet, const QStringList& columns = kTen)
{
    try {
        SelectColumns(ReadSheet(path, sheet), columns);
    } catch (const SpreadsheetError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(Spreadsheet, XlsSheetReadsEveryCellAsTextInItsColumn)
{
    const TSheetTable sheet = ReadSheet(FixturePath("questions.xls"), "temp_test_km1"); // name case ignored
    ASSERT_EQ(sheet.rows.size(), 3u);
    const std::vector<QStringList> rows = SelectColumns(sheet, kTen);
    EXPECT_EQ(rows[0], QStringList({"1", "C", "驾驶机动车在雨天行驶时，应当怎样做？", "rain.jpg", "加速", "减速",
                                    "紧跟", "变道", "B", "雨天减速。"}));
    // Empty cells stay empty in their own column; the quote is kept.
    EXPECT_EQ(rows[1], QStringList({"2", "D", "驾驶人的'安全'意识很重要。", "", "", "", "", "", "对", ""}));
    EXPECT_EQ(rows[2][0], "3.5");
    EXPECT_EQ(rows[2][9], "");
    EXPECT_EQ(sheet.rows[2].value(10), "7"); // a whole number without a decimal part
}

TEST(Spreadsheet, XlsxSharedAndInlineStringsNumbersAndGaps)
{
    QTemporaryDir dir;
    const std::vector<QVariantList> data = {
        {"Question", "ChapterID", "Answer", "PicName"},
        {"第一题", 3, "A", "a.jpg"},
        {"含'引号", 2.25, QVariant(), "b.png"}, // a gap inside the row
        {QVariant(), QVariant(), QVariant(), QVariant()},
        {"第四题", 1234567, "对", QVariant()}, // a gap at the end of the row
    };
    for (bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        const QString path = dir.filePath(inlineStrings ? "inline.xlsx" : "shared.xlsx");
        WriteXlsx(path, "Temp_Test_Km4", data, inlineStrings);
        const std::vector<QStringList> rows =
            SelectColumns(ReadSheet(path, "Temp_Test_Km4"), {"ChapterID", "Question", "Answer", "PicName"});
        ASSERT_EQ(rows.size(), 4u); // the empty row between two questions is kept as a row
        EXPECT_EQ(rows[0], QStringList({"3", "第一题", "A", "a.jpg"}));
        EXPECT_EQ(rows[1], QStringList({"2.25", "含'引号", "", "b.png"}));
        EXPECT_EQ(rows[2], QStringList({"", "", "", ""}));
        EXPECT_EQ(rows[3], QStringList({"1234567", "第四题", "对", ""}));
    }
}

TEST(Spreadsheet, UnreadableWorkbooksMissingSheetsAndColumnsAreReported)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.xls");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ChapterID,Question\n1,x\n");
    f.close();
    const QString broken = dir.filePath("broken.xlsx");
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("PK\x03\x04 not really a zip");
    b.close();
    const QString good = dir.filePath("good.xlsx");
    WriteXlsx(good, "Temp_Test_Km1", {{"ChapterID", "Question"}, {1, "x"}});

    EXPECT_TRUE(errorOf(dir.filePath("absent.xls"), "Temp_Test_Km1").contains("无法打开工作簿"));
    EXPECT_TRUE(errorOf(text, "Temp_Test_Km1").contains("不是 Excel 工作簿"));
    EXPECT_TRUE(errorOf(broken, "Temp_Test_Km1").contains("无法打开工作簿"));
    EXPECT_EQ(errorOf(good, "Temp_Test_Km4"), "工作簿中没有名为“Temp_Test_Km4”的工作表。");
    EXPECT_EQ(errorOf(FixturePath("questions.xls"), "Temp_Test_Km4"), "工作簿中没有名为“Temp_Test_Km4”的工作表。");
    EXPECT_EQ(errorOf(good, "Temp_Test_Km1"), "工作表缺少“SpecialID”列。");
    EXPECT_EQ(errorOf(good, "Temp_Test_Km1", {"Question", "ChapterID"}), QString());
}

TEST(Spreadsheet, NumbersReadAsTyped)
{
    EXPECT_EQ(NumberText(3), "3");
    EXPECT_EQ(NumberText(-12), "-12");
    EXPECT_EQ(NumberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(NumberText(2.5), "2.5");
    EXPECT_EQ(NumberText(1e20), "1e+20");
}
