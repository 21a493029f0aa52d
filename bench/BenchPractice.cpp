// The practice window's two hot paths on generated banks: building a whole question list into the grids,
// and one answer with AutoNext on, from the key press to the next question shown (database writes included);
// and stopping speech while a long sentence is being synthesised.

#include "BankSource.h"
#include "DriverHelper.h"
#include "EspeakVoice.h"
#include "Settings.h"
#include "SqlText.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"
#include "TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A data folder with the engine and a bank of n questions spread over the four subject-1 chapters.
std::unique_ptr<QTemporaryDir> makeFolder(int n, bool allTrue)
{
    auto dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(dir->path() + "/Data");
    QFile::copy(QStringLiteral(QINGHE_ENGINE_FILE), dir->path() + "/Data/vossa.dll");
    SetAppFolder(dir->path());
    ResetDatabaseKeyCache();
    if (!LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")))
        qFatal("cannot load the engine");
    TBankSource source = ReadBankSource(QStringLiteral(QINGHE_SOURCE_DIR "/data"));
    source.questions.clear();
    for (int chapter = 1; chapter <= 4; ++chapter)
        source.questions += GenerateQuestions(QStringLiteral("tb_km1_chapter%1").arg(chapter), n / 4 + (chapter <= n % 4));
    if (allTrue)
        for (TQuestion& q : source.questions) {
            q.SpecialID = QStringLiteral("AE");
            q.Answer = QStringLiteral("对");
            q.OptionA = q.OptionB = q.OptionC = q.OptionD = QString();
        }
    WriteBankDatabase(source, dir->path() + "/Data/Data.dll", QLatin1String(kDefaultDatabaseKey));
    return dir;
}

double percentile(const std::vector<double>& values, double p)
{
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_BuildList(benchmark::State& state)
{
    const auto folder = makeFolder(int(state.range(0)), false);
    ResetCurrentBank();
    TfrmMain window;
    window.show();
    const QString sql = SqlText({QStringLiteral(" select id, TableName "), QStringLiteral(" from vb_km1_1xiaoche"),
                                 QStringLiteral(" order by ChapterID asc, id  asc ")});
    for (auto _ : state)
        window.setStringGridContent(sql);
    state.counters["entries"] = window.testCount();
}
BENCHMARK(BM_BuildList)
    ->Arg(1311)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// One window answering question after question; each repetition times one answer.
struct AnswerFixture
{
    std::unique_ptr<QTemporaryDir> folder = makeFolder(1311, true);
    TfrmMain window;
    AnswerFixture()
    {
        ResetCurrentBank();
        window.show();
        // Sequential practice, so every answer also remembers the position in the settings file.
        window.findChild<QAction*>(QStringLiteral("mniOrderPractise"))->trigger();
        Settings().AutoNext = true;
    }
};

// Argument 0: the kept connection; 1: a new open of the bank for every statement, as the program once did.
void BM_AnswerWithAutoNext(benchmark::State& state)
{
    static AnswerFixture fixture;
    SetReopenEveryStatement(state.range(0) != 0);
    const int before = fixture.window.index();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&fixture.window, &press);
    }
    if (fixture.window.index() == before)
        state.SkipWithError("the answer did not move on");
}
BENCHMARK(BM_AnswerWithAutoNext)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(400)
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", [](const std::vector<double>& v) { return percentile(v, 0.99); });

// The window thread's cost of a purge (moving on, switching reading off) while the worker synthesises.
void BM_PurgeWhileSynthesising(benchmark::State& state)
{
    TEspeakVoice voice;
    const QString text =
        QStringLiteral("驾驶机动车在道路上行驶，遇到前方交通拥堵时，应当依次排队，不得穿插等候的车辆。").repeated(4);
    for (auto _ : state) {
        state.PauseTiming();
        voice.Speak(text, ISpeechVoice::SVSFlagsAsync);
        QThread::msleep(10); // the worker is well inside the sentence
        state.ResumeTiming();
        voice.Speak(QString(), ISpeechVoice::SVSFPurgeBeforeSpeak);
    }
}
BENCHMARK(BM_PurgeWhileSynthesising)
    ->Iterations(1)
    ->Repetitions(40)
    ->Unit(benchmark::kMicrosecond)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
