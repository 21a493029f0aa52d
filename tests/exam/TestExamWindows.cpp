#include "DriverHelper.h"
#include "ExamWindows.h"
#include "QuestionList.h"
#include "Settings.h"
#include "SpeechVoice.h"
#include "SqliteHelper.h"
#include "TStringGrid.h"
#include "TestSupport.h"
#include "TfrmBigPic.h"
#include "TfrmExam.h"
#include "TfrmMain.h"
#include "TfrmNotice.h"
#include "TfrmScore.h"
#include "TfrmSubmit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SilentVoice : public ISpeechVoice
{
public:
    QList<TVoiceInfo> GetVoices(const QString&, const QString&) override { return {{"cmn", "普通话"}}; }
    bool SetVoice(const TVoiceInfo&) override { return true; }
    void SetVolume(int) override {}
    void SetRate(int) override {}
    bool Speak(const QString& text, int flags) override
    {
        if (text.isEmpty() && (flags & SVSFPurgeBeforeSpeak))
            ++silenced;
        else
            spoken << text;
        return true;
    }
    bool WaitUntilDone(int) override { return true; }
    bool IsDone() const override { return true; }
    QStringList spoken;
    int silenced = 0;
};

class ExamWindow : public ::testing::Test
{
protected:
    // Opens the admission card on a bank built from the questions and starts a paper.
    void start(unsigned bank, const QList<TQuestion>& questions, bool autoNext = true)
    {
        folder.buildBank(questions);
        SwitchBank(bank);
        Settings() = TSettings();
        Settings().AutoNext = autoNext;
        main = std::make_unique<TfrmMain>();
        main->setVoice(&voice);
        RegisterExamWindows(*main);
        main->MainMenuClick(QStringLiteral("全真模拟"));
        notice = main->findChild<TfrmNotice*>();
        ASSERT_NE(notice, nullptr);
        QTest::mouseClick(notice->findChild<QPushButton*>("btnStart"), Qt::LeftButton);
        exam = notice->examWindow();
        ASSERT_NE(exam, nullptr);
    }

    template <typename T = QLabel> T* get(const char* name, QWidget* in = nullptr)
    {
        T* w = (in ? in : static_cast<QWidget*>(exam))->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return get(name)->text(); }
    bool shown(const char* name) { return get<QWidget>(name)->isVisible(); }
    void key(Qt::Key k) { QTest::keyClick(exam, k); }
    QString entry(int k) { return get<TStringGrid>("sgHide")->Cells(ListColumn(k), ListRow(k)); }

    // Answers the question on view by its keys, rightly or not.
    void answer(bool right)
    {
        const QString correct = text("lblAnswer");
        if (correct == QStringLiteral("对") || correct == QStringLiteral("错")) {
            key((correct == QStringLiteral("对")) == right ? Qt::Key_A : Qt::Key_B);
        } else if (correct.size() == 1) {
            const QChar given = right ? correct[0] : (correct == QStringLiteral("A") ? QChar('B') : QChar('A'));
            key(Qt::Key(Qt::Key_A + (given.unicode() - 'A')));
        } else {
            for (QChar c : right ? correct : QStringLiteral("A"))
                key(Qt::Key(Qt::Key_A + (c.unicode() - 'A')));
            key(Qt::Key_O);
        }
    }

    // Clicks the hand-in button and, inside the modal question, runs `inside`.
    void handIn(std::function<void(TfrmSubmit&)> inside)
    {
        bool ran = false;
        QTimer::singleShot(0, exam, [&] {
            TfrmSubmit* submit = exam->submitWindow();
            ASSERT_NE(submit, nullptr);
            EXPECT_TRUE(submit->isVisible());
            EXPECT_EQ(submit->windowTitle(), QStringLiteral("考试确认"));
            inside(*submit);
            ran = true;
            if (submit->isVisible())
                submit->close();
        });
        QTest::mouseClick(get<QPushButton>("btnSubmit"), Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<TResultTable> scores()
    {
        return QueryTable(QStringLiteral("select * from tb_score order by id"), kDatabaseFile);
    }
    QString scoreRow()
    {
        auto t = scores();
        QStringList parts;
        for (const char* c : {"Car", "Score", "RightCount", "WrongCount", "RightPercent"})
            parts << t->fieldAsString(QLatin1String(c));
        return parts.join('/');
    }
    QString resultMessage() { return get("lblMsg", exam->scoreWindow())->text(); }

    TempAppFolder folder;
    BoxRecorder boxes;
    SilentVoice voice;
    std::unique_ptr<TfrmMain> main;
    TfrmNotice* notice = nullptr;
    TfrmExam* exam = nullptr;
};

// Subject 1: the exam view draws 40 true/false and 60 single-choice questions.
QList<TQuestion> subjectOne()
{
    return TempAppFolder::GeneratedQuestions("tb_km1_chapter1", 200);
}
// Subject 4: 20 true/false, 20 single and 10 multiple choice.
QList<TQuestion> subjectFour()
{
    return TempAppFolder::GeneratedQuestions("tb_km4_chapter1", 150);
}

} // namespace

TEST_F(ExamWindow, NinetyFiveRightOfAHundredPasses)
{
    start(1, subjectOne());
    EXPECT_EQ(exam->windowTitle(), QStringLiteral("驾驶理论考试系统【小车类科目一（C1、C2、C3、C4）】"));
    EXPECT_EQ(exam->testCount(), 100);
    EXPECT_EQ(get<TStringGrid>("sgHide")->RowCount(), 5);
    EXPECT_EQ(text("lblTimeout"), QStringLiteral("45:00"));
    for (int k = 1; k <= 95; ++k)
        answer(true);
    EXPECT_EQ(exam->index(), 96); // AutoNext moved on after every answer
    EXPECT_TRUE(entry(95).contains(QStringLiteral("【1】")));
    EXPECT_TRUE(entry(96).contains(QStringLiteral("[]【-1】")));

    handIn([](TfrmSubmit& s) { QTest::mouseClick(s.findChild<QPushButton*>("btnSubmit"), Qt::LeftButton); });
    EXPECT_EQ(scoreRow(), QStringLiteral("1/95/95/5/95.00%"));
    const QString when = scores()->fieldAsString("CreateTime");
    EXPECT_TRUE(QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) << when.toStdString();
    EXPECT_EQ(resultMessage(), QStringLiteral("恭喜您，本次考试得95分，\n通过了！请再接再厉！"));
    EXPECT_TRUE(exam->scoreWindow()->isVisible());
    EXPECT_EQ(text("lblScore"), QStringLiteral("得分：95分"));
    EXPECT_TRUE(shown("lblScore"));
    EXPECT_EQ(get<QPushButton>("btnSubmit")->text(), QStringLiteral("重新考试"));
    EXPECT_FALSE(exam->findChild<QTimer*>("tmTimeout")->isActive());

    // Answering on after submission changes the question, never the record; "重新考试" closes the window.
    answer(true);
    QTest::mouseClick(get<QPushButton>("btnSubmit"), Qt::LeftButton);
    EXPECT_FALSE(exam->isVisible());
    EXPECT_EQ(scores()->rowCount(), 1);
}

TEST_F(ExamWindow, SubjectFourRecordsTwoPointsAndFailsAtEightyEight)
{
    start(6, subjectFour());
    EXPECT_EQ(exam->testCount(), 50);
    EXPECT_EQ(get<TStringGrid>("sgHide")->RowCount(), 3);
    EXPECT_EQ(get<TStringGrid>("sgShow")->Cells(9, 2), QStringLiteral("50"));
    EXPECT_EQ(get<TStringGrid>("sgShow")->Cells(10, 2), QString());
    for (int k = 1; k <= 50; ++k)
        answer(k <= 44);
    EXPECT_TRUE(entry(1).contains(QStringLiteral("【2】")));
    EXPECT_TRUE(entry(50).contains(QStringLiteral("【0】")));
    // Right cells green, wrong ones red.
    EXPECT_EQ(EntryColour(entry(1)), QColor(0, 128, 0));
    EXPECT_EQ(EntryColour(entry(50)), QColor(255, 0, 0));
    handIn([](TfrmSubmit& s) { s.btnSubmitClick(); });
    EXPECT_EQ(scoreRow(), QStringLiteral("6/88/44/6/88.00%"));
    EXPECT_EQ(resultMessage(), QStringLiteral("很遗憾，本次考试得88分，\n祝您下次考试成功！"));
}

TEST_F(ExamWindow, NothingAnsweredRecordsZeroAndEveryQuestionWrong)
{
    start(3, TempAppFolder::GeneratedQuestions("tb_km1_chapter1", 200));
    handIn([](TfrmSubmit& s) { s.btnSubmitClick(); });
    EXPECT_EQ(scoreRow(), QStringLiteral("3/0/0/100/0.00%"));
}

TEST_F(ExamWindow, AnEmptyPaperRecordsZeroPercent)
{
    start(1, subjectFour()); // no subject-1 questions: an empty paper
    EXPECT_EQ(exam->testCount(), 0);
    EXPECT_TRUE(exam->isVisible());
    EXPECT_TRUE(exam->findChild<QTimer*>("tmTimeout")->isActive());
    key(Qt::Key_A); // nothing to answer
    EXPECT_EQ(get<TStringGrid>("sgHide")->Cells(0, 0), QString());
    handIn([](TfrmSubmit& s) { s.btnSubmitClick(); });
    EXPECT_EQ(scoreRow(), QStringLiteral("1/0/0/0/0.00%"));
}

TEST_F(ExamWindow, MultipleChoiceIsAssembledAndRecordedOnlyWhenConfirmed)
{
    start(6, subjectFour(), false);
    while (exam->index() < 50 && get<QPushButton>("btnSelectedOK")->isHidden())
        key(Qt::Key_Right);
    ASSERT_TRUE(shown("btnSelectedOK"));
    EXPECT_EQ(text("lblMsg"), QStringLiteral("多选题，请在备选答案中选择您认为正确的答案！"));
    const int k = exam->index();
    for (Qt::Key letter : {Qt::Key_C, Qt::Key_A, Qt::Key_C, Qt::Key_B})
        key(letter);
    EXPECT_EQ(text("lblUserAnswer"), QStringLiteral("AB"));
    EXPECT_TRUE(entry(k).contains(QStringLiteral("[]【-1】"))); // nothing recorded yet
    key(Qt::Key_O);
    EXPECT_TRUE(entry(k).contains(QStringLiteral("[AB]【0】")));
    EXPECT_EQ(exam->index(), k); // AutoNext off: the question stays
    // A wrong answer counts in the question's table at once.
    const QString id = ParseEntry(entry(k)).id;
    auto row = QueryTable("select isWrong, WrongTimes from tb_km4_chapter1 where id = " + id, kDatabaseFile);
    EXPECT_EQ(row->fieldAsString("isWrong") + row->fieldAsString("WrongTimes"), QStringLiteral("11"));
}

TEST_F(ExamWindow, AnAnsweredQuestionShowsItsAnswerAndLocksTheButtons)
{
    start(1, subjectOne());
    EXPECT_TRUE(shown("lblMsg"));
    EXPECT_FALSE(shown("lblAnswer"));
    const bool trueFalse = shown("btnRight");
    EXPECT_EQ(text("lblQuestion").startsWith(QStringLiteral("1. ")), true);
    EXPECT_EQ(text("lblQuestion").contains(QStringLiteral("A. 选项甲")), !trueFalse);
    answer(false);
    EXPECT_EQ(exam->index(), 2);
    key(Qt::Key_Left);
    EXPECT_EQ(exam->index(), 1);
    EXPECT_FALSE(shown("lblMsg"));
    EXPECT_TRUE(shown("lblAnswerCaption"));
    EXPECT_TRUE(shown("lblAnswer"));
    EXPECT_EQ(text("lblAnswerCaption"), QStringLiteral("正确答案："));
    for (const char* b : trueFalse ? std::vector<const char*>{"btnRight", "btnWrong"}
                                   : std::vector<const char*>{"btnA", "btnB", "btnC", "btnD"}) {
        EXPECT_TRUE(shown(b)) << b;
        EXPECT_FALSE(get<QPushButton>(b)->isEnabled()) << b;
    }
    // The keys still record: a right answer now turns the cell green.
    answer(true);
    EXPECT_TRUE(entry(1).contains(QStringLiteral("【1】")));
    // Previous stays at 1; next wraps from the last question to the first.
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(exam->index(), 1);
    key(Qt::Key_Left);
    for (int i = 0; i < 99; ++i)
        key(Qt::Key_Right);
    EXPECT_EQ(exam->index(), 100);
    key(Qt::Key_Right);
    EXPECT_EQ(exam->index(), 1);
}

TEST_F(ExamWindow, TheClockHandsThePaperInOnceAtZero)
{
    start(1, subjectOne());
    auto* timer = exam->findChild<QTimer*>("tmTimeout");
    for (int tick = 0; tick < 45 * 60 - 1; ++tick)
        exam->tmTimeoutTimer();
    EXPECT_EQ(text("lblTimeout"), QStringLiteral("00:01"));
    EXPECT_EQ(scores()->rowCount(), 0);
    EXPECT_TRUE(timer->isActive());

    // The last second runs out while the hand-in question is open: it closes, and its "确认提交" later
    // records nothing more.
    handIn([&](TfrmSubmit& s) {
        exam->tmTimeoutTimer();
        EXPECT_FALSE(s.isVisible());
        s.btnSubmitClick();
    });
    EXPECT_EQ(text("lblTimeout"), QStringLiteral("00:00"));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(scores()->rowCount(), 1);
    EXPECT_EQ(scoreRow(), QStringLiteral("1/0/0/100/0.00%"));
    ASSERT_FALSE(boxes.boxes.isEmpty());
    EXPECT_EQ(boxes.boxes.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("考试时间结束，已自动交卷"));
    exam->SubmitPaper();
    EXPECT_EQ(scores()->rowCount(), 1);
}

TEST_F(ExamWindow, GoingOnRecordsNothingAndKeepsTheClock)
{
    start(1, subjectOne());
    exam->tmTimeoutTimer();
    handIn([](TfrmSubmit& s) { QTest::mouseClick(s.findChild<QPushButton*>("btnGOON"), Qt::LeftButton); });
    EXPECT_EQ(scores()->rowCount(), 0);
    EXPECT_TRUE(exam->findChild<QTimer*>("tmTimeout")->isActive());
    EXPECT_EQ(text("lblTimeout"), QStringLiteral("44:59"));
    EXPECT_EQ(get<QPushButton>("btnSubmit")->text(), QStringLiteral("交卷"));
    EXPECT_FALSE(shown("lblScore"));
}

TEST_F(ExamWindow, OneCardAndOneExamWindowAndEveryStartIsAFreshPaper)
{
    start(1, subjectOne());
    answer(true);
    exam->tmTimeoutTimer();
    handIn([](TfrmSubmit& s) { s.btnSubmitClick(); });
    ASSERT_TRUE(exam->submitted());

    // "确 定" again while the exam window is still on view; the card shows the hall anew on every showing.
    Settings().ExamRoom = QStringLiteral("A考场");
    Settings().ExamNO = QStringLiteral("第 3 考台");
    notice->close();
    main->MainMenuClick(QStringLiteral("全真模拟"));
    EXPECT_EQ(get("lblTitle", notice)->text(), QStringLiteral("A考场第 3 考台"));
    QTest::mouseClick(get<QPushButton>("btnStart", notice), Qt::LeftButton);
    EXPECT_EQ(main->findChildren<TfrmNotice*>().size(), 1);
    EXPECT_EQ(main->findChildren<TfrmExam*>().size(), 1);
    EXPECT_EQ(notice->examWindow(), exam);
    EXPECT_FALSE(exam->submitted());
    EXPECT_FALSE(shown("lblScore"));
    EXPECT_FALSE(exam->scoreWindow()->isVisible());
    EXPECT_EQ(text("lblTimeout"), QStringLiteral("45:00"));
    EXPECT_TRUE(exam->findChild<QTimer*>("tmTimeout")->isActive());
    EXPECT_EQ(get<QPushButton>("btnSubmit")->text(), QStringLiteral("交卷"));
    EXPECT_EQ(get<QGroupBox>("grpExamRoom")->title(), QStringLiteral("A考场"));
    EXPECT_EQ(text("lblExamNO"), QStringLiteral("第 3 考台"));
    EXPECT_EQ(entry(1).mid(entry(1).indexOf('[')), QStringLiteral("[]【-1】《tb_km1_chapter1》"));

    // The new paper is handed in as a paper of its own.
    handIn([](TfrmSubmit& s) { s.btnSubmitClick(); });
    EXPECT_EQ(scores()->rowCount(), 2);

    // Closing stops the clock and the voice.
    const int silenced = voice.silenced;
    exam->close();
    EXPECT_FALSE(exam->findChild<QTimer*>("tmTimeout")->isActive());
    EXPECT_GT(voice.silenced, silenced);
}

TEST_F(ExamWindow, TheCardClosesOnEscapeOrAClickOnItsEmptyArea)
{
    start(1, subjectOne());
    exam->close();
    EXPECT_EQ(get("lblTitle", notice)->text(), QStringLiteral("青禾考场第 1 考台"));
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("驾驶理论考试系统"));
    ASSERT_TRUE(notice->isVisible());
    QTest::mouseClick(get("lblRealName", notice), Qt::LeftButton);
    EXPECT_TRUE(notice->isVisible()); // a text of the card is not empty area
    QTest::mouseClick(get<QWidget>("img1", notice), Qt::LeftButton, {}, QPoint(60, 560));
    EXPECT_FALSE(notice->isVisible());
    main->MainMenuClick(QStringLiteral("全真模拟"));
    ASSERT_TRUE(notice->isVisible());
    QTest::keyClick(notice, Qt::Key_Escape);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(ExamWindow, TheGridKeepsTheSelectedQuestionInView)
{
    start(1, subjectOne());
    // A long paper: 15 rows, more than the grid shows at once.
    exam->setStringGridContent(" select id, TableName from vb_km1_1xiaoche order by id ");
    ASSERT_EQ(exam->testCount(), 200);
    auto* grid = get<TStringGrid>("sgShow");
    for (int k = 1; k < 190; ++k)
        key(Qt::Key_Right);
    ASSERT_EQ(exam->index(), 190);
    const QRect cell = grid->visualRect(grid->currentIndex());
    EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << cell.y();
}

TEST_F(ExamWindow, QuestionsAreReadAloudAndPicturesOpenFullSize)
{
    QDir().mkpath(folder.dataPath("Pic1"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(folder.dataPath("Pic1/km1_sign.jpg"), "JPEG"));
    start(1, TempAppFolder::FixtureQuestions());
    ASSERT_GT(exam->testCount(), 0);
    EXPECT_EQ(voice.spoken.last(), text("lblQuestion"));
    bool opened = false;
    for (int k = 1; k <= exam->testCount() && !opened; ++k, key(Qt::Key_Right)) {
        if (!shown("imgTest"))
            continue;
        QTest::mouseClick(get("imgTest"), Qt::LeftButton);
        auto* big = exam->findChild<TfrmBigPic*>();
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(big->isVisible());
        opened = true;
    }
    EXPECT_TRUE(opened);
}

TEST_F(ExamWindow, EveryControlHasAnAccessibleName)
{
    start(1, subjectOne());
    handIn([](TfrmSubmit& s) { s.btnSubmitClick(); });
    for (QWidget* window : {static_cast<QWidget*>(notice), static_cast<QWidget*>(exam),
                            static_cast<QWidget*>(exam->submitWindow()), static_cast<QWidget*>(exam->scoreWindow())}) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Our controls carry their names; the views' own corner buttons are not controls of ours.
            if (w->objectName().isEmpty())
                continue;
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QTableView*>(w) &&
                !qobject_cast<QGroupBox*>(w))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << window->objectName().toStdString() << "/" << w->metaObject()->className() << " "
                << w->objectName().toStdString() << " in " << w->parent()->objectName().toStdString();
        }
    }
}

TEST_F(ExamWindow, AnAnswerChangedAtOnceIsRecordedAgain)
{
    start(3, TempAppFolder::GeneratedQuestions("tb_km1_chapter1", 200), false);
    while (exam->index() < 100 && get<QPushButton>("btnA")->isHidden())
        key(Qt::Key_Right);
    ASSERT_TRUE(shown("btnA"));
    const int k = exam->index();
    answer(false);
    EXPECT_TRUE(entry(k).contains(QStringLiteral("【0】")));
    // AutoNext off: the question stays, its buttons still usable, so the candidate can change the answer.
    EXPECT_EQ(exam->index(), k);
    EXPECT_TRUE(get<QPushButton>("btnA")->isEnabled());
    QTest::mouseClick(get<QPushButton>(QStringLiteral("btn%1").arg(text("lblAnswer")).toLatin1().constData()),
                      Qt::LeftButton);
    EXPECT_EQ(entry(k).mid(entry(k).indexOf('[')), QStringLiteral("[B]【1】《tb_km1_chapter1》")); // bank 3: state 1
    EXPECT_EQ(EntryColour(entry(k)), QColor(0, 128, 0));
    const QString id = ParseEntry(entry(k)).id;
    auto row = QueryTable("select isWrong, WrongTimes, isDid from tb_km1_chapter1 where id = " + id, kDatabaseFile);
    EXPECT_EQ(row->fieldAsString("isWrong") + row->fieldAsString("WrongTimes") + row->fieldAsString("isDid"),
              QStringLiteral("111"));
}

TEST_F(ExamWindow, MissingOrBrokenPicturesHideTheBoxAndTheQuestionsStillAnswer)
{
    // The fixture's pictures: km1_sign.jpg and the animated km1_light.gif, first absent, then not pictures.
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken" : "missing");
        QDir().mkpath(folder.dataPath("Pic1"));
        for (const char* name : {"Pic1/km1_sign.jpg", "Pic1/km1_light.gif"}) {
            QFile::remove(folder.dataPath(name));
            if (broken) {
                QFile f(folder.dataPath(name));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(name).endsWith(".gif") ? QByteArray("not a picture at all")
                                                          : QByteArray("\xff\xd8\xff\xe0 cut short", 14));
            }
        }
        start(1, TempAppFolder::FixtureQuestions());
        ASSERT_GT(exam->testCount(), 0);
        for (int k = 1; k <= exam->testCount(); ++k) {
            EXPECT_FALSE(shown("imgTest")) << k;
            QTest::mouseClick(get("imgTest"), Qt::LeftButton); // nothing to open
            answer(true);
            if (k < exam->testCount() && exam->index() == k)
                key(Qt::Key_Right);
        }
        const auto* big = exam->findChild<TfrmBigPic*>();
        EXPECT_TRUE(!big || !big->isVisible());
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
        main.reset();
    }
}
