// The exam's hot path on the shipped bank: "确 定" on the admission card drawing a bank-1 paper of 100
// questions from the exam view, filling the exam window's grids and showing (and painting) question 1.

#include "BankSource.h"
#include "DriverHelper.h"
#include "ExamWindows.h"
#include "Settings.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"
#include "TfrmExam.h"
#include "TfrmMain.h"
#include "TfrmNotice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A data folder with the engine, the bank built from the repository's sources and its pictures.
std::unique_ptr<QTemporaryDir> makeShippedFolder()
{
    auto dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(dir->path() + "/Data");
    QFile::copy(QStringLiteral(QINGHE_ENGINE_FILE), dir->path() + "/Data/vossa.dll");
    SetAppFolder(dir->path());
    ResetDatabaseKeyCache();
    if (!LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")))
        qFatal("cannot load the engine");
    const TBankSource source = ReadBankSource(QStringLiteral(QINGHE_SOURCE_DIR "/data"));
    WriteBankDatabase(source, dir->path() + "/Data/Data.dll", QLatin1String(kDefaultDatabaseKey));
    WritePictures(source, QStringLiteral(QINGHE_SOURCE_DIR "/data/pictures"), dir->path() + "/Data", true);
    return dir;
}

void BM_DrawPaper(benchmark::State& state)
{
    const auto folder = makeShippedFolder();
    ResetCurrentBank();
    SwitchBank(1);
    Settings().IsOpenRead = false; // no voice in a benchmark
    TfrmMain main;
    RegisterExamWindows(main);
    main.MainMenuClick(QStringLiteral("全真模拟"));
    auto* notice = main.findChild<TfrmNotice*>();
    notice->btnStartClick(); // the exam window is made once per run
    QApplication::processEvents();
    for (auto _ : state) {
        notice->btnStartClick();
        QApplication::processEvents(); // the new paper painted
    }
    const int questions = notice->examWindow()->testCount();
    state.counters["questions"] = questions;
    if (questions != 100)
        state.SkipWithError("the paper does not hold 100 questions");
}
BENCHMARK(BM_DrawPaper)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
