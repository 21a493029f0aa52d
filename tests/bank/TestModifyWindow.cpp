#include "Banks.h"
#include "Dialogs.h"
#include "DriverHelper.h"
#include "ModifyStatements.h"
#include "SearchEditWindows.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TestSearchModifyQuestions.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmTestModify.h"
#include "TfrmTestModifySelectChapter.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

TEST(ModifyStatements, QuoteEveryTextAndTakeOnlyKnownTables)
{
    TModifiedQuestion q;
    q.id = 12;
    q.specialId = "OBC";
    q.question = "  它's \"引号\"; -- 注释\n第二行  ";
    q.optionA = "a'";
    q.answer = "ABD";
    q.analysis = "x";
    EXPECT_EQ(SqlText(ModifyStatement("tb_km4_chapter1", q)).toStdString(),
              " update tb_km4_chapter1\r\n set SpecialID ='OBC'\r\n , Question ='它''s \"引号\"; -- 注释\n第二行'\r\n"
              " , OptionA ='a'''\r\n , OptionB =''\r\n , OptionC =''\r\n , OptionD =''\r\n , Answer ='ABD'\r\n"
              " , Analysis ='x'\r\n where id =12\r\n");
    EXPECT_THROW(ModifyStatement("tb_km4_chapter1 set Answer='A' --", q), SqliteError);
    EXPECT_EQ(SqlText(ModifyShowStatement("tb_km1_chapter7_motuo", 3)).toStdString(),
              " select  *, id as TestID \r\n from tb_km1_chapter7_motuo\r\n where id = 3\r\n");

    const bool abd[4] = {true, true, false, true};
    const bool none[4] = {};
    EXPECT_EQ(AnswerMarks(abd, false, false), QStringLiteral("ABD"));
    EXPECT_EQ(AnswerMarks(none, true, false), QStringLiteral("对"));
    EXPECT_EQ(AnswerMarks(none, false, true), QStringLiteral("错"));

    const std::pair<const char*, int> numbers[] = {{"12", 12}, {" 3 ", 3}, {"", 0},      {"0", 0},
                                                   {"1a", -1}, {"-2", -1}, {"１２", -1}, {"99999999999", -1}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(ParseTestNumber(QString::fromUtf8(text)), value) << text;
}

TEST(ModifyStatements, ChapterPositionsMapToTheirTables)
{
    const std::tuple<int, int, const char*, const char*, const char*> cases[] = {
        {1, 1, "tb_km1_chapter1", "vb_km1_chapter1_special", "Data\\Pic1"},
        {1, 4, "tb_km1_chapter4", "vb_km1_chapter4_special", "Data\\Pic1"},
        {1, 5, "tb_km1_chapter5_keche", "vb_km1_chapter5_keche_special", "Data\\Pic1"},
        {1, 6, "tb_km1_chapter6_huoche", "vb_km1_chapter6_huoche_special", "Data\\Pic1"},
        {1, 7, "tb_km1_chapter7_motuo", "vb_km1_chapter7_motuo_special", "Data\\Pic1"},
        {4, 1, "tb_km4_chapter1", "vb_km4_chapter1_special", "Data\\Pic4"},
        {4, 7, "tb_km4_chapter7", "vb_km4_chapter7_special", "Data\\Pic4"},
        {4, 8, "tb_km4_chapter8_motuo", "vb_km4_chapter8_motuo_special", "Data\\Pic1"},
    };
    for (const auto& [subject, position, table, view, pic] : cases) {
        const TQuestionTable* t = ModifyChapterTable(subject, position);
        ASSERT_NE(t, nullptr) << subject << "/" << position;
        EXPECT_EQ(t->name, QLatin1String(table));
        EXPECT_EQ(t->specialView, QLatin1String(view));
        EXPECT_EQ(t->picFolder, QLatin1String(pic));
    }
    EXPECT_EQ(ModifyChapterTable(1, 8), nullptr);
    EXPECT_EQ(ModifyChapterTable(4, 9), nullptr);
    EXPECT_EQ(ModifyChapterTable(4, 0), nullptr);
}

namespace {

TQuestion q(const char* special, const char* text, const char* answer, const char* pic = "")
{
    return MakeQuestion("tb_km4_chapter1", special, text, answer, pic);
}

class ModifyWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QList<TQuestion> questions = {
            q("AD", "多选题一", "ABD"),                   // 1
            q("AE", "判断题二", "对"),                    // 2
            q("BCO", "标志题三", "C", "sign.jpg"),        // 3
            q("BC", "大写扩展名四", "A", "A.JPG"),        // 4
            q("BC", "坏图片五", "B", "broken.jpg"),       // 5
            q("BC", "外面的图片六", "B", " ../evil.jpg"), // 6
        };
        for (int i = 7; i <= 10; ++i)
            questions << q("AC", QStringLiteral("普通题%1").arg(i).toUtf8().constData(), "A");
        questions << q("AE", "第四章八题", "对");
        questions.last().table = QStringLiteral("tb_km4_chapter8_motuo");
        folder.buildBank(questions);
        QDir().mkpath(folder.dataPath("Pic4"));
        QImage picture(80, 50, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        for (const char* name : {"Pic4/sign.jpg", "Pic4/A.JPG", "evil.jpg"})
            ASSERT_TRUE(picture.save(folder.dataPath(name), "JPEG"));
        QFile broken(folder.dataPath("Pic4/broken.jpg"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();

        main = std::make_unique<TfrmMain>();
        RegisterSearchEditWindows(*main);
        main->findChild<QAction*>("mniModifyTest")->trigger();
        modify = main->findChild<TfrmTestModify*>();
        ASSERT_NE(modify, nullptr);
        previousUrl = SetUrlHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override { SetUrlHandler(previousUrl); }

    template <typename T> T* get(const char* name) const { return modify->findChild<T*>(QLatin1String(name)); }
    QLineEdit* number() const { return get<QLineEdit>("edtTestID"); }
    QCheckBox* box(const QString& name) const { return modify->findChild<QCheckBox*>(name); }
    QString message() const { return get<QGroupBox>("grpMsg")->title(); }
    QString question() const { return get<QPlainTextEdit>("mmoQuestion")->toPlainText(); }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    QString stored(const char* column, int id, const char* table = "tb_km4_chapter1") const
    {
        auto row =
            QueryTable(QStringLiteral("select %1 from %2 where id = %3").arg(column, table).arg(id), kDatabaseFile);
        return row->eof() ? QStringLiteral("<none>") : row->fieldAsString(QLatin1String(column));
    }
    // Chooses a chapter in the chapter dialog, as the operator does.
    void choose(int subject, int position)
    {
        click("btnSelectChapter");
        auto* dialog = modify->chapterDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->findChild<QRadioButton*>(subject == 4 ? "rbKm4" : "rbKm1"), Qt::LeftButton);
        dialog->selectItem(position);
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    }
    void show(int n) { number()->setText(QString::number(n)); }

    TempAppFolder folder;
    BoxRecorder boxes;
    std::unique_ptr<TfrmMain> main;
    TfrmTestModify* modify = nullptr;
    UrlHandler previousUrl;
    QList<QUrl> opened;
};

} // namespace

TEST_F(ModifyWindow, ChapterDialogChoosesTheTableAndEnablesEditing)
{
    EXPECT_EQ(modify->windowTitle(), QStringLiteral("修改试题"));
    EXPECT_EQ(get<QLabel>("lblChapter")->text(), QStringLiteral("当前章节: （未选择）"));
    for (const char* name : {"btnModify", "btnPrev", "btnNext"})
        EXPECT_FALSE(get<QPushButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(number()->isEnabled());

    click("btnSelectChapter");
    auto* dialog = modify->chapterDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择修改的章节"));
    EXPECT_EQ(dialog->items().size(), 7);
    EXPECT_EQ(dialog->findChild<QGroupBox*>("rgp")->title(), QStringLiteral("科目一章节"));
    QTest::mouseClick(dialog->findChild<QRadioButton*>("rbKm4"), Qt::LeftButton);
    EXPECT_EQ(dialog->findChild<QGroupBox*>("rgp")->title(), QStringLiteral("科目四章节"));
    const QStringList items = dialog->items();
    ASSERT_EQ(items.size(), 8);
    EXPECT_TRUE(items[0].endsWith(QStringLiteral("（10）"))) << items[0].toStdString();
    dialog->selectItem(1);
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);

    EXPECT_EQ(modify->tableName(), QStringLiteral("tb_km4_chapter1"));
    EXPECT_EQ(get<QLabel>("lblChapter")->text(), QStringLiteral("当前章节: ") + items[0].section("（", 0, 0));
    EXPECT_EQ(get<QLabel>("lblTotal")->text(), QStringLiteral("10"));
    EXPECT_EQ(number()->text(), QStringLiteral("1"));
    EXPECT_EQ(question(), QStringLiteral("多选题一"));
    EXPECT_FALSE(get<QPushButton>("btnPrev")->isEnabled());
    EXPECT_TRUE(get<QPushButton>("btnNext")->isEnabled());
    EXPECT_TRUE(get<QPushButton>("btnModify")->isEnabled());
    EXPECT_EQ(box("cbSpecialA")->text(), QStringLiteral("A.文字题（6题）"));
    EXPECT_EQ(box("cbSpecialO")->text(), QStringLiteral("O.标志题（1题）"));

    // The motorcycle chapter of subject 4 takes its pictures from the subject-1 folder.
    choose(4, 8);
    EXPECT_EQ(modify->tableName(), QStringLiteral("tb_km4_chapter8_motuo"));
    EXPECT_EQ(modify->viewTableName(), QStringLiteral("vb_km4_chapter8_motuo_special"));
    EXPECT_EQ(modify->picPath(), folder.dataPath("Pic1/"));
    EXPECT_EQ(question(), QStringLiteral("第四章八题"));
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(ModifyWindow, AnswersAndTopicsAreShownAndWrittenBack)
{
    choose(4, 1);
    EXPECT_TRUE(box("cbOptionA")->isChecked());
    EXPECT_TRUE(box("cbOptionB")->isChecked());
    EXPECT_FALSE(box("cbOptionC")->isChecked());
    EXPECT_TRUE(box("cbOptionD")->isChecked());
    EXPECT_FALSE(get<QRadioButton>("rbtnRight")->isChecked());
    EXPECT_FALSE(get<QRadioButton>("rbtnWrong")->isChecked());
    click("btnModify");
    EXPECT_EQ(stored("Answer", 1), QStringLiteral("ABD"));
    EXPECT_EQ(stored("SpecialID", 1), QStringLiteral("DA")); // box order: D before A
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^操作提示:  修改成功（\\d\\d:\\d\\d:\\d\\d）!$"))
                    .match(message())
                    .hasMatch())
        << message().toStdString();

    // The message stays five ticks after the save.
    for (int i = 0; i < 4; ++i)
        modify->tmrCleanMsgTimer();
    EXPECT_TRUE(message().contains(QStringLiteral("修改成功")));
    modify->tmrCleanMsgTimer();
    EXPECT_EQ(message(), QStringLiteral("操作提示: "));

    show(2);
    EXPECT_TRUE(get<QRadioButton>("rbtnRight")->isChecked());
    EXPECT_FALSE(get<QRadioButton>("rbtnWrong")->isChecked());
    for (const char* name : {"cbOptionA", "cbOptionB", "cbOptionC", "cbOptionD"})
        EXPECT_FALSE(box(name)->isChecked()) << name;
    QTest::mouseClick(get<QRadioButton>("rbtnWrong"), Qt::LeftButton);
    click("btnModify");
    EXPECT_EQ(stored("Answer", 2), QStringLiteral("错"));

    // Ticking C, B and O writes them in the boxes' order.
    show(7);
    for (char c = 'A'; c <= 'R'; ++c)
        box(QStringLiteral("cbSpecial") + QLatin1Char(c))->setChecked(false);
    for (const char* name : {"cbSpecialC", "cbSpecialB", "cbSpecialO"})
        QTest::mouseClick(box(name), Qt::LeftButton);
    click("btnModify");
    EXPECT_EQ(stored("SpecialID", 7), QStringLiteral("OBC"));
    EXPECT_EQ(box("cbSpecialO")->text(), QStringLiteral("O.标志题（2题）")); // counts refreshed after the save
    // The animation topic cannot be ticked by the operator.
    QTest::mouseClick(box("cbSpecialQ"), Qt::LeftButton);
    EXPECT_FALSE(box("cbSpecialQ")->isChecked());
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(ModifyWindow, TextsAreSavedByteForByte)
{
    choose(4, 1);
    show(3);
    const QString text = QStringLiteral("他说'停'; \"慢行\" -- 不是注释\n第二行；O'Brien");
    get<QPlainTextEdit>("mmoQuestion")->setPlainText(QStringLiteral("  ") + text + QStringLiteral("\n "));
    get<QLineEdit>("edOptionA")->setText(QStringLiteral("a'; drop table tb_score; --"));
    get<QPlainTextEdit>("mmoAnalysis")->setPlainText(QStringLiteral("分析\"'"));
    click("btnModify");
    EXPECT_EQ(stored("Question", 3), text);
    EXPECT_EQ(stored("OptionA", 3), QStringLiteral("a'; drop table tb_score; --"));
    EXPECT_EQ(stored("Analysis", 3), QStringLiteral("分析\"'"));
    EXPECT_EQ(stored("Question", 4), QStringLiteral("大写扩展名四")); // only the one row
    EXPECT_EQ(QueryTable("select count(*) n from tb_score", kDatabaseFile)->rowCount(), 1);
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(ModifyWindow, NavigationAndAutomaticNext)
{
    choose(4, 1);
    auto* prev = get<QPushButton>("btnPrev");
    auto* next = get<QPushButton>("btnNext");
    click("btnNext");
    EXPECT_EQ(number()->text(), QStringLiteral("2"));
    EXPECT_TRUE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    show(10);
    EXPECT_EQ(question(), QStringLiteral("普通题10"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
    click("btnPrev");
    EXPECT_EQ(number()->text(), QStringLiteral("9"));
    EXPECT_TRUE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    show(1);
    EXPECT_FALSE(prev->isEnabled());

    QTest::mouseClick(box("chkAutoNext"), Qt::LeftButton);
    show(5);
    click("btnModify");
    EXPECT_EQ(number()->text(), QStringLiteral("6"));
    EXPECT_EQ(question(), QStringLiteral("外面的图片六"));
    show(10);
    click("btnModify");
    EXPECT_EQ(number()->text(), QStringLiteral("10"));
    EXPECT_EQ(question(), QStringLiteral("普通题10"));
    EXPECT_TRUE(message().contains(QStringLiteral("修改成功")));
}

TEST_F(ModifyWindow, NumberEditTakesDigitsOnlyAndMissingNumbersAreSaid)
{
    choose(4, 1);
    show(2);
    QTest::keyClicks(number(), "ab");
    EXPECT_EQ(number()->text(), QStringLiteral("2"));
    number()->selectAll();
    QTest::keyClicks(number(), "x1y0");
    EXPECT_EQ(number()->text(), QStringLiteral("10"));
    EXPECT_EQ(question(), QStringLiteral("普通题10"));
    QTest::keyClick(number(), Qt::Key_Backspace);
    EXPECT_EQ(number()->text(), QStringLiteral("1"));
    EXPECT_EQ(question(), QStringLiteral("多选题一"));
    EXPECT_TRUE(boxes.boxes.isEmpty());

    // A pasted text that is no number is refused with a message.
    number()->setText(QStringLiteral("3；"));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(number()->text(), QStringLiteral("1"));
    EXPECT_EQ(question(), QStringLiteral("多选题一"));
    modify->btnNextClick(); // the button itself stays as it was on reaching 1 from 10
    EXPECT_EQ(number()->text(), QStringLiteral("2"));

    // A number without a row keeps the question shown and a save says the number is missing.
    show(2);
    show(42);
    EXPECT_EQ(message(), QStringLiteral("操作提示: 不存在该题：42"));
    EXPECT_EQ(question(), QStringLiteral("判断题二"));
    get<QPlainTextEdit>("mmoQuestion")->setPlainText(QStringLiteral("改过的"));
    click("btnModify");
    EXPECT_EQ(message(), QStringLiteral("操作提示: 不存在该题：42"));
    EXPECT_EQ(stored("Question", 2), QStringLiteral("判断题二"));
    EXPECT_EQ(stored("Question", 42), QStringLiteral("<none>"));
}

TEST_F(ModifyWindow, PicturesShownOpenedAndReported)
{
    choose(4, 1);
    auto* img = get<QLabel>("imgTest");
    show(3);
    EXPECT_FALSE(img->pixmap().isNull());
    QWidget* big = ClickForBigPicture(img);
    ASSERT_NE(big, nullptr);
    // The picture and the edit window's margins: inner width, outer height.
    EXPECT_EQ(big->width(), 80 + 15);
    EXPECT_EQ(big->frameGeometry().height(), 50 + 40);
    big->close();
    modify->findChild<QAction*>("mniShow")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.dataPath("Pic4/sign.jpg")));

    show(4); // an upper-case extension is not shown in this window
    EXPECT_TRUE(img->pixmap().isNull());
    EXPECT_TRUE(boxes.boxes.isEmpty());

    show(6); // a name leading out of the picture folder is neither shown nor opened
    modify->findChild<QAction*>("mniShow")->trigger();
    EXPECT_EQ(opened.size(), 1);

    // An unreadable picture is reported; the rest of the question, topics included, is shown.
    boxes.boxes.clear();
    show(5);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Error);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("broken.jpg")));
    EXPECT_EQ(question(), QStringLiteral("坏图片五"));
    EXPECT_TRUE(box("cbSpecialB")->isChecked());
    EXPECT_FALSE(box("cbSpecialO")->isChecked());
    EXPECT_TRUE(img->pixmap().isNull());
}
