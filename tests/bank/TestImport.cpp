#include "Dialogs.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TestSpreadsheetFixtures.h"
#include "TestSupport.h"
#include "TfrmTestImport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

std::vector<QVariantList> sheetRows(int n)
{
    std::vector<QVariantList> rows = {{"ChapterID", "SpecialID", "Question", "PicName", "OptionA", "OptionB", "OptionC",
                                       "OptionD", "Answer", "Analysis"}};
    for (int i = 1; i <= n; ++i)
        rows.push_back({i % 4 + 1, "C", QStringLiteral("第%1题").arg(i), i % 2 ? QStringLiteral("p%1.jpg").arg(i) : "",
                        "甲", "乙", "丙", "丁", "A", QVariant()});
    return rows;
}

class Import : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.buildFixtureBank();
        QFile ini(folder.dataPath("Config.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Main]\nImportPictureFolder=" + QDir::toNativeSeparators(pictures.path()) + "\n").toUtf8());
        ini.close();
        window = std::make_unique<TfrmTestImport>(nullptr);
    }
    template <typename T = QPushButton> T* child(const char* name) { return window->findChild<T*>(name); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    QString counters() { return label("lblTotal") + "/" + label("lblSuccess") + "/" + label("lblLess"); }
    void setPath(const QString& path) { child<QLineEdit>("edtExcel")->setText(path); }
    std::unique_ptr<TResultTable> query(const QString& sql) { return QueryTable(sql, "Data\\Data.dll"); }
    int count(const QString& sql) { return query("select count(*) n from " + sql)->fieldAsString("n").toInt(); }
    QStringList tips()
    {
        QStringList t;
        for (const BoxRequest& b : boxes.boxes)
            t << (b.kind == BoxKind::Tip ? "tip:" : "other:") + b.text;
        return t;
    }
    void picture(const char* subFolder, const QString& name, const QByteArray& bytes)
    {
        QDir(pictures.path()).mkpath(subFolder);
        QFile f(pictures.path() + "/" + subFolder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TempAppFolder folder;
    QTemporaryDir pictures;
    QTemporaryDir work;
    BoxRecorder boxes;
    std::unique_ptr<TfrmTestImport> window;
};

} // namespace

TEST_F(Import, NoticeAndCaptions)
{
    EXPECT_EQ(window->windowTitle(), "导入试题（关于动画题，用Total Video Converter转换成XVID Avi格式文件是最小的）");
    const QStringList notice = label("lbl1").split('\n');
    ASSERT_EQ(notice.size(), 9);
    EXPECT_EQ(notice[0], "——由于数据表已升级，目前此功能已不能使用了——");
    EXPECT_EQ(notice[1], "");
    EXPECT_EQ(notice[5], "     eg：货车（tb_km1_chapter6_huoche） 第 9 题。 ");
    EXPECT_EQ(notice[8], "     eg：科目一（tb_km1_chapter2）第 261 题的交警手势题。");
    EXPECT_EQ(counters(), "0/0/0");
    EXPECT_EQ(child("btnImportAll")->text(), "导入全部内容");
}

TEST_F(Import, ThreeRowSheetsOfBothFormatsImportThreeRows)
{
    const QString xlsx = work.filePath("book.xlsx");
    WriteXlsx(xlsx, "Temp_Test_Km1", sheetRows(3));
    struct Case
    {
        QString path;
        QString firstQuestion;
    };
    const Case cases[] = {{FixturePath("questions.xls"), "驾驶机动车在雨天行驶时，应当怎样做？"}, {xlsx, "第1题"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_TRUE(ExecDelete("delete from Temp_Test_Km1", "Data\\Data.dll"));
        boxes.boxes.clear();
        setPath("  " + c.path + " ");
        child("btnImport1")->click();
        EXPECT_EQ(tips(), QStringList({"tip:成功导入记录：3"}));
        EXPECT_EQ(counters(), "3/3/0");
        EXPECT_EQ(count("Temp_Test_Km1"), 3);
        auto first = query("select * from Temp_Test_Km1 order by id limit 1");
        EXPECT_EQ(first->fieldAsString("Question"), c.firstQuestion);
        EXPECT_EQ(first->fieldAsString("isWrong"), "0");
    }
    // Cells of the .xls sheet arrive as text, the quote intact, empty cells empty.
    auto second = query("select * from Temp_Test_Km1 where id = (select min(id) + 1 from Temp_Test_Km1)");
    EXPECT_EQ(second->fieldAsString("Question"), "第2题");
    ASSERT_TRUE(ExecDelete("delete from Temp_Test_Km1", "Data\\Data.dll"));
    setPath(FixturePath("questions.xls"));
    child("btnImport1")->click();
    auto quoted = query("select * from Temp_Test_Km1 where Answer = '对'");
    EXPECT_EQ(quoted->fieldAsString("Question"), "驾驶人的'安全'意识很重要。");
    EXPECT_EQ(quoted->fieldAsString("PicName"), "");
    EXPECT_EQ(count("Temp_Test_Km1 where ChapterID = '3.5' and Analysis = ''"), 1);
}

TEST_F(Import, PathAndWorkbookFailuresWriteNothing)
{
    setPath("   ");
    child("btnImport4")->click();
    EXPECT_EQ(tips(), QStringList({"tip:请正确选择Excel路径！"}));

    boxes.boxes.clear();
    setPath(FixturePath("questions.xls")); // it has no 科目四 sheet
    child("btnImport4")->click();
    EXPECT_EQ(tips(), QStringList({"other:工作簿中没有名为“Temp_Test_Km4”的工作表。"}));
    EXPECT_EQ(count("Temp_Test_Km4"), 0);
}

TEST_F(Import, AFailingRowIsReportedAndTheRestGoIn)
{
    ASSERT_TRUE(ExecUpdate("create trigger refuse before insert on Temp_Test_Km1 when new.Question = '第2题' "
                           "begin select raise(abort, 'refused'); end",
                           "Data\\Data.dll"));
    const QString xlsx = work.filePath("book.xlsx");
    WriteXlsx(xlsx, "Temp_Test_Km1", sheetRows(3));
    setPath(xlsx);
    child("btnImport1")->click();
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Plain);
    EXPECT_TRUE(boxes.boxes[0].text.contains("refused"));
    EXPECT_EQ(boxes.lastText(), "成功导入记录：2");
    EXPECT_EQ(counters(), "3/2/1");
}

TEST_F(Import, StopEndsALongRunEarly)
{
    const QString xlsx = work.filePath("long.xlsx");
    WriteXlsx(xlsx, "Temp_Test_Km4", sheetRows(100), true);
    setPath(xlsx);
    // Pressed at the first pause of the run; a second import press at the same time is ignored.
    QTimer::singleShot(0, child("btnStop"), &QPushButton::click);
    QTimer::singleShot(0, child("btnImport4"), &QPushButton::click);
    child("btnImport4")->click();
    const int stored = count("Temp_Test_Km4");
    EXPECT_GE(stored, 1);
    EXPECT_LT(stored, 100);
    EXPECT_EQ(tips(), QStringList({QStringLiteral("tip:成功导入记录：%1").arg(stored)}));
    EXPECT_EQ(label("lblTotal"), "100");
    EXPECT_EQ(label("lblLess"), QString::number(100 - stored));
}

TEST_F(Import, PicturesOfNamedQuestionsAreStoredTwiceWhenRunTwice)
{
    const QString xlsx = work.filePath("pics.xlsx");
    WriteXlsx(xlsx, "Temp_Test_Km1", sheetRows(4)); // rows 1 and 3 name pictures
    setPath(xlsx);
    child("btnImport1")->click();
    const QByteArray one("\xff\xd8\xff\x00one", 7);
    const QByteArray three(5000, 'x');
    picture("Picture_Km1", "p1.jpg", one);
    picture("Picture_Km1", "p3.jpg", three);

    boxes.boxes.clear();
    child("btnImportPic1")->click();
    EXPECT_EQ(tips(), QStringList({"tip:成功导入图片数量:2"}));
    EXPECT_EQ(counters(), "2/2/0");
    child("btnImportPic1")->click();
    EXPECT_EQ(count("tb_Pic_Km1"), 4); // no row for the questions without a picture
    EXPECT_EQ(count("tb_Pic_Km1 where Pic is null"), 0);
    EXPECT_EQ(query("select hex(Pic) h from tb_Pic_Km1 where PicName = 'p1.jpg' limit 1")->fieldAsString("h"),
              QString::fromLatin1(one.toHex().toUpper()));
    EXPECT_EQ(count("tb_Pic_Km1 where PicName = 'p3.jpg' and length(Pic) = 5000"), 2);
}

TEST_F(Import, AMissingOrOutsidePictureStopsKeepingWhatWasStored)
{
    ASSERT_TRUE(ExecInsert("insert into Temp_Test_Km4(PicName) values('ok.jpg')", "Data\\Data.dll"));
    ASSERT_TRUE(ExecInsert("insert into Temp_Test_Km4(PicName) values('missing.jpg')", "Data\\Data.dll"));
    ASSERT_TRUE(ExecInsert("insert into Temp_Test_Km4(PicName) values('../Picture_Km1/secret.jpg')", "Data\\Data.dll"));
    picture("Picture_Km4", "ok.jpg", "fine");
    picture("Picture_Km1", "secret.jpg", "not for this table");

    child("btnImportPic4")->click();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Error);
    EXPECT_TRUE(boxes.lastText().contains("missing.jpg")) << boxes.lastText().toStdString();
    EXPECT_EQ(query("select Pic from tb_Pic_Km4 where PicName = 'ok.jpg'")->fieldAsString("Pic"), "fine");

    ASSERT_TRUE(ExecDelete("delete from Temp_Test_Km4 where PicName <> '../Picture_Km1/secret.jpg'", "Data\\Data.dll"));
    ASSERT_TRUE(ExecDelete("delete from tb_Pic_Km4", "Data\\Data.dll"));
    boxes.boxes.clear();
    child("btnImportPic4")->click();
    EXPECT_EQ(tips(), QStringList({"other:图片名称“../Picture_Km1/secret.jpg”不是单纯的文件名，导入已停止。"}));
    EXPECT_EQ(count("tb_Pic_Km4 where Pic is not null"), 0);
}

TEST_F(Import, ImportAllRunsTheFourRoutinesInOrder)
{
    const QString xlsx = work.filePath("all.xlsx");
    WriteXlsx(xlsx, {{"Temp_Test_Km1", sheetRows(2)}, {"Temp_Test_Km4", sheetRows(3)}});
    setPath(xlsx);
    picture("Picture_Km1", "p1.jpg", "1");
    picture("Picture_Km4", "p1.jpg", "4");
    picture("Picture_Km4", "p3.jpg", "4");
    child("btnImportAll")->click();
    EXPECT_EQ(tips(), QStringList({"tip:成功导入记录：2", "tip:成功导入图片数量:1", "tip:成功导入记录：3",
                                   "tip:成功导入图片数量:2"}));
    EXPECT_EQ(count("Temp_Test_Km1"), 2);
    EXPECT_EQ(count("tb_Pic_Km4 where Pic = '4'"), 0); // a blob, not text
    EXPECT_EQ(count("tb_Pic_Km4 where Pic = cast('4' as blob)"), 2);

    // A failing routine ends the whole run.
    boxes.boxes.clear();
    WriteXlsx(xlsx, "Temp_Test_Km1", sheetRows(1));
    child("btnImportAll")->click();
    EXPECT_EQ(tips(), QStringList({"tip:成功导入记录：1", "tip:成功导入图片数量:3",
                                   "other:工作簿中没有名为“Temp_Test_Km4”的工作表。"}));
}

TEST_F(Import, ChoosingTheWorkbook)
{
    QString chosen = "/data/题库.xlsx";
    QString filter;
    SetOpenFileHandler([&](const QString&, const QString& f) {
        filter = f;
        return chosen;
    });
    child("btnView")->click();
    EXPECT_EQ(child<QLineEdit>("edtExcel")->text(), "/data/题库.xlsx");
    EXPECT_TRUE(filter.startsWith("Excel文件")) << filter.toStdString();
    chosen.clear(); // cancelled: the last choice stays
    child<QLineEdit>("edtExcel")->setText("typed");
    child("btnView")->click();
    EXPECT_EQ(child<QLineEdit>("edtExcel")->text(), "/data/题库.xlsx");
    SetOpenFileHandler({});
}
