#include "AnswerSoundPlayer.h"
#include "AuthoringWindows.h"
#include "BaseHelper.h"
#include "Chrome.h"
#include "DataFolder.h"
#include "EspeakVoice.h"
#include "ExamWindows.h"
#include "PracticeDialogs.h"
#include "ScoreWindows.h"
#include "SearchEditWindows.h"
#include "SettingsWindows.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"
#include "StartupProbe.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

namespace {

// Last line of defence: an exception that escaped a handler is shown and goes no further into Qt.
class TApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        Guarded([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

bool haveDisplay()
{
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!haveDisplay()) {
        std::fprintf(stderr, "青禾驾考需要图形桌面：没有找到显示器（DISPLAY 未设置）。无桌面时可用 xvfb-run scripts/run 启动。\n");
        return 2;
    }
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("青禾驾考"));
    // Qt's own dialogs and standard buttons speak Chinese too ("确定", "取消", "字体").
    LoadQtChineseTranslations();
    // Stored font names stay as the user chose them; these stand in for them on Linux.
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/qinghe.png")));

    SetAppFolder(PrepareDataHome());
    try {
        LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll"));
    } catch (const engine::MissingEntryPoint& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return 1;
    }

    TEspeakVoice voice;
    TAnswerSoundPlayer sounds;
    TfrmMain frmMain;
    frmMain.setVoice(&voice);
    frmMain.setSoundPlayer(&sounds);
    RegisterPracticeDialogs(frmMain);
    RegisterExamWindows(frmMain);
    RegisterScoreWindows(frmMain);
    RegisterSearchEditWindows(frmMain);
    RegisterAuthoringWindows(frmMain);
    RegisterSettingsWindows(frmMain);
    ArmStartupProbe(frmMain);
    frmMain.showMaximized();
    return app.exec();
}
