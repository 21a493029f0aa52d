#include "Dialogs.h"
#include "PageAnalysis.h"
#include "SqliteHelper.h"
#include "TStringGrid.h"
#include "TestSpreadsheetFixtures.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmTestImport.h"
#include "TfrmTestUpgrade.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Upgrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.buildFixtureBank();
        window = std::make_unique<TfrmTestUpgrade>(nullptr);
        sg = window->findChild<TStringGrid*>("sg");
        btnMsg = window->findChild<QPushButton*>("btnMsg");
    }
    template <typename T = QPushButton> T* child(const char* name) { return window->findChild<T*>(name); }
    void analyse(const QString& page)
    {
        child<QPlainTextEdit>("memHtml")->setPlainText(page);
        child("btnAnalysis")->click();
    }
    void save(const char* subject, int position, const QString& from, const QString& to)
    {
        const QString s = QLatin1String(subject);
        child<QComboBox>(("cb" + s).toLatin1())->setCurrentIndex(position - 1);
        child<QLineEdit>(("edtBegin" + s).toLatin1())->setText(from);
        child<QLineEdit>(("edtEnd" + s).toLatin1())->setText(to);
        child(("btnSave" + s).toLatin1())->click();
    }
    std::unique_ptr<TResultTable> query(const QString& sql) { return QueryTable(sql, "Data\\Data.dll"); }
    int count(const char* table)
    {
        return query(QStringLiteral("select count(*) n from ") + table)->fieldAsString("n").toInt();
    }

    TempAppFolder folder;
    BoxRecorder boxes;
    std::unique_ptr<TfrmTestUpgrade> window;
    TStringGrid* sg = nullptr;
    QPushButton* btnMsg = nullptr;
};

} // namespace

TEST_F(Upgrade, OpensWithHeadingsWidthsAndChapterLists)
{
    EXPECT_EQ(window->windowTitle(), "增量升级试题（导入时数据库不能加密）");
    EXPECT_EQ(sg->Cells(0, 0), "0序号");
    EXPECT_EQ(sg->model()->headerData(9, Qt::Horizontal).toString(), "9图片名称");
    EXPECT_EQ(sg->columnWidth(2), 300);
    EXPECT_EQ(sg->columnWidth(8), 200);
    auto titles = [&](const char* view) {
        QStringList t;
        for (auto rows = query(QStringLiteral("select Title from %1 order by id").arg(view)); !rows->eof();
             rows->next())
            t << rows->fieldAsString("Title");
        return t;
    };
    for (const auto& [list, view] :
         {std::pair{"cbKm1", "vb_km1_chapter_all"}, std::pair{"cbKm4", "vb_km4_chapter_all"}}) {
        auto* cb = child<QComboBox>(list);
        QStringList items;
        for (int i = 0; i < cb->count(); ++i)
            items << cb->itemText(i);
        EXPECT_EQ(items, titles(view));
        EXPECT_EQ(cb->currentIndex(), 0);
    }
    EXPECT_EQ(child<QComboBox>("cbKm1")->count(), 7);
    EXPECT_EQ(child<QComboBox>("cbKm4")->count(), 8);
}

TEST_F(Upgrade, AnalysedRowsAreShownAndSavedIntoTheChosenChapter)
{
    analyse(FixtureText("page_three.html"));
    EXPECT_EQ(btnMsg->text(), "3");
    ASSERT_EQ(sg->RowCount(), 5);
    EXPECT_TRUE(boxes.boxes.isEmpty());

    // Clicking a row shows its fields.
    sg->setCurrentIndex(sg->model()->index(3, 2));
    window->sgClick();
    const QStringList view = child<QPlainTextEdit>("memView")->toPlainText().split('\n');
    ASSERT_EQ(view.size(), 10);
    EXPECT_EQ(view[1], "【题号】 103");
    EXPECT_EQ(view[3], "【选项A】 注意行人");
    EXPECT_EQ(view[7], "【答案】 ABD");

    // The operator corrects a text through the grid; a quote is stored intact.
    sg->model()->setData(sg->model()->index(2, ucQuestion), "驾驶人的'安全'意识", Qt::EditRole);
    sg->model()->setData(sg->model()->index(3, ucPicName), "pic103.jpg", Qt::EditRole);
    const int before = count("tb_km1_chapter6_huoche");
    save("Km1", 6, "1", "3");
    EXPECT_EQ(window->tableName(), "tb_km1_chapter6_huoche");
    EXPECT_EQ(btnMsg->text(), "保存: 3");
    EXPECT_TRUE(boxes.boxes.isEmpty());
    auto rows = query("select * from tb_km1_chapter6_huoche order by id desc limit 3");
    ASSERT_EQ(count("tb_km1_chapter6_huoche"), before + 3);
    QStringList questions;
    for (; !rows->eof(); rows->next()) {
        EXPECT_EQ(rows->fieldAsString("ChapterID"), "5");
        EXPECT_EQ(rows->fieldAsString("TableName"), "tb_km1_chapter6_huoche");
        EXPECT_EQ(rows->fieldAsString("isWrong"), "0");
        EXPECT_EQ(rows->fieldAsString("WrongTimes"), "0");
        questions.prepend(rows->fieldAsString("Question") + "|" + rows->fieldAsString("Answer") + "|" +
                          rows->fieldAsString("OptionB") + "|" + rows->fieldAsString("PicName"));
    }
    EXPECT_EQ(questions[1], "驾驶人的'安全'意识|对||");
    EXPECT_EQ(questions[2].section('|', 1), "ABD|注意儿童|pic103.jpg");

    // 科目四, last chapter: the motorcycle table, chapter 1.
    save("Km4", 8, "1", "1");
    EXPECT_EQ(window->tableName(), "tb_km4_chapter8_motuo");
    EXPECT_EQ(query("select ChapterID, Answer from tb_km4_chapter8_motuo order by id desc limit 1")
                  ->fieldAsString("ChapterID"),
              "1");
}

TEST_F(Upgrade, RangeChecksSaveNothing)
{
    analyse(FixtureText("page_three.html"));
    const int before = count("tb_km1_chapter1");
    save("Km1", 1, "3", "2");
    EXPECT_EQ(btnMsg->text(), "保存结束: -1");
    EXPECT_TRUE(boxes.boxes.isEmpty());

    struct Case
    {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"一", "3", "“一”不是有效的整数，请在序号范围中填写行号。"},
        {"1", "", "“”不是有效的整数，请在序号范围中填写行号。"},
        {"1", "9", "序号范围应在 1 至 4 之间。"},
        {"0", "2", "序号范围应在 1 至 4 之间。"},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        save("Km1", 1, c.from, c.to);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.lastText(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(count("tb_km1_chapter1"), before);

    // The empty row after the last question is a row of the grid: it saves as an empty question.
    save("Km1", 1, "4", "4");
    EXPECT_EQ(count("tb_km1_chapter1"), before + 1);
}

TEST_F(Upgrade, GoToRowAndClear)
{
    analyse(FixtureText("page_three.html"));
    QStringList prompts;
    QString answer;
    SetInputBoxHandler([&](const QString& caption, const QString& prompt, const QString& value) {
        prompts << caption + "|" + prompt + "|" + value;
        return answer;
    });
    auto row = [&] { return sg->currentIndex().row(); };
    answer = "3";
    window->findChild<QAction*>("menuNLine")->trigger();
    EXPECT_EQ(row(), 3);
    EXPECT_EQ(prompts.value(0), "前往第 n 条记录|输入 1-4 范围的数字：|1");
    for (const char* ignored : {"0", "abc", "9"}) {
        answer = ignored;
        window->menuNLineClick();
        EXPECT_EQ(row(), 3) << ignored;
    }
    window->menuLastLineClick();
    EXPECT_EQ(row(), 4);
    window->menuFirstLineClick();
    EXPECT_EQ(row(), 1);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    SetInputBoxHandler({});

    child("sButton2")->click();
    EXPECT_TRUE(child<QPlainTextEdit>("memHtml")->toPlainText().isEmpty());
    EXPECT_EQ(sg->RowCount(), 5);
    for (int r = 1; r < sg->RowCount(); ++r)
        for (int c = 0; c < ucCount; ++c)
            EXPECT_TRUE(sg->Cells(c, r).isEmpty());
    EXPECT_EQ(sg->Cells(2, 0), "2提问");
}

TEST_F(Upgrade, PasteWithoutQuestionsSaysSo)
{
    analyse("<html>登录页面</html>");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Tip);
    EXPECT_EQ(boxes.lastText(), "粘贴的内容中没有找到试题，请粘贴试题页面的源代码。");
}

TEST_F(Upgrade, ASecondPressWhileAnalysingIsIgnored)
{
    const int before = count("tb_km1_chapter1");
    child<QLineEdit>("edtBeginKm1")->setText("1");
    child<QLineEdit>("edtEndKm1")->setText("1");
    // Runs at the first pause of the analysis, while it is still going.
    QTimer::singleShot(0, child("btnSaveKm1"), &QPushButton::click);
    QTimer::singleShot(0, child("btnAnalysis"), &QPushButton::click);
    analyse(FixtureText("page_three.html"));
    EXPECT_EQ(count("tb_km1_chapter1"), before);
    EXPECT_EQ(sg->RowCount(), 5);
    EXPECT_EQ(sg->Cells(ucAnswer, 3), "ABD");
}

TEST_F(Upgrade, PictureFolderStoresItsFilesByteForByte)
{
    QTemporaryDir pictures;
    QByteArray first(3000, '\0');
    for (int i = 0; i < first.size(); ++i)
        first[i] = char(i * 7 % 256);
    const QByteArray second("GIF89a\x00\x01\x02'quote'", 17);
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(pictures.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("a'1.jpg", first);
    write("b.gif", second);
    ASSERT_TRUE(QDir(pictures.path()).mkdir("sub"));
    write("sub/c.jpg", "nested");

    child<QLineEdit>("edtPicKm4")->setText(QDir::toNativeSeparators(pictures.path()));
    child("btnInportPicKm4")->click();
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(btnMsg->text(), "保存结束！");
    ASSERT_EQ(count("tb_km4_pic"), 2);
    auto rows = query("select PicName, hex(Pic) h from tb_km4_pic order by PicName");
    EXPECT_EQ(rows->fieldAsString("PicName"), "a'1.jpg");
    EXPECT_EQ(rows->fieldAsString("h"), QString::fromLatin1(first.toHex().toUpper()));
    rows->next();
    EXPECT_EQ(rows->fieldAsString("PicName"), "b.gif");
    EXPECT_EQ(rows->fieldAsString("h"), QString::fromLatin1(second.toHex().toUpper()));
}

TEST_F(Upgrade, UnreadablePictureOrMissingFolderStopsWithAMessage)
{
    QTemporaryDir pictures;
    ASSERT_TRUE(QFile::link(pictures.filePath("gone.jpg"), pictures.filePath("broken.jpg")));
    child<QLineEdit>("edtPicKm1")->setText(pictures.path());
    child("btnInportPicKm1")->click();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith("无法读取图片文件")) << boxes.lastText().toStdString();
    EXPECT_EQ(btnMsg->text(), "保存中...");
    EXPECT_EQ(count("tb_km1_pic"), 0);

    child<QLineEdit>("edtPicKm1")->setText(pictures.filePath("nowhere"));
    child("btnInportPicKm1")->click();
    EXPECT_TRUE(boxes.lastText().startsWith("图片文件夹"));
}

TEST(AuthoringMenu, EachWindowIsMadeOnceAndShownAgain)
{
    TempAppFolder folder;
    folder.buildFixtureBank();
    BoxRecorder boxes;
    TfrmMain main;
    RegisterAuthoringWindows(main);
    for (int i = 0; i < 2; ++i) {
        main.MainMenuClick(QStringLiteral("增加试题"));
        main.MainMenuClick(QStringLiteral("导入试题"));
        const auto upgrade = main.findChildren<TfrmTestUpgrade*>();
        const auto import = main.findChildren<TfrmTestImport*>();
        ASSERT_EQ(upgrade.size(), 1);
        ASSERT_EQ(import.size(), 1);
        EXPECT_TRUE(upgrade[0]->isVisible());
        EXPECT_TRUE(import[0]->isVisible());
        // Escape only hides them.
        QTest::keyClick(upgrade[0], Qt::Key_Escape);
        QTest::keyClick(import[0], Qt::Key_Escape);
        EXPECT_FALSE(upgrade[0]->isVisible());
        EXPECT_FALSE(import[0]->isVisible());
    }
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
}
