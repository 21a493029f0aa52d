#include "AnswerFeedback.h"
#include "Chrome.h"
#include "Dialogs.h"
#include "EspeakVoice.h"
#include "QuestionList.h"
#include "IniHelper.h"
#include "PracticeDialogs.h"
#include "Settings.h"
#include "SpeechFakes.h"
#include "SpeechVoice.h"
#include "TfrmBase.h"
#include "TfrmBigPic.h"
#include "TestSupport.h"
#include "TfrmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QRegularExpression>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Chrome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.buildFixtureBank();
        previousUrl = SetUrlHandler([this](const QUrl& url) {
            urls << url;
            return true;
        });
    }
    void TearDown() override
    {
        window.reset();
        SetUrlHandler(previousUrl);
        ApplySkin(0);
    }
    void start(const QStringList& settings = {})
    {
        folder.writeSettings(settings);
        window = std::make_unique<TfrmMain>();
        window->setVoice(&voice);
        window->setSoundPlayer(&sound);
        window->show();
    }
    template <typename T = QPushButton> T* get(const char* name)
    {
        T* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction* action(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
    QString setting(const char* key) { return ReadIniString("Main", QLatin1String(key), "(none)"); }

    TempAppFolder folder;
    BoxRecorder boxes;
    FakeVoice voice;
    RecordingSound sound;
    QList<QUrl> urls;
    UrlHandler previousUrl;
    std::unique_ptr<TfrmMain> window;
};

} // namespace

TEST_F(Chrome, ReadingSpeaksTheShownQuestionAndPurgesOnEveryMove)
{
    start({"Volume=70", "Rate=-3", "Voice=普通话"});
    EXPECT_EQ(voice.optionalAsked, QStringLiteral("name=普通话"));
    EXPECT_EQ(voice.chosen, "cmn-latn-pinyin");
    EXPECT_EQ(voice.volume, 70);
    EXPECT_EQ(voice.rate, -3);
    EXPECT_TRUE(voice.spoken.isEmpty()); // reading is off at start

    get("btnReadTest")->click();
    EXPECT_EQ(get("btnReadTest")->text(), QStringLiteral("关闭朗读试题"));
    ASSERT_EQ(voice.spoken.size(), 1);
    EXPECT_EQ(voice.spoken.last(), get<QLabel>("lblQuestion")->text());
    const int purges = voice.purges;
    get("btnNext")->click();
    EXPECT_EQ(voice.purges, purges + 1);
    EXPECT_TRUE(voice.spoken.last().startsWith(QStringLiteral("2、")));

    // A click on the question text switches reading off and silences the voice.
    QTest::mouseClick(get<QLabel>("lblQuestion"), Qt::LeftButton);
    EXPECT_EQ(get("btnReadTest")->text(), QStringLiteral("开始朗读试题"));
    EXPECT_EQ(voice.purges, purges + 2);
    get("btnNext")->click();
    EXPECT_FALSE(voice.spoken.last().startsWith(QStringLiteral("3、")));

    get("btnReadAnalysis")->click(); // reads the analysis whatever the switch says
    EXPECT_TRUE(voice.spoken.last().startsWith(QStringLiteral("【试题分析】")));
}

TEST_F(Chrome, ListenModeMovesOnlyWhenTheVoiceIsDoneAndReadingIsOn)
{
    start();
    get("btnListenTest")->click();
    EXPECT_EQ(get("btnListenTest")->text(), QStringLiteral("关闭听题模式"));
    EXPECT_TRUE(window->findChild<QTimer*>("tmrListenTest")->isActive());
    window->tmrListenTestTimer(); // reading off: the timer runs but nothing moves
    EXPECT_EQ(window->index(), 1);

    get("btnReadTest")->click();
    EXPECT_EQ(voice.spoken.last(), get<QLabel>("lblQuestion")->text() + QStringLiteral("、正确答案：对"));
    window->tmrListenTestTimer(); // still speaking
    EXPECT_EQ(window->index(), 1);
    for (int expected : {2, 3, 4, 5, 6, 7, 1}) {
        voice.done = true;
        window->tmrListenTestTimer();
        EXPECT_EQ(window->index(), expected);
        EXPECT_TRUE(voice.spoken.last().contains(QStringLiteral("、正确答案：")));
    }
    get("btnListenTest")->click();
    EXPECT_FALSE(window->findChild<QTimer*>("tmrListenTest")->isActive());
}

TEST_F(Chrome, AnswerSoundsFollowTheSoundSet)
{
    struct Case
    {
        const char* set;
        const char* right;
        const char* wrong;
    };
    const Case cases[] = {{"0", "Child_Right", "Child_Wrong"},
                          {"2", "Yueyu_Right", "Yueyu_Wrong"},
                          {"3", "English_Right", "English_Wrong"},
                          {"7", "", ""}};
    for (const Case& c : cases) {
        sound.clips.clear();
        start({QStringLiteral("Sound=") + c.set, "AutoNext=0"});
        get("btnWrong")->click(); // question 1 is 对
        get("btnRight")->click();
        EXPECT_EQ(sound.clips, (QStringList{QLatin1String(c.wrong), QLatin1String(c.right)})) << c.set;
    }
}

TEST_F(Chrome, FailingVoiceSwitchesReadingOffForGood)
{
    start();
    voice.fail = true;
    bool told = false;
    window->onReadingSwitchedOff = [&] { told = true; };
    get("btnReadTest")->click();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("1.您还没有安装语音库，暂时关闭朗读试题功能！\r\r2.安装语音库后，可在【软件设置 -> "
                             "语音设置】里重新开启功能！\r\r3.开启功能后，必须选择新安装的语音库才能正常使用哦！"));
    EXPECT_TRUE(told);
    EXPECT_FALSE(Settings().IsOpenRead);
    EXPECT_EQ(setting("IsOpenRead"), "0");
    // From now on a click on the question only says why nothing is read.
    get("btnReadTest")->click();
    get("btnReadTest")->click();
    EXPECT_EQ(get<QLabel>("lblQuestion")->toolTip(), QStringLiteral("未开启语音功能"));
    EXPECT_EQ(boxes.boxes.size(), 1); // told once
}

TEST_F(Chrome, NoChineseVoiceAtStartSwitchesReadingOffAndStartUpGoesOn)
{
    voice.voices.clear(); // the engine works, it only has no Mandarin voice
    QFile::remove(DesktopShortcutPath());
    start();
    EXPECT_FALSE(Settings().IsOpenRead);
    EXPECT_EQ(setting("IsOpenRead"), "0");
    ASSERT_EQ(boxes.boxes.size(), 1); // said once
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("1.您还没有安装语音库")));
    EXPECT_TRUE(QFile::exists(DesktopShortcutPath()));
    window = std::make_unique<TfrmMain>(); // switched off and saved: the next start says nothing
    window->setVoice(&voice);
    window->show();
    EXPECT_EQ(boxes.boxes.size(), 1);
}

TEST_F(Chrome, DesktopLauncherDescribesTheProgram)
{
    start();
    const QString path = DesktopShortcutPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/青禾驾考 V2018.desktop")));
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("HOME"))); // the tests' own home, never the real one
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nComment=驾驶员理论考试系统语音版\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() + "\"\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("\nPath=") + folder.path() + "\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + folder.path() + "qinghe.png\n"));
}

TEST_F(Chrome, EveryMenuItemIsDispatchedByItsCaption)
{
    start();
    QStringList opened;
    const QStringList windows = {"题库选择", "章节练习", "专项练习", "错题练习", "未做习题", "全真模拟",
                                 "成绩统计", "搜索试题", "修改试题", "增加试题", "导入试题", "语音设置",
                                 "答题习惯", "软件信息", "快捷键"};
    for (const QString& caption : windows)
        window->RegisterOpener(caption, [&opened, caption] { opened << caption; });
    std::optional<TFontChoice> noFont;
    const FontDialogHandler previousFont = SetFontDialogHandler([&](const TFontChoice&) {
        opened << QStringLiteral("试题字体");
        return noFont;
    });

    const char* const mainItems[] = {"mniChangeCar", "mniOrderPractise", "mniRandomPractise", "mniChapterPractise",
                                     "mniSpecialPractise", "mniWrongPractise", "mniUndoPractise", "mniTest",
                                     "mniScore", "mniSearchTest", "mniModifyTest", "mniTestUpgrade", "mniTestImport",
                                     "mniN1", "mniN5", "mniN2", "mniN4", "mniN3", "mniHomePage",
                                     "mniContactWangWang", "mniContactQQ", "mniHelp", "Q1"};
    for (const char* name : mainItems) {
        QAction* a = action(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    EXPECT_EQ(opened.size(), windows.size() + 1);
    for (const QString& caption : windows + QStringList{"试题字体"})
        EXPECT_TRUE(opened.contains(caption)) << caption.toStdString();
    ASSERT_EQ(urls.size(), 5);
    EXPECT_EQ(urls[0], QUrl("https://qinghe.example.com/"));
    EXPECT_EQ(urls[2], QUrl("https://qinghe.example.com/service/qq"));
    EXPECT_TRUE(urls[3].isLocalFile()); // the help page ships with the program
    EXPECT_TRUE(QFile(urls[3].toLocalFile()).size() > 1000);
    EXPECT_TRUE(boxes.boxes.isEmpty());

    // The context menu reaches the same commands; a window not built yet says so.
    opened.clear();
    window->findChild<QMenu*>("pmMenu")->findChild<QAction*>("mniN6")->trigger();
    EXPECT_EQ(opened, QStringList{"题库选择"});
    window->findChild<QMenu*>("pmMenu")->findChild<QAction*>("mniN7")->trigger();
    EXPECT_TRUE(get<QLabel>("lblCarTitle")->text().endsWith(QStringLiteral("［顺序练习］")));
    TfrmMain bare;
    bare.MainMenuClick(QStringLiteral("全真模拟"));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("全真模拟")));
    SetFontDialogHandler(previousFont);
}

TEST_F(Chrome, MenuOrderAndTheAuthoringItems)
{
    start({"Author=REDA"});
    QStringList top;
    for (QAction* a : window->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"绿色界面", "题库选择", "顺序练习", "随机练习", "章节练习", "专项练习", "错题练习",
                                "未做习题", "全真模拟", "成绩统计", "试题管理", "软件设置", "官方网站", "联系客服",
                                "使用帮助", "QQ群"}));
    EXPECT_TRUE(action("mniTestUpgrade")->isVisible());
    start({"Author=someone"});
    EXPECT_FALSE(action("mniTestUpgrade")->isVisible());
    EXPECT_FALSE(action("mniTestImport")->isVisible());
    EXPECT_TRUE(action("mniSearchTest")->isVisible());
}

TEST_F(Chrome, SkinsCycleAndStrayIndexesMeanNoSkin)
{
    start();
    EXPECT_EQ(window->skinIndex(), 1);
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    const std::pair<int, const char*> cycle[] = {{2, "木质界面"}, {3, "蓝色界面"}, {4, "牛仔界面"},
                                                 {5, "黑色界面"}, {0, "默认界面"}, {1, "绿色界面"}};
    for (const auto& [index, caption] : cycle) {
        action("mniSkin")->trigger();
        EXPECT_EQ(window->skinIndex(), index);
        EXPECT_EQ(action("mniSkin")->text(), QString::fromUtf8(caption));
        EXPECT_EQ(setting("SkinIndex"), QString::number(index));
        EXPECT_EQ(qApp->styleSheet().isEmpty(), index == 0);
    }
    for (const char* stray : {"-1", "9"}) {
        start({QStringLiteral("SkinIndex=") + stray});
        EXPECT_EQ(window->skinIndex(), 0) << stray;
        EXPECT_EQ(action("mniSkin")->text(), QStringLiteral("默认界面"));
    }
}

TEST_F(Chrome, QuestionFontKeepsOnlyTheFirstStyleAcrossARestart)
{
    start();
    QFont chosen(QStringLiteral("Noto Sans CJK SC"));
    chosen.setPointSize(22);
    chosen.setBold(true);
    chosen.setItalic(true);
    const FontDialogHandler previous = SetFontDialogHandler([&](const TFontChoice& initial) {
        // The font really drawn, not the stored name that stands for it.
        EXPECT_EQ(initial.font.family(), QFontInfo(QFont(QStringLiteral("宋体"))).family());
        EXPECT_TRUE(QFontDatabase::hasFamily(initial.font.family()));
        EXPECT_EQ(initial.font.pointSize(), 18);
        EXPECT_EQ(initial.colour, QColor(0, 0, 255));
        return std::optional<TFontChoice>(TFontChoice{chosen, QColor(0x12, 0x34, 0x56)});
    });
    action("mniN5")->trigger();
    SetFontDialogHandler(previous);
    QLabel* question = get<QLabel>("lblQuestion");
    EXPECT_TRUE(question->font().bold());
    EXPECT_TRUE(question->font().italic());
    EXPECT_EQ(setting("QuestionStyle"), "fsBold");
    EXPECT_EQ(setting("QuestionSize"), "22");
    EXPECT_EQ(setting("QuestionColor"), QString::number(0x563412)); // stored as blue, green, red
    EXPECT_EQ(setting("QuestionName"), QStringLiteral("Noto Sans CJK SC"));

    window.reset();
    window = std::make_unique<TfrmMain>();
    window->show();
    question = get<QLabel>("lblQuestion");
    EXPECT_TRUE(question->font().bold());
    EXPECT_FALSE(question->font().italic());
    EXPECT_EQ(question->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));

    // The size buttons step from the size on screen and stay within 8 to 96.
    Settings().QuestionSize = 9;
    get("btnFontSizeReduce")->click();
    get("btnFontSizeReduce")->click();
    EXPECT_EQ(setting("QuestionSize"), "8");
    get("btnFontSizeAdd")->click();
    get("btnFontSizeAdd")->click();
    EXPECT_EQ(setting("QuestionSize"), "10");
    EXPECT_EQ(question->font().pointSize(), 10);
}

TEST_F(Chrome, FontDialogAcceptedUnchangedWritesNothing)
{
    start({"QuestionSize=500", "QuestionColor=-1"});
    TFontChoice offered;
    const FontDialogHandler previous = SetFontDialogHandler([&](const TFontChoice& initial) {
        offered = initial;
        return std::optional<TFontChoice>(initial);
    });
    action("mniN5")->trigger();
    SetFontDialogHandler(previous);
    EXPECT_EQ(offered.font.pointSize(), 96);
    EXPECT_EQ(offered.colour, QColor(Qt::blue));
    for (const char* key : {"QuestionName", "QuestionStyle"})
        EXPECT_EQ(setting(key), "(none)") << key;
    EXPECT_EQ(setting("QuestionSize"), "500");
    EXPECT_EQ(setting("QuestionColor"), "-1");
}

TEST_F(Chrome, OddQuestionSizesAndColoursStayReadable)
{
    struct Case
    {
        const char* size;
        const char* colour;
        int shownSize;
        QColor shownColour;
    };
    const Case cases[] = {
        {"0", "-1", 8, QColor(Qt::blue)},                  // white on the light question area
        {"500", "16777215", 96, QColor(Qt::blue)},         // white, stored as 0x00FFFFFF
        {"2147483647", "65535", 96, QColor(Qt::blue)},     // yellow
        {"20", "5649426", 20, QColor(0x12, 0x34, 0x56)},   // a dark blue-grey is kept
    };
    for (const Case& c : cases) {
        start({QStringLiteral("QuestionSize=") + c.size, QStringLiteral("QuestionColor=") + c.colour});
        auto* question = get<QLabel>("lblQuestion");
        EXPECT_EQ(question->font().pointSize(), c.shownSize) << c.size;
        EXPECT_EQ(question->palette().color(QPalette::WindowText), c.shownColour) << c.colour;
        EXPECT_GE(ContrastRatio(question->palette().color(QPalette::WindowText), QuestionBackground(1)), 4.5);
        EXPECT_EQ(setting("QuestionSize"), c.size); // the stored value stays as it was
        EXPECT_EQ(setting("QuestionColor"), c.colour);
    }
    start({"QuestionSize=2147483647"});
    get("btnFontSizeAdd")->click(); // no overflow: the size stays at the top of the range
    EXPECT_EQ(get<QLabel>("lblQuestion")->font().pointSize(), 96);
    EXPECT_EQ(setting("QuestionSize"), "96");
}

TEST_F(Chrome, DialogsKeepTheirFontUnderEverySkin)
{
    // Made under a skin, and kept while the skins change: the dialog's text stays at the dialog's size.
    start({"SkinIndex=2"});
    RegisterPracticeDialogs(*window);
    for (int round = 0; round < 6; ++round) {
        for (const char* caption : {"错题练习", "题库选择"})
            window->MainMenuClick(QString::fromUtf8(caption));
        for (auto* dialog : {static_cast<QWidget*>(window->findChild<TfrmWrong*>()),
                             static_cast<QWidget*>(window->findChild<TfrmCar*>())}) {
            ASSERT_NE(dialog, nullptr);
            const int pixels = dialog->font().pixelSize();
            EXPECT_GT(pixels, 0);
            for (auto* w : dialog->findChildren<QAbstractButton*>())
                EXPECT_EQ(w->font().pixelSize(), pixels)
                    << dialog->objectName().toStdString() << " " << w->text().toStdString() << " skin " << window->skinIndex();
            dialog->hide();
        }
        action("mniSkin")->trigger();
    }
}

TEST_F(Chrome, SkinChangeKeepsTheLearnersFontAndColour)
{
    start({"QuestionName=Noto Sans CJK SC", "QuestionSize=26", "QuestionColor=5649426", "QuestionStyle=fsItalic"});
    auto* question = get<QLabel>("lblQuestion");
    for (int i = 0; i < 6; ++i) {
        action("mniSkin")->trigger();
        EXPECT_EQ(question->font().family(), QStringLiteral("Noto Sans CJK SC")) << window->skinIndex();
        EXPECT_EQ(question->font().pointSize(), 26) << window->skinIndex();
        EXPECT_TRUE(question->font().italic()) << window->skinIndex();
        // What is painted: the label's own colour wins over every skin's colour for labels.
        question->ensurePolished();
        QImage image(question->size(), QImage::Format_RGB32);
        question->render(&image);
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x)
                found = QColor(image.pixel(x, y)) == QColor(0x12, 0x34, 0x56);
        EXPECT_TRUE(found) << window->skinIndex();
    }
}

TEST_F(Chrome, OnlyALeftClickOnTheQuestionTogglesReading)
{
    start({"IsOpenRead=1"});
    auto* question = get<QLabel>("lblQuestion");
    QTest::mouseClick(question, Qt::RightButton);
    QTest::mouseClick(question, Qt::MiddleButton);
    EXPECT_EQ(get("btnReadTest")->text(), QStringLiteral("开始朗读试题"));
    EXPECT_TRUE(voice.spoken.isEmpty());
    QTest::mouseClick(question, Qt::LeftButton);
    EXPECT_EQ(get("btnReadTest")->text(), QStringLiteral("关闭朗读试题"));
}

TEST_F(Chrome, ListenModeSpeaksTheShownQuestionsOwnAnswer)
{
    start({"IsOpenRead=1"});
    get("btnReadTest")->click();
    get("btnListenTest")->click();
    voice.done = true;
    window->tmrListenTestTimer(); // question 2: single choice, answer B
    ASSERT_FALSE(voice.spoken.isEmpty());
    EXPECT_TRUE(voice.spoken.last().startsWith(QStringLiteral("2、")));
    EXPECT_TRUE(voice.spoken.last().endsWith(QStringLiteral("、正确答案：B"))) << voice.spoken.last().toStdString();
    voice.done = true;
    window->tmrListenTestTimer(); // question 3: 错
    EXPECT_TRUE(voice.spoken.last().endsWith(QStringLiteral("、正确答案：错")));
}

TEST(Skins, TextReadsAtAContrastOfAtLeastFourAndAHalfInEverySkin)
{
    // Pairs of (selector, property) for the text and for what it is drawn on.
    struct Pair
    {
        const char* what;
        const char* fg;
        const char* fgProperty;
        const char* bg;
    };
    const Pair pairs[] = {
        {"menu bar", "QMenuBar", "color", "QMenuBar"},
        {"menu bar, highlighted", "QMenuBar::item:selected", "color", "QMenuBar::item:selected"},
        {"menu", "QMenu", "color", "QMenu"},
        {"menu, highlighted", "QMenu::item:selected", "color", "QMenu::item:selected"},
        {"list cells", "QTableView#sgShow", "color", "QTableView#sgShow"},
        {"list, selected cell", "QTableView#sgShow", "selection-color", "QTableView#sgShow/selection"},
        {"other lists", "QAbstractItemView", "color", "QAbstractItemView"},
        {"other lists, selected", "QAbstractItemView", "selection-color", "QAbstractItemView/selection"},
        {"list headers", "QHeaderView::section", "color", "QHeaderView::section"},
        {"button", "QPushButton", "color", "QPushButton"},
        {"button, hovered", "QPushButton", "color", "QPushButton:hover"},
        {"button, pressed", "QPushButton", "color", "QPushButton:pressed"},
        {"answer button", "QPushButton[answer=\"true\"]", "color", "QPushButton"},
        {"answer button, hovered", "QPushButton[answer=\"true\"]", "color", "QPushButton:hover"},
        {"answer button, pressed", "QPushButton[answer=\"true\"]", "color", "QPushButton:pressed"},
        {"labels", "QLabel", "color", "QMainWindow"},
        {"labels in dialogs", "QLabel", "color", "QDialog"},
        {"check boxes", "QCheckBox", "color", "QDialog"},
        {"labels in the answer area", "QLabel", "color", "QGroupBox#gbAnswerArea"},
        {"title", "QLabel#lblCarTitle", "color", "QMainWindow"},
        {"answer area caption", "QGroupBox#gbAnswerArea::title", "color", "QMainWindow"},
        {"answer area caption on the box", "QGroupBox#gbAnswerArea::title", "color", "QGroupBox#gbAnswerArea"},
        {"analysis", "QPlainTextEdit#memAnalysis", "color", "QPlainTextEdit#memAnalysis"},
        {"hint", "QToolTip", "color", "QToolTip"},
        {"labels on tab pages", "QLabel", "color", "QTabWidget::pane"},
    };
    const char* const files[] = {"green", "wood", "blue", "denim", "black"};
    for (int skin = 1; skin <= 5; ++skin) {
        QFile file(QStringLiteral(":/skins/%1.qss").arg(QLatin1String(files[skin - 1])));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // selector -> property -> value, later rules overriding earlier ones as in the style sheet.
        QMap<QString, QMap<QString, QString>> rules;
        QString sheet = QString::fromUtf8(file.readAll());
        sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
        for (const QString& rule : sheet.split(QLatin1Char('}'), Qt::SkipEmptyParts)) {
            const QStringList parts = rule.split(QLatin1Char('{'));
            if (parts.size() != 2)
                continue;
            for (const QString& selector : parts[0].split(QLatin1Char(',')))
                for (const QString& declaration : parts[1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    const int colon = declaration.indexOf(QLatin1Char(':'));
                    if (colon > 0)
                        rules[selector.trimmed()][declaration.left(colon).trimmed()] = declaration.mid(colon + 1).trimmed();
                }
        }
        auto colour = [&](const QString& selector, const QString& property) {
            const QString value = rules.value(selector).value(property);
            EXPECT_TRUE(QColor::isValidColorName(value)) << files[skin - 1] << ": " << selector.toStdString() << " "
                                                         << property.toStdString() << " = " << value.toStdString();
            return QColor::fromString(value);
        };
        for (const Pair& p : pairs) {
            const QString bg = QString::fromUtf8(p.bg);
            const QColor back = bg.endsWith(QLatin1String("/selection"))
                                    ? colour(bg.section(QLatin1Char('/'), 0, 0), QStringLiteral("selection-background-color"))
                                    : colour(bg, QStringLiteral("background"));
            const QColor text = colour(QString::fromUtf8(p.fg), QString::fromUtf8(p.fgProperty));
            EXPECT_GE(ContrastRatio(text, back), 4.5) << files[skin - 1] << ": " << p.what;
        }
        // The question area's colour that the learner's colour is checked against is the skin's own.
        EXPECT_EQ(colour(QStringLiteral("QWidget#questionArea"), QStringLiteral("background")), QuestionBackground(skin))
            << files[skin - 1];
    }
    // Answered cells: the number and answer on the red and the green fill.
    for (const QColor& fill : {QColor(255, 0, 0), QColor(0, 128, 0)})
        EXPECT_GE(ContrastRatio(CellTextColour(fill), fill), 4.5) << fill.name().toStdString();
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
}

TEST_F(Chrome, NothingOverlapsAtTheSmallestWindow)
{
    start();
    window->resize(640, 480);
    EXPECT_GE(window->width(), window->minimumWidth());
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    auto* area = window->findChild<QWidget*>("gbAnswerArea");
    QList<QRect> marks;
    for (const char* name : {"lbl1", "lbl2", "lblUserAnswer", "lblAnswer", "imgRight", "imgWrong"})
        marks << window->findChild<QWidget*>(QLatin1String(name))->geometry();
    for (const char* name : {"btnFontSizeReduce", "btnShowAnswer", "btnA", "btnRight", "btnPre", "btnNext",
                             "btnSetWrong", "btnListenTest", "btnD", "btnWrong"}) {
        auto* b = get(name);
        const QRect r(b->mapTo(area, QPoint(0, 0)), b->size());
        EXPECT_TRUE(area->rect().contains(r)) << name;
        for (const QRect& m : marks)
            EXPECT_FALSE(r.intersects(m)) << name;
    }
}

TEST(QtTexts, StandardButtonsSpeakChinese)
{
    ASSERT_TRUE(LoadQtChineseTranslations());
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_TRUE(box.button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("取消")));
}

TEST(PictureBox, ZonesAreTenPixelBands)
{
    struct Case
    {
        int x, y, zone;
    };
    // A box of 200 x 100.
    const Case cases[] = {{0, 0, 4},   {10, 10, 4},  {11, 5, 3},  {190, 0, 5},  {200, 10, 5}, {5, 50, 1},
                          {100, 50, 0}, {189, 89, 0}, {195, 50, 2}, {0, 95, 7},   {100, 90, 6}, {199, 99, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(TfrmMain::PictureZone(c.x, c.y, 200, 100), c.zone) << c.x << "," << c.y;
}

TEST(PictureBox, FullSizeWindowFitsTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget owner;
    TfrmBigPic big(&owner);
    QPixmap wide(screen.width() + 80, 100);
    wide.fill(Qt::blue);
    big.showPicture(wide, QString());
    EXPECT_EQ(big.width(), screen.width());
    EXPECT_EQ(big.x(), screen.left());
    EXPECT_EQ(big.windowTitle(), QStringLiteral("图片原图"));
    QTest::keyClick(&big, Qt::Key_Escape);
    EXPECT_FALSE(big.isVisible());
}

TEST(BaseDialog, EscapeHidesItAndItKeepsItsState)
{
    QWidget owner;
    TfrmBase dialog(&owner);
    dialog.setWindowTitle("x");
    dialog.showModeless();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(Espeak, SynthesisedSpeechIsAudibleAndOfPlausibleLength)
{
    int rate = 0;
    const QByteArray pcm = SynthesizePcm(QStringLiteral("正确"), QStringLiteral("cmn-latn-pinyin"), 100, 0, &rate);
    ASSERT_GT(rate, 8000);
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    const int count = int(pcm.size() / 2);
    const double seconds = double(count) / rate;
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 3.0);
    double energy = 0;
    for (int i = 0; i < count; ++i)
        energy += double(samples[i]) * samples[i];
    EXPECT_GT(std::sqrt(energy / qMax(1, count)), 300.0); // far above silence
    // The Mandarin pinyin voice comes first.
    TEspeakVoice voice;
    const QList<TVoiceInfo> voices = voice.GetVoices(QStringLiteral("Language = 804"), QString());
    ASSERT_FALSE(voices.isEmpty());
    EXPECT_EQ(voices.first().id, QStringLiteral("cmn-latn-pinyin"));
}

TEST(Espeak, StoppedSynthesisEndsAtItsNextChunk)
{
    const QString text = QStringLiteral("驾驶机动车在道路上行驶，遇到前方交通拥堵时，应当依次排队，不得穿插等候的车辆。").repeated(4);
    int rate = 0;
    const QByteArray full = SynthesizePcm(text, QStringLiteral("cmn-latn-pinyin"), 100, 0, &rate);
    ASSERT_GT(full.size(), 0);
    std::atomic<bool> stop{true}; // as a purge sets it while the sentence is being made
    const QByteArray cut = SynthesizePcm(text, QStringLiteral("cmn-latn-pinyin"), 100, 0, &rate, &stop);
    EXPECT_LT(cut.size(), full.size() / 10);
    // A purged voice is silent and done at once, and speaks again afterwards.
    TEspeakVoice voice;
    ASSERT_TRUE(voice.Speak(text, ISpeechVoice::SVSFlagsAsync));
    EXPECT_FALSE(voice.IsDone());
    ASSERT_TRUE(voice.Speak(QString(), ISpeechVoice::SVSFPurgeBeforeSpeak));
    EXPECT_TRUE(voice.IsDone());
    ASSERT_TRUE(voice.Speak(QStringLiteral("正确"), ISpeechVoice::SVSFlagsAsync));
    EXPECT_TRUE(voice.WaitUntilDone(20000));
}
