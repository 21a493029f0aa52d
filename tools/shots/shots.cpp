// Opens every window of the program in every skin, with realistic content, and saves a picture of each:
// <output>/<skin>/<window>.png. For looking at by eye; it checks nothing itself, but lists every message box
// the program raised on the way (there should be none but the expected tips).
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/shots /work/wt/shots/qa
//
// Works on a copy of the shipped data folder beside the program (bin/Data), never on the folder itself.

#include "BaseHelper.h"
#include "AuthoringWindows.h"
#include "Chrome.h"
#include "Dialogs.h"
#include "DriverHelper.h"
#include "ExamWindows.h"
#include "PracticeDialogs.h"
#include "ScoreWindows.h"
#include "SearchEditWindows.h"
#include "SettingsWindows.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"
#include "TfrmExam.h"
#include "TfrmMain.h"
#include "TfrmNotice.h"
#include "TfrmScore.h"
#include "TfrmSubmit.h"
#include "TfrmTestModify.h"
#include "TfrmTestModifySelectChapter.h"
#include "TfrmTestSearch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const char* const kSkinNames[] = {"plain", "green", "wood", "blue", "denim", "black"};

QString gOut;
int gSkin = 0;
TfrmMain* gMain = nullptr;

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

void save(QWidget* w, const QString& name)
{
    const QString folder = gOut + QLatin1Char('/') + QLatin1String(kSkinNames[gSkin]);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Saves every visible top-level window but the practice window, named by its object or class name.
void saveOpen(const QString& prefix = QString())
{
    settle();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == gMain || !w->isVisible() || qobject_cast<QMenu*>(w))
            continue;
        QString name = w->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(w->metaObject()->className());
        save(w, prefix + name);
    }
}

void hideOthers()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != gMain && w->isVisible())
            w->hide();
    settle();
}

void trigger(const char* action)
{
    QAction* a = gMain->findChild<QAction*>(QLatin1String(action));
    if (!a) {
        std::fprintf(stderr, "no action %s\n", action);
        return;
    }
    a->trigger();
    settle();
}

template <typename T> T* find(QWidget* in, const char* name)
{
    T* w = in->findChild<T*>(QLatin1String(name));
    if (!w)
        std::fprintf(stderr, "no child %s\n", name);
    return w;
}

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

void addScores()
{
    // A dozen papers over two weeks in three banks, passed and failed.
    const int marks[] = {96, 82, 90, 74, 100, 88, 93, 61, 95, 79, 91, 86};
    const QDateTime first(QDate(2018, 7, 1), QTime(9, 15));
    for (int i = 0; i < 12; ++i) {
        const int right = marks[i];
        ExecInsert(QStringLiteral("insert into tb_score(Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                  "values(%1, %2, %3, %4, '%5%', '%6')")
                       .arg(i % 3 == 2 ? 4 : 1)
                       .arg(marks[i])
                       .arg(right)
                       .arg(100 - right)
                       .arg(right)
                       .arg(first.addSecs(qint64(i) * 26 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                   kDatabaseFile);
    }
}

void practiceWindow()
{
    trigger("mniOrderPractise");
    gMain->CheckAnswer(QStringLiteral("A"));
    gMain->StepTest(true);
    gMain->CheckAnswer(QStringLiteral("B"));
    gMain->StepTest(true);
    settle();
    save(gMain, QStringLiteral("frmMain"));
    // The main menu's drop-downs.
    for (const char* menuName : {"mniTestManager", "mniSetting"}) {
        QMenu* menu = gMain->findChild<QMenu*>(QLatin1String(menuName));
        if (!menu)
            continue;
        menu->popup(gMain->mapToGlobal(QPoint(200, 30)));
        settle();
        if (!menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().constFirst());
        settle();
        save(menu, QLatin1String(menuName));
        menu->hide();
    }
    if (QMenu* pm = gMain->findChild<QMenu*>(QStringLiteral("pmMenu"))) {
        pm->popup(gMain->mapToGlobal(QPoint(300, 300)));
        settle();
        save(pm, QStringLiteral("pmMenu"));
        pm->hide();
    }
}

void practiceDialogs()
{
    const std::pair<const char*, const char*> dialogs[] = {{"mniChangeCar", "frmCar"},
                                                           {"mniChapterPractise", "frmChapter"},
                                                           {"mniSpecialPractise", "frmSpecial"},
                                                           {"mniWrongPractise", "frmWrong"},
                                                           {"mniUndoPractise", "frmUndo"}};
    for (const auto& [action, name] : dialogs) {
        trigger(action);
        saveOpen();
        hideOthers();
    }
}

void examWindows()
{
    trigger("mniTest");
    saveOpen(); // the admission card
    TfrmNotice* notice = gMain->findChild<TfrmNotice*>();
    if (!notice)
        return;
    QTest::mouseClick(notice->findChild<QPushButton*>(QStringLiteral("btnStart")), Qt::LeftButton);
    settle();
    TfrmExam* exam = notice->examWindow();
    if (!exam)
        return;
    // Answer a few, some rightly, some not, then look at a question further on.
    for (const char* value : {"A", "B", "对", "C", "错", "A"})
        exam->CheckAnswer(QString::fromUtf8(value));
    settle();
    save(exam, QStringLiteral("frmExam"));
    QTimer::singleShot(300, exam, [exam] {
        if (TfrmSubmit* submit = exam->submitWindow()) {
            save(submit, QStringLiteral("frmSubmit"));
            submit->btnSubmitClick();
        }
    });
    exam->btnSubmitClick();
    settle();
    save(exam, QStringLiteral("frmExam-handedIn"));
    if (TfrmScore* score = exam->scoreWindow())
        save(score, QStringLiteral("frmScore"));
    hideOthers();
}

void scoreWindow()
{
    trigger("mniScore");
    saveOpen();
    if (auto* check = gMain->findChild<QCheckBox*>(QStringLiteral("chkCreateTime"))) {
        check->click();
        settle();
        saveOpen(QStringLiteral("dates-"));
    }
    hideOthers();
}

void searchWindows()
{
    trigger("mniSearchTest");
    auto* search = gMain->findChild<TfrmTestSearch*>();
    if (!search)
        return;
    find<QLineEdit>(search, "edtKeyword")->setText(QStringLiteral("红灯"));
    QTest::mouseClick(find<QPushButton>(search, "btnSearch"), Qt::LeftButton);
    settle();
    search->sgSelectRow(2);
    saveOpen();
    search->sgDblClick();
    saveOpen(QStringLiteral("view-"));
    hideOthers();
}

void modifyWindows()
{
    trigger("mniModifyTest");
    saveOpen(QStringLiteral("first-"));
    auto* modify = gMain->findChild<TfrmTestModify*>();
    if (!modify)
        return;
    modify->btnSelectChapterClick();
    saveOpen(QStringLiteral("chapter-"));
    if (TfrmTestModifySelectChapter* chapters = modify->chapterDialog(); chapters && chapters->isVisible()) {
        chapters->selectItem(2);
        QTest::mouseClick(find<QPushButton>(chapters, "btnOK"), Qt::LeftButton);
        settle();
    }
    modify->btnNextClick();
    saveOpen(QStringLiteral("edit-"));
    hideOthers();
}

void authoringWindows()
{
    trigger("mniTestUpgrade");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* html = w->findChild<QPlainTextEdit*>(QStringLiteral("memHtml")); html && w != gMain && w->isVisible()) {
            QFile page(QStringLiteral(QINGHE_SOURCE_DIR "/tests/bank/fixtures/page_three.html"));
            page.open(QIODevice::ReadOnly);
            html->setPlainText(QString::fromUtf8(page.readAll()));
            QTest::mouseClick(find<QPushButton>(w, "btnAnalysis"), Qt::LeftButton);
        }
    saveOpen();
    hideOthers();
    trigger("mniTestImport");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edtExcel")); edit && w != gMain && w->isVisible()) {
            edit->setText(QStringLiteral(QINGHE_SOURCE_DIR "/tests/bank/fixtures/questions.xls"));
            QTest::mouseClick(find<QPushButton>(w, "btnImport1"), Qt::LeftButton);
        }
    saveOpen();
    hideOthers();
}

void settingsWindows()
{
    for (const char* action : {"mniN1", "mniN2", "mniN4", "mniN3"}) {
        trigger(action);
        saveOpen();
        hideOthers();
    }
}

void messageBox()
{
    // How the program's boxes look in the skin (the box itself is Qt's).
    QMessageBox box(QMessageBox::Question, QStringLiteral("青禾驾考"), QStringLiteral("确定要删除选中的 3 条成绩吗？"),
                    QMessageBox::Yes | QMessageBox::No, gMain);
    box.show();
    settle();
    save(&box, QStringLiteral("messageBox"));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shots <output folder> [skin index...]\n");
        return 2;
    }
    gOut = QString::fromLocal8Bit(argv[1]);
    LoadQtChineseTranslations();
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QTemporaryDir home;
    if (!copyFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/Data"), home.path() + QStringLiteral("/Data"))) {
        std::fprintf(stderr, "cannot copy the data folder beside the program\n");
        return 1;
    }
    SetAppFolder(home.path());
    LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll"));
    SetBoxHandler([](const BoxRequest& r) {
        std::printf("box (%s): %s\n", kSkinNames[gSkin], qPrintable(r.text));
        return r.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    SetUrlHandler([](const QUrl&) { return true; });
    SetOpenFileHandler([](const QString&, const QString&) { return QString(); });
    SetSaveFileDialogHandler([](const TSaveFileRequest&) { return std::optional<QString>(); });
    addScores();

    TfrmMain main;
    gMain = &main;
    RegisterPracticeDialogs(main);
    RegisterExamWindows(main);
    RegisterScoreWindows(main);
    RegisterSearchEditWindows(main);
    RegisterAuthoringWindows(main);
    RegisterSettingsWindows(main);
    main.showMaximized();
    settle();

    QList<int> skins;
    for (int i = 2; i < argc; ++i)
        skins << QString::fromLatin1(argv[i]).toInt();
    if (skins.isEmpty())
        skins = {0, 1, 2, 3, 4, 5};
    for (int skin : skins) {
        for (int guard = 0; main.skinIndex() != skin && guard < 6; ++guard)
            trigger("mniSkin");
        gSkin = main.skinIndex();
        std::printf("skin %s\n", kSkinNames[gSkin]);
        practiceWindow();
        practiceDialogs();
        examWindows();
        scoreWindow();
        searchWindows();
        modifyWindows();
        authoringWindows();
        settingsWindows();
        messageBox();
        std::fflush(stdout);
    }
    return 0;
}
