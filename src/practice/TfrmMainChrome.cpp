// The practice window's hub and furniture: menus, reading aloud and listen mode, settings load, skins, the
// question font, the movable picture, resizing, the working-set trim and the desktop launcher.

#include "TfrmMain.h"

#include "BaseHelper.h"
#include "Banks.h"
#include "Chrome.h"
#include "ClearMemoryHelper.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "DriverHelper.h"
#include "IniHelper.h"
#include "PracticeStatements.h"
#include "Settings.h"
#include "SpeechVoice.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TStringGrid.h"
#include "TfrmBigPic.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>

#include <cmath>

namespace {

const QString kReadOn = QStringLiteral("关闭朗读试题");
const QString kReadOff = QStringLiteral("开始朗读试题");
const QString kListenOn = QStringLiteral("关闭听题模式");
const QString kListenOff = QStringLiteral("开始听题模式");

void setButtonAlert(QPushButton* button, bool alert)
{
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, alert ? QColor(Qt::red) : QApplication::palette().color(QPalette::ButtonText));
    button->setPalette(p);
    button->setStyleSheet(alert ? QStringLiteral("color: red;") : QString());
}

} // namespace

// ---- menus --------------------------------------------------------------------------------------------------

void TfrmMain::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mmMenu"));
    auto item = [this](QWidget* owner, const char* name, const char* caption) {
        auto* action = new QAction(QString::fromUtf8(caption), owner);
        action->setObjectName(QLatin1String(name));
        ConnectGuarded(action, &QAction::triggered, this, [this, action] { MainMenuClick(action->text()); });
        owner->addAction(action);
        return action;
    };
    auto submenu = [bar](const char* name, const char* caption) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        return menu;
    };

    mniSkin = new QAction(SkinCaption(1), bar);
    mniSkin->setObjectName(QStringLiteral("mniSkin"));
    ConnectGuarded(mniSkin, &QAction::triggered, this, [this] { mniSkinClick(); });
    bar->addAction(mniSkin);
    item(bar, "mniChangeCar", "题库选择");
    item(bar, "mniOrderPractise", "顺序练习");
    item(bar, "mniRandomPractise", "随机练习");
    item(bar, "mniChapterPractise", "章节练习");
    item(bar, "mniSpecialPractise", "专项练习");
    item(bar, "mniWrongPractise", "错题练习");
    item(bar, "mniUndoPractise", "未做习题");
    item(bar, "mniTest", "全真模拟");
    item(bar, "mniScore", "成绩统计");
    QMenu* manager = submenu("mniTestManager", "试题管理");
    item(manager, "mniSearchTest", "搜索试题");
    item(manager, "mniModifyTest", "修改试题");
    mniTestUpgrade = item(manager, "mniTestUpgrade", "增加试题");
    mniTestImport = item(manager, "mniTestImport", "导入试题");
    QMenu* setting = submenu("mniSetting", "软件设置");
    item(setting, "mniN1", "语音设置");
    item(setting, "mniN5", "试题字体");
    item(setting, "mniN2", "答题习惯");
    item(setting, "mniN4", "软件信息");
    item(setting, "mniN3", "快捷键");
    item(bar, "mniHomePage", "官方网站");
    QMenu* contact = submenu("mniContact", "联系客服");
    item(contact, "mniContactWangWang", "联系【旺旺客服】");
    item(contact, "mniContactQQ", "联系【QQ  客服】");
    item(bar, "mniHelp", "使用帮助");
    item(bar, "Q1", "QQ群");

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    item(pmMenu, "mniN6", "题库选择");
    pmMenu->addSeparator();
    item(pmMenu, "mniN7", "顺序练习");
    item(pmMenu, "mniN8", "随机练习");
    item(pmMenu, "mniN10", "章节练习");
    item(pmMenu, "mniN11", "专项练习");
    item(pmMenu, "mniN12", "错题练习");
    item(pmMenu, "mniN9", "未做习题");
    pmMenu->addSeparator();
    item(pmMenu, "mniN13", "全真模拟");
    item(pmMenu, "mniN14", "成绩统计");
    pmMenu->addSeparator();
    item(pmMenu, "mniN19", "语音设置");
    item(pmMenu, "mniN20", "试题字体");
    item(pmMenu, "mniN21", "答题习惯");
    item(pmMenu, "mniN22", "软件信息");
    item(pmMenu, "mniN23", "快捷键");
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmMenu->popup(mapToGlobal(at)); });
}

void TfrmMain::StartPractice(const QStringList& statementLines, const QString& suffix)
{
    ShowCartTitle();
    setStringGridContent(SqlText(statementLines)); // a failure ends here: no suffix, the caller stays open
    lblCarTitle->setText(lblCarTitle->text() + suffix);
}

void TfrmMain::RegisterOpener(const QString& caption, std::function<void()> open)
{
    FOpeners[caption] = std::move(open);
}

void TfrmMain::MainMenuClick(const QString& caption)
{
    if (caption == QStringLiteral("顺序练习") || caption == QStringLiteral("随机练习")) {
        const bool ordered = caption == QStringLiteral("顺序练习");
        StartPractice(BankStatement(CurrentBank().practiceView, ordered), PracticeSuffix(QString(), ordered));
        return;
    }
    if (caption == QStringLiteral("试题字体")) {
        QuestionFontClick();
        return;
    }
    static const std::pair<const char*, const char*> links[] = {
        {"官方网站", "HomePageUrl"},
        {"联系【旺旺客服】", "WangWangUrl"},
        {"联系【QQ  客服】", "QQServiceUrl"},
        {"QQ群", "QQGroupUrl"},
    };
    for (const auto& [linkCaption, key] : links)
        if (caption == QString::fromUtf8(linkCaption)) {
            OpenUrl(QUrl(ReadSetting(QLatin1String(key)).toString()));
            return;
        }
    if (caption == QStringLiteral("使用帮助")) {
        const QString help = HelpPagePath();
        if (help.isEmpty())
            ShowError(QStringLiteral("无法打开使用帮助：临时文件夹不可写。"));
        else
            OpenUrl(QUrl::fromLocalFile(help));
        return;
    }
    const auto opener = FOpeners.find(caption);
    if (opener != FOpeners.end() && opener->second) {
        opener->second();
        return;
    }
    ShowTip(QStringLiteral("“%1”功能正在制作中，暂时还不能使用。").arg(caption));
}

// ---- reading aloud and listen mode --------------------------------------------------------------------------

void TfrmMain::ReadTest(const QString& text)
{
    const bool spoken = SpVoice && SpVoice->Speak(QString(), ISpeechVoice::SVSFPurgeBeforeSpeak) &&
                        SpVoice->Speak(text, ISpeechVoice::SVSFlagsAsync);
    if (!spoken)
        SwitchReadingOff();
}

void TfrmMain::SwitchReadingOff()
{
    // No usable voice: reading aloud goes off for good, as if the learner had switched it off.
    Settings().IsOpenRead = false;
    WriteIniBool(kMainSection, QStringLiteral("IsOpenRead"), false);
    if (onReadingSwitchedOff)
        onReadingSwitchedOff();
    ShowTip(QStringLiteral("1.您还没有安装语音库，暂时关闭朗读试题功能！\r\r"
                           "2.安装语音库后，可在【软件设置 -> 语音设置】里重新开启功能！\r\r"
                           "3.开启功能后，必须选择新安装的语音库才能正常使用哦！"));
}

void TfrmMain::StopReading()
{
    if (SpVoice)
        SpVoice->Speak(QString(), ISpeechVoice::SVSFPurgeBeforeSpeak);
}

void TfrmMain::speakShown()
{
    QString text = lblQuestion->text();
    if (btnListenTest->text() == kListenOn)
        text += QStringLiteral("、正确答案：") + lblAnswer->text();
    ReadTest(text);
}

void TfrmMain::btnReadTestClick()
{
    if (!Settings().IsOpenRead) {
        setQuestionHint(QStringLiteral("未开启语音功能"));
        return;
    }
    if (btnReadTest->text() == kReadOff) {
        setQuestionHint(QStringLiteral("单击：关闭朗读试题"));
        btnReadTest->setText(kReadOn);
        setButtonAlert(btnReadTest, true);
        speakShown();
    } else {
        setQuestionHint(QStringLiteral("单击：开始朗读试题"));
        btnReadTest->setText(kReadOff);
        setButtonAlert(btnReadTest, false);
        if (SpVoice)
            SpVoice->Speak(QString(), ISpeechVoice::SVSFPurgeBeforeSpeak);
    }
}

void TfrmMain::btnReadAnalysisClick()
{
    ReadTest(memAnalysis->toPlainText());
}

void TfrmMain::btnListenTestClick()
{
    const bool start = btnListenTest->text() == kListenOff;
    if (start)
        tmrListenTest->start();
    else
        tmrListenTest->stop();
    btnListenTest->setText(start ? kListenOn : kListenOff);
    setButtonAlert(btnListenTest, start);
}

void TfrmMain::tmrListenTestTimer()
{
    if (!SpVoice)
        return;
    SpVoice->WaitUntilDone(500);
    if (SpVoice->IsDone() && btnListenTest->text() == kListenOn && btnReadTest->text() == kReadOn)
        StepTest(true);
}

// ---- settings, voice and launcher ---------------------------------------------------------------------------

void TfrmMain::LoadSettings()
{
    FormResize(); // the analysis lies exactly over the list
    LoadSettingsCache();
    FSettingsLoaded = true;
    ApplyQuestionFont();
    SetupVoice();
}

void TfrmMain::SetupVoice()
{
    const TSettings& s = Settings();
    if (!s.IsOpenRead || !SpVoice)
        return;
    const QList<TVoiceInfo> voices =
        SpVoice->GetVoices(QStringLiteral("Language = 804"), QStringLiteral("name=") + s.Voice);
    if (voices.isEmpty()) {
        // Without a Chinese voice there is nothing to read with: say so, switch reading off, carry on starting.
        SwitchReadingOff();
        return;
    }
    SpVoice->SetVoice(voices.first());
    SpVoice->SetVolume(s.Volume);
    SpVoice->SetRate(s.Rate);
}

void TfrmMain::CreateDesktopShortcut()
{
    CreateDesktopShortcutFile(ShortcutProgram(), AppFolder(), ShortcutIcon());
}

// ---- skins and the question font ----------------------------------------------------------------------------

void TfrmMain::applySkin(int index)
{
    FSkinIndex = NormalizeSkin(index);
    mniSkin->setText(SkinCaption(FSkinIndex));
    // The list keeps the button face of the plain look; a skin brings its own colours for it.
    sgShow->setStyleSheet(FSkinIndex == 0 ? QStringLiteral("QTableView#sgShow { background: palette(button); }")
                                          : QString());
    ApplySkin(FSkinIndex);
    if (FSettingsLoaded)
        ApplyQuestionFont(); // a new style sheet resets the learner's font and colour on screen
}

void TfrmMain::mniSkinClick()
{
    applySkin(FSkinIndex < 5 ? FSkinIndex + 1 : 0);
    WriteIniInteger(kMainSection, QStringLiteral("SkinIndex"), FSkinIndex);
}

void TfrmMain::QuestionFontClick()
{
    TSettings& s = Settings();
    // The dialog starts on the font really in use (a stored name may stand for a substitute) and its colour.
    QFont inUse = CachedQuestionFont();
    inUse.setFamily(QFontInfo(inUse).family());
    const QColor shownColour = lblQuestion->palette().color(QPalette::WindowText);
    const std::optional<TFontChoice> chosen = ChooseFont({inUse, shownColour});
    if (!chosen)
        return;
    const QFont& f = chosen->font;
    if (f.family() == inUse.family() && f.pointSize() == inUse.pointSize() && f.bold() == inUse.bold() &&
        f.italic() == inUse.italic() && f.underline() == inUse.underline() && f.strikeOut() == inUse.strikeOut() &&
        chosen->colour == shownColour)
        return; // accepted unchanged: the stored choice stays as it was
    s.QuestionName = f.family();
    s.QuestionSize = f.pointSize();
    s.QuestionColor = int(uint(chosen->colour.red()) | uint(chosen->colour.green()) << 8 |
                          uint(chosen->colour.blue()) << 16);
    QFont shown = f;
    shown.setPointSize(ShownQuestionSize(f.pointSize()));
    lblQuestion->setFont(shown);
    setQuestionColour(chosen->colour);
    // Only the first style of the chosen set is kept for the next start.
    QString style;
    if (f.bold())
        style = QStringLiteral("fsBold");
    else if (f.italic())
        style = QStringLiteral("fsItalic");
    else if (f.underline())
        style = QStringLiteral("fsUnderline");
    else if (f.strikeOut())
        style = QStringLiteral("fsStrikeOut");
    WriteIniString(kMainSection, QStringLiteral("QuestionName"), s.QuestionName);
    WriteIniInteger(kMainSection, QStringLiteral("QuestionSize"), s.QuestionSize);
    WriteIniInteger(kMainSection, QStringLiteral("QuestionColor"), s.QuestionColor);
    WriteIniString(kMainSection, QStringLiteral("QuestionStyle"), style);
}

void TfrmMain::changeFontSize(int delta)
{
    // Steps from the size on screen and stays readable, whatever odd value the settings file held.
    Settings().QuestionSize = ShownQuestionSize(ShownQuestionSize(Settings().QuestionSize) + delta);
    QFont f = lblQuestion->font();
    f.setPointSize(Settings().QuestionSize);
    lblQuestion->setFont(f);
    WriteIniInteger(kMainSection, QStringLiteral("QuestionSize"), Settings().QuestionSize);
}

void TfrmMain::btnFontSizeAddClick()
{
    changeFontSize(1);
}

void TfrmMain::btnFontSizeReduceClick()
{
    changeFontSize(-1);
}

// ---- resizing, the picture box, the trim timer --------------------------------------------------------------

void TfrmMain::FormResize()
{
    // The analysis lies exactly over the list (one grid cell holds both); the columns share the width.
    const int width = int(std::nearbyint((sgShow->width() - 60) / 20.0)); // halves to even
    if (width > 0)
        sgShow->horizontalHeader()->setDefaultSectionSize(width);
}

int TfrmMain::PictureZone(int x, int y, int width, int height)
{
    const bool left = x <= 10;
    const bool right = x >= width - 10;
    const bool top = y <= 10;
    const bool bottom = y >= height - 10;
    if (top)
        return left ? 4 : right ? 5 : 3;
    if (bottom)
        return left ? 7 : right ? 8 : 6;
    return left ? 1 : right ? 2 : 0;
}

bool TfrmMain::pictureEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        MyMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        MyMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        FDragZone = -1;
        return true;
    case QEvent::MouseButtonDblClick:
        FDragZone = -1;
        Guarded([this] { imgTestDblClick(); });
        return true;
    default: return false;
    }
}

void TfrmMain::MyMouseDown(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    FDragZone = PictureZone(at.x(), at.y(), imgTest->width(), imgTest->height());
    FDragStart = event->globalPosition().toPoint();
    FDragGeometry = imgTest->geometry();
}

void TfrmMain::MyMouseMove(QMouseEvent* event)
{
    if (FDragZone < 0 || event->buttons() == Qt::NoButton) {
        static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,    Qt::SizeHorCursor, Qt::SizeHorCursor,
                                                 Qt::SizeVerCursor,  Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                                 Qt::SizeVerCursor,  Qt::SizeBDiagCursor, Qt::SizeFDiagCursor};
        const QPoint at = event->position().toPoint();
        imgTest->setCursor(shapes[PictureZone(at.x(), at.y(), imgTest->width(), imgTest->height())]);
        return;
    }
    const QPoint d = event->globalPosition().toPoint() - FDragStart;
    QRect g = FDragGeometry;
    switch (FDragZone) {
    case 0: g.translate(d); break;
    case 1: g.setLeft(g.left() + d.x()); break;
    case 2: g.setRight(g.right() + d.x()); break;
    case 3: g.setTop(g.top() + d.y()); break;
    case 4: g.setTopLeft(g.topLeft() + d); break;
    case 5: g.setTopRight(g.topRight() + d); break;
    case 6: g.setBottom(g.bottom() + d.y()); break;
    case 7: g.setBottomLeft(g.bottomLeft() + d); break;
    case 8: g.setBottomRight(g.bottomRight() + d); break;
    }
    if (g.width() < 30 || g.height() < 30)
        return;
    imgTest->setGeometry(g);
    imgTest->setProperty("placed", true); // the box stays where the learner put it
    layoutPicture();
}

void TfrmMain::imgTestDblClick()
{
    if (!frmBigPic)
        frmBigPic = new TfrmBigPic(this);
    frmBigPic->showPicture(FMovie ? QPixmap() : imgTest->pixmap(), FMovie ? FMoviePath : QString());
}

void TfrmMain::tmClearMemoryTimer()
{
    if (--FMemoryCountdown > 0)
        return;
    ClearMemory();
    FMemoryCountdown = 10;
}
