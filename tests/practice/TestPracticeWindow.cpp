#include "AnswerFeedback.h"
#include "DriverHelper.h"
#include "IniHelper.h"
#include "QuestionList.h"
#include "Settings.h"
#include "SpeechFakes.h"
#include "SqliteHelper.h"
#include "StringHelper.h"
#include "TStringGrid.h"
#include "TestSupport.h"
#include "TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PracticeWindow : public ::testing::Test
{
protected:
    // Starts the window on a bank with the given settings lines, answering the boxes with `answers`.
    void start(int bank, const QStringList& settings = {}, std::deque<QMessageBox::StandardButton> answers = {})
    {
        QFile ini(folder.dataPath("Config.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Main]\nCurrentCar=%1\n%2\n").arg(bank).arg(settings.join('\n')).toUtf8());
        ini.close();
        boxes.answers = std::move(answers);
        window = std::make_unique<TfrmMain>();
        window->setSoundPlayer(&sound);
        window->show();
    }

    template <typename T = QLabel> T* get(const char* name)
    {
        T* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return get<QLabel>(name)->text(); }
    bool shown(const char* name) { return get<QWidget>(name)->isVisible(); }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void key(Qt::Key k) { QTest::keyClick(window.get(), k); }
    QString entry(int k) { return get<TStringGrid>("sgHide")->Cells(ListColumn(k), ListRow(k)); }
    QString number(int k) { return get<TStringGrid>("sgShow")->Cells(ListColumn(k), ListRow(k)); }
    QString progress(const char* table, int id)
    {
        auto t = QueryTable(QStringLiteral("select isWrong, WrongTimes, isDid from %1 where id = %2")
                                .arg(QLatin1String(table))
                                .arg(id),
                            QStringLiteral("Data\\Data.dll"));
        return t->fieldAsString("isWrong") + t->fieldAsString("WrongTimes") + t->fieldAsString("isDid");
    }
    QString setting(const QString& key) { return ReadIniString("Main", key, "(none)"); }

    TempAppFolder folder;
    BoxRecorder boxes;
    RecordingSound sound;
    std::unique_ptr<TfrmMain> window;
};

// Bank 1 of the fixture in list order: 1 对, 2 single B, 3 错, 4 single C with a picture, 5 对 with an
// animated picture, 6 single D, 7 错. Bank 6: 1 multiple ABD, 2 错, 3 single A with a picture.
class FixturePractice : public PracticeWindow
{
protected:
    void SetUp() override { folder.buildFixtureBank(); }
};

} // namespace

TEST_F(PracticeWindow, LongListFillsSixtySixRowsAndOffersTheResume)
{
    folder.buildBank(TempAppFolder::GeneratedQuestions("tb_km1_chapter1", 1311));
    start(3, {"LastTestID3=50"}, {QMessageBox::Yes});
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("上次【顺序练习】到第 50 题，\r\r是否继续上次的练习进度？"));
    EXPECT_EQ(window->testCount(), 1311);
    EXPECT_EQ(get<TStringGrid>("sgHide")->RowCount(), 66);
    EXPECT_EQ(get<TStringGrid>("sgShow")->RowCount(), 66);
    EXPECT_EQ(entry(1311), QStringLiteral("1311{1311}[]【-1】《tb_km1_chapter1》"));
    EXPECT_EQ(get<TStringGrid>("sgHide")->Cells(11, 65), "");
    EXPECT_EQ(number(1311), "1311");
    // Yes: question 50 (row 2, column 9) is selected and shown, the remembered number goes back to 0.
    EXPECT_EQ(window->index(), 50);
    EXPECT_EQ(get<TStringGrid>("sgShow")->currentIndex(), get<TStringGrid>("sgShow")->model()->index(2, 9));
    EXPECT_TRUE(text("lblQuestion").startsWith(QStringLiteral("50、")));
    EXPECT_EQ(setting("LastTestID3"), "0");
    EXPECT_EQ(text("lblCarTitle"), QStringLiteral("【货车类科目一（A2、B2）】题库共 1311 题"));
}

TEST_F(PracticeWindow, ResumeOfferCases)
{
    folder.buildBank(TempAppFolder::GeneratedQuestions("tb_km1_chapter1", 60));
    struct Case
    {
        const char* remembered;
        QMessageBox::StandardButton answer;
        bool asked;
        int selected;
        const char* kept;
    };
    const Case cases[] = {
        {"50", QMessageBox::No, true, 1, "50"},
        {"10", QMessageBox::Yes, false, 1, "10"},
        {"11", QMessageBox::Yes, true, 11, "0"},
        // Beyond the end of the list: never offered, and forgotten so it is not offered again.
        {"75", QMessageBox::Yes, false, 1, "0"},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        start(3, {QStringLiteral("LastTestID3=") + c.remembered}, {c.answer});
        EXPECT_EQ(boxes.boxes.size(), c.asked ? 1 : 0) << c.remembered;
        EXPECT_EQ(window->index(), c.selected) << c.remembered;
        EXPECT_EQ(setting("LastTestID3"), c.kept) << c.remembered;
    }
}

TEST_F(FixturePractice, QuestionDisplayFollowsTheKind)
{
    start(1);
    // A true/false question: numbered text only, the 对/错 buttons.
    EXPECT_EQ(text("lblQuestion"), QStringLiteral("1、第一章判断题甲\n"));
    EXPECT_EQ(window->testType(), 3);
    EXPECT_TRUE(shown("GridPanelRightWrong"));
    EXPECT_FALSE(shown("GridPanelABCD"));
    EXPECT_EQ(get<QGroupBox>("gbAnswerArea")->title(), QStringLiteral("【章节: 道路交通安全法律、法规和规章】"));

    click("btnNext");
    EXPECT_EQ(text("lblQuestion"),
              QStringLiteral("2、第一章单选题乙\nA. 选项甲\nB. 选项乙\nC. 选项丙\nD. 选项丁"));
    EXPECT_EQ(window->testType(), 1);
    EXPECT_TRUE(shown("GridPanelABCD"));
    EXPECT_FALSE(get<QPushButton>("btnSelectedOK")->isEnabled());
    EXPECT_FALSE(shown("lblAnswer"));
    EXPECT_FALSE(shown("memAnalysis"));
    EXPECT_EQ(get<QPlainTextEdit>("memAnalysis")->toPlainText(), QStringLiteral("【试题分析】\n解析：第一章单选题乙"));

    // Earlier mistakes show in the chapter line; a question in the book cannot be put there again.
    ASSERT_TRUE(ExecUpdate("update tb_km1_chapter1 set WrongTimes = 3, isWrong = 1 where id = 3", "Data\\Data.dll"));
    click("btnNext");
    EXPECT_EQ(get<QGroupBox>("gbAnswerArea")->title(),
              QStringLiteral("【章节: 道路交通安全法律、法规和规章】   【本题已做错 3 次】"));
    EXPECT_FALSE(get<QPushButton>("btnSetWrong")->isEnabled());
    click("btnNext");
    EXPECT_TRUE(get<QPushButton>("btnSetWrong")->isEnabled());
}

TEST_F(FixturePractice, PicturesAreShownByNameFromTheBanksFolder)
{
    QDir().mkpath(folder.dataPath("Pic1"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(folder.dataPath("Pic1/KM1_SIGN.JPG"), "JPEG"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QINGHE_SOURCE_DIR "/data/pictures/km4_flashing_yellow.gif"),
                            folder.dataPath("Pic1/km1_light.gif")));
    ASSERT_TRUE(ExecUpdate("update tb_km1_chapter2 set PicName = 'KM1_SIGN.JPG' where id = 1", "Data\\Data.dll"));
    ASSERT_TRUE(ExecUpdate("update tb_km1_chapter3 set PicName = 'km1_sign.png' where id = 1", "Data\\Data.dll"));
    start(1);
    window->MoveFocus(4);
    window->ShowTest();
    EXPECT_TRUE(shown("imgTest"));
    EXPECT_FALSE(get<QLabel>("imgTest")->pixmap().isNull());
    window->MoveFocus(5);
    window->ShowTest();
    EXPECT_TRUE(shown("imgTest"));
    ASSERT_NE(get<QLabel>("imgTest")->movie(), nullptr);
    EXPECT_GT(get<QLabel>("imgTest")->movie()->frameCount(), 1);
    window->MoveFocus(6); // named .png: no picture
    window->ShowTest();
    EXPECT_FALSE(shown("imgTest"));
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(FixturePractice, MultipleChoiceIsAssembledAndConfirmed)
{
    start(6);
    ASSERT_EQ(window->testType(), 2);
    EXPECT_TRUE(get<QPushButton>("btnSelectedOK")->isEnabled());
    key(Qt::Key_D);
    key(Qt::Key_A);
    EXPECT_EQ(text("lblUserAnswer"), "AD");
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[]【-1】《tb_km4_chapter1》")); // nothing recorded yet
    key(Qt::Key_B);
    key(Qt::Key_O);
    // Right: recorded, and with AutoNext on the window has moved to question 2.
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[ABD]【1】《tb_km4_chapter1》"));
    EXPECT_EQ(number(1), QStringLiteral("1\rABD"));
    EXPECT_EQ(progress("tb_km4_chapter1", 1), "001");
    EXPECT_EQ(window->index(), 2);
    EXPECT_EQ(sound.clips, QStringList{"Child_Right"});
}

TEST_F(FixturePractice, MultipleChoiceTakenBackIsAnEmptyWrongAnswer)
{
    start(6);
    key(Qt::Key_A);
    key(Qt::Key_A);
    EXPECT_EQ(text("lblUserAnswer"), "");
    click("btnSelectedOK");
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[]【0】《tb_km4_chapter1》"));
    EXPECT_EQ(progress("tb_km4_chapter1", 1), "110");
    EXPECT_EQ(window->index(), 1); // a wrong answer stays
    EXPECT_TRUE(shown("imgWrong"));
    EXPECT_FALSE(get<QPushButton>("btnSetWrong")->isEnabled());
}

TEST_F(FixturePractice, TrueFalseKeysAndIgnoredKeys)
{
    start(1, {"AutoNext=0"});
    for (Qt::Key ignored : {Qt::Key_C, Qt::Key_D, Qt::Key_O}) {
        key(ignored);
        EXPECT_EQ(text("lblUserAnswer"), "");
    }
    key(Qt::Key_B);
    EXPECT_EQ(text("lblUserAnswer"), QStringLiteral("错"));
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[错]【0】《tb_km1_chapter1》"));
    key(Qt::Key_A);
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[对]【1】《tb_km1_chapter1》"));
    // Wrong then right: one mistake counted, still in the book, done, and the cell green.
    EXPECT_EQ(progress("tb_km1_chapter1", 1), "111");
    EXPECT_EQ(EntryColour(entry(1)), QColor(0, 128, 0));
    EXPECT_EQ(sound.clips, (QStringList{"Child_Wrong", "Child_Right"}));
    EXPECT_EQ(window->index(), 1);
}

TEST_F(FixturePractice, HabitsDecideWhatAWrongAnswerReveals)
{
    struct Case
    {
        const char* autoAnswer;
        const char* autoAnalysis;
        bool answerShown;
        bool analysisShown;
        const char* caption;
    };
    const Case cases[] = {
        {"1", "1", true, true, "隐藏分析"},
        {"0", "1", false, true, "隐藏分析"},
        {"1", "0", true, false, "显示分析"},
        {"0", "0", false, false, "显示分析"},
    };
    for (const Case& c : cases) {
        start(1, {QStringLiteral("AutoAnswer=") + c.autoAnswer, QStringLiteral("AutoAnalysis=") + c.autoAnalysis});
        click("btnWrong"); // question 1 is 对
        EXPECT_EQ(shown("lblAnswer"), c.answerShown) << c.autoAnswer << c.autoAnalysis;
        EXPECT_EQ(shown("memAnalysis"), c.analysisShown) << c.autoAnswer << c.autoAnalysis;
        EXPECT_EQ(get<QPushButton>("btnShowAnswer")->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(window->index(), 1);
    }
}

TEST_F(FixturePractice, MovesWrapForwardButNotBackward)
{
    start(1);
    click("btnShowAnswer");
    EXPECT_TRUE(shown("memAnalysis"));
    click("btnPre");
    EXPECT_EQ(window->index(), 1);
    EXPECT_FALSE(shown("memAnalysis"));
    EXPECT_EQ(get<QPushButton>("btnShowAnswer")->text(), QStringLiteral("显示分析"));
    key(Qt::Key_Left);
    EXPECT_EQ(window->index(), 1);
    window->MoveFocus(7);
    window->ShowTest();
    key(Qt::Key_B); // 错 is right: AutoNext wraps from the last question to the first
    EXPECT_EQ(window->index(), 1);
    EXPECT_TRUE(text("lblQuestion").startsWith(QStringLiteral("1、")));
    key(Qt::Key_Right);
    EXPECT_EQ(window->index(), 2);
    // A click on a cell selects its question.
    auto* grid = get<TStringGrid>("sgShow");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 5)).center());
    EXPECT_EQ(window->index(), 6);
    EXPECT_TRUE(text("lblQuestion").startsWith(QStringLiteral("6、")));
    // An empty cell after the last entry leaves the display; "下一题" then starts again at 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 12)).center());
    EXPECT_TRUE(text("lblQuestion").startsWith(QStringLiteral("6、")));
    click("btnNext");
    EXPECT_EQ(window->index(), 1);
}

TEST_F(FixturePractice, RightAnswersInTheBookComeOutOnlyWithTheFlag)
{
    start(1, {"AutoNext=0"});
    for (bool flag : {false, true}) {
        ASSERT_TRUE(ExecUpdate("update tb_km1_chapter1 set isWrong = 1 where id = 1", "Data\\Data.dll"));
        window->setAutoSetIsWrongFalse(flag);
        click("btnRight");
        EXPECT_EQ(progress("tb_km1_chapter1", 1), flag ? "001" : "101");
    }
    click("btnSetWrong");
    EXPECT_EQ(progress("tb_km1_chapter1", 1), "101");
    EXPECT_FALSE(get<QPushButton>("btnSetWrong")->isEnabled());
}

TEST_F(FixturePractice, MenuOrdersAndTheRememberedPosition)
{
    start(1);
    click("btnRight"); // no mode in the title yet: nothing remembered
    EXPECT_EQ(setting("LastTestID1"), "(none)");
    window->findChild<QAction*>("mniOrderPractise")->trigger();
    EXPECT_EQ(text("lblCarTitle"), QStringLiteral("【小车类科目一（C1、C2、C3、C4）】题库共 7 题［顺序练习］"));
    window->MoveFocus(3);
    window->ShowTest();
    click("btnRight");
    EXPECT_EQ(setting("LastTestID1"), "3");
    window->findChild<QAction*>("mniRandomPractise")->trigger();
    EXPECT_TRUE(text("lblCarTitle").endsWith(QStringLiteral("［随机练习］")));
    EXPECT_EQ(window->testCount(), 7);
    QSet<QString> ids;
    for (int k = 1; k <= 7; ++k)
        ids.insert(GetBetween(entry(k), "《", "》") + GetBetween(entry(k), "{", "}"));
    EXPECT_EQ(ids.size(), 7);
}

TEST_F(FixturePractice, EmptyListKeepsTheDisplay)
{
    start(1);
    const QString before = text("lblQuestion");
    window->setStringGridContent(" select id, TableName \r\n from vb_km1_1xiaoche\r\n where 1 = 0\r\n");
    EXPECT_EQ(window->testCount(), 0);
    EXPECT_EQ(get<TStringGrid>("sgHide")->RowCount(), 1);
    EXPECT_EQ(entry(1), "");
    EXPECT_EQ(text("lblQuestion"), before);
}

TEST_F(PracticeWindow, MissingDatabaseKeepsTheStartText)
{
    start(1);
    EXPECT_EQ(text("lblQuestion"), QStringLiteral("找不到数据库，exe程序不允单独运行！"));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Failure);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("找不到题库文件 Data/Data.dll")));
    EXPECT_FALSE(QFile::exists(folder.dataPath("Data.dll"))); // never created by accident
    EXPECT_EQ(window->testCount(), 0);
}

TEST_F(PracticeWindow, SelectedCellIsAlwaysScrolledIntoView)
{
    folder.buildBank(TempAppFolder::GeneratedQuestions("tb_km1_chapter1", 1311));
    start(1, {"LastTestID1=900", "AutoNext=1"}, {QMessageBox::Yes});
    auto* grid = get<TStringGrid>("sgShow");
    auto inView = [&] {
        return grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()));
    };
    EXPECT_EQ(window->index(), 900);
    EXPECT_TRUE(inView()) << "resumed";
    window->MoveFocus(1); // back to the top without scrolling anything by hand
    window->ShowTest();
    window->MoveFocus(1311);
    window->ShowTest();
    EXPECT_TRUE(inView()) << "last";
    click("btnNext"); // the wrap to 1
    EXPECT_EQ(window->index(), 1);
    EXPECT_TRUE(inView()) << "wrapped";
    for (int k = 1; k < 100; ++k)
        click("btnNext");
    EXPECT_EQ(window->index(), 100);
    EXPECT_TRUE(inView()) << "next";
}

TEST_F(FixturePractice, UnreadablePictureIsLeftOutAndTheQuestionStillAnswers)
{
    QDir().mkpath(folder.dataPath("Pic1"));
    for (const char* name : {"broken.jpg", "broken.gif"}) {
        QFile file(folder.dataPath(QStringLiteral("Pic1/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(name).startsWith("broken.g") ? "GIF89a\x01\x00\x01\x00garbage" : "not a picture at all");
    }
    ASSERT_TRUE(ExecUpdate("update tb_km1_chapter2 set PicName = 'broken.jpg' where id = 1", "Data\\Data.dll"));
    start(1, {"AutoNext=0"});
    click("btnNext");
    click("btnNext");
    click("btnNext"); // question 4, single choice C, its picture does not decode
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_TRUE(text("lblQuestion").startsWith(QStringLiteral("4、")));
    EXPECT_FALSE(shown("imgTest"));
    EXPECT_EQ(text("lblAnswer"), "C");
    EXPECT_TRUE(get<QLabel>("lblQuestion")->toolTip().contains(QStringLiteral("图片无法显示")));
    key(Qt::Key_C);
    EXPECT_EQ(entry(4), QStringLiteral("4{1}[C]【1】《tb_km1_chapter2》"));
    ASSERT_TRUE(ExecUpdate("update tb_km1_chapter2 set PicName = 'broken.gif' where id = 1", "Data\\Data.dll"));
    window->ShowTest();
    EXPECT_FALSE(shown("imgTest"));
    EXPECT_TRUE(window->questionShown());
    // The next question shows without the note.
    click("btnNext");
    EXPECT_FALSE(get<QLabel>("lblQuestion")->toolTip().contains(QStringLiteral("图片无法显示")));
}

TEST_F(FixturePractice, QuestionThatCannotBeReadLeavesTheShownOneSelected)
{
    start(1, {"AutoNext=0"});
    // The question read fails (as with a busy file): the error is shown, the arrow does not also move the
    // grid, and the selection and fields go back to question 1, which is still on screen.
    ASSERT_TRUE(ExecUpdate("drop view vb_km1_1xiaoche_chapter", "Data\\Data.dll"));
    key(Qt::Key_Right);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Failure);
    auto* grid = get<TStringGrid>("sgShow");
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
    EXPECT_EQ(window->index(), 1);
    EXPECT_TRUE(text("lblQuestion").startsWith(QStringLiteral("1、")));
    click("btnWrong"); // question 1 is 对: recorded against question 1, nothing against question 2
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[错]【0】《tb_km1_chapter1》"));
    EXPECT_EQ(entry(2), QStringLiteral("2{2}[]【-1】《tb_km1_chapter1》"));
    EXPECT_EQ(progress("tb_km1_chapter1", 2), "000");

    // After a rebuild of the list nothing on screen belongs to it: answers wait for a question.
    window->findChild<QAction*>("mniOrderPractise")->trigger();
    EXPECT_FALSE(window->questionShown());
    key(Qt::Key_A);
    click("btnRight");
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[]【-1】《tb_km1_chapter1》"));
    EXPECT_EQ(progress("tb_km1_chapter1", 1), "110");
    EXPECT_EQ(sound.clips, QStringList{"Child_Wrong"});
}

TEST_F(FixturePractice, HeldAnswerKeyAnswersOnceButArrowsRepeat)
{
    start(1, {"AutoNext=0"});
    auto press = [&](Qt::Key k, const QString& text, bool repeat) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(window.get(), &event);
    };
    press(Qt::Key_B, "b", false);
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_B, "b", true);
    press(Qt::Key_A, "a", true);
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[错]【0】《tb_km1_chapter1》"));
    EXPECT_EQ(progress("tb_km1_chapter1", 1), "110"); // one mistake, not six
    EXPECT_EQ(sound.clips.size(), 1);
    press(Qt::Key_Right, QString(), false);
    press(Qt::Key_Right, QString(), true);
    EXPECT_EQ(window->index(), 3);
}

TEST_F(FixturePractice, WithNothingSelectedAnswersDoNothing)
{
    start(1, {"LastTestID1=3"});
    window->findChild<QAction*>("mniOrderPractise")->trigger();
    window->setStringGridContent(" select id, TableName \r\n from vb_km1_1xiaoche\r\n where 1 = 0\r\n");
    key(Qt::Key_A);
    click("btnRight");
    EXPECT_EQ(get<TStringGrid>("sgShow")->Cells(0, 0), "");
    EXPECT_EQ(progress("tb_km1_chapter1", 1), "000");
    EXPECT_EQ(setting("LastTestID1"), "3");
    EXPECT_TRUE(sound.clips.isEmpty());

    // A click on an empty cell after the last entry: the same.
    window->findChild<QAction*>("mniOrderPractise")->trigger();
    auto* grid = get<TStringGrid>("sgShow");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 12)).center());
    key(Qt::Key_A);
    click("btnRight");
    EXPECT_EQ(grid->Cells(12, 0), "");
    EXPECT_EQ(entry(1), QStringLiteral("1{1}[]【-1】《tb_km1_chapter1》"));
    EXPECT_EQ(setting("LastTestID1"), "3");
    EXPECT_TRUE(sound.clips.isEmpty());
}

TEST_F(FixturePractice, AnswerThatCannotBeWrittenIsNotShownAsRecorded)
{
    start(1, {"AutoNext=0"});
    // From here on the question table refuses every change, as a full disk would; reading still works.
    ASSERT_TRUE(ExecStatement(QStringLiteral("create trigger refuse before update on tb_km1_chapter1 "
                                             "begin select raise(abort, 'disk full'); end"),
                              QStringLiteral("Data\\Data.dll")));
    const QString before = entry(1);
    key(Qt::Key_B); // wrong
    EXPECT_EQ(text("lblUserAnswer"), QStringLiteral("错")); // judged on screen
    key(Qt::Key_A); // right
    EXPECT_EQ(text("lblUserAnswer"), QStringLiteral("对"));
    EXPECT_EQ(entry(1), before);
    EXPECT_EQ(number(1), "1");
    EXPECT_EQ(progress("tb_km1_chapter1", 1), "000");
    // Said once, not at every answer.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("答题记录无法写入题库，练习进度暂时没有保存")));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("disk full")));
}
