// The practice window's two hot paths on generated banks: building a whole question list into the grids,
// and one answer with AutoNext on, from the key press to the next question shown (database writes included);
// and stopping speech while a long sentence is being synthesised.

#include "BankGenerator.h"
#include "DriverHelper.h"
#include "EspeakVoice.h"
#include "QuestionList.h"
#include "Settings.h"
#include "SqlText.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"
#include "TStringGrid.h"
#include "TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

namespace {

// A data folder with the engine and a generated bank whose bank 1 holds n questions; with allTrue every
// question is a true/false one answered 对, so answering A always moves on. One folder per bank for the run:
// the large banks take seconds to write.
QTemporaryDir& folderFor(int n, bool allTrue)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[{n, allTrue}];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        TBankShape shape;
        shape.questions = n;
        TBankSource source = GenerateBankSource(QStringLiteral(QINGHE_SOURCE_DIR "/data"), shape);
        if (allTrue)
            for (TQuestion& q : source.questions) {
                q.SpecialID = QStringLiteral("AE");
                q.Answer = QStringLiteral("对");
                q.OptionA = q.OptionB = q.OptionC = q.OptionD = q.PicName = QString();
            }
        PrepareBankFolder(dir->path(), QStringLiteral(QINGHE_ENGINE_FILE), source, shape.scores);
    }
    SetAppFolder(dir->path());
    ResetDatabaseKeyCache();
    return *dir;
}

// The sequential list of bank 1, as the menu's "顺序练习" asks for it.
const QString kListStatement =
    SqlText({QStringLiteral(" select id, TableName "), QStringLiteral(" from vb_km1_1xiaoche"),
             QStringLiteral(" order by ChapterID asc, id  asc ")});

double percentile(const std::vector<double>& values, double p)
{
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_BuildList(benchmark::State& state)
{
    folderFor(int(state.range(0)), false);
    ResetCurrentBank();
    TfrmMain window;
    window.show();
    for (auto _ : state)
        window.setStringGridContent(kListStatement);
    state.counters["entries"] = window.testCount();
}
BENCHMARK(BM_BuildList)
    ->Arg(1311)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The two parts of a list build apart: the list statement alone (database), and the grids filled from rows
// already in memory (no database).
void BM_ListStatement(benchmark::State& state)
{
    folderFor(int(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(QueryTable(kListStatement, kDatabaseFile)->rowCount());
}

void BM_FillGrids(benchmark::State& state)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < state.range(0); ++i)
        rows.push_back({QString::number(i % 5000 + 1), QStringLiteral("tb_km1_chapter%1").arg(i / 5000 % 4 + 1)});
    TStringGrid show(nullptr, kListColumns, 1);
    TStringGrid hide(nullptr, kListColumns, 1);
    for (auto _ : state) {
        state.PauseTiming();
        TResultTable table({QStringLiteral("id"), QStringLiteral("TableName")}, rows);
        state.ResumeTiming();
        benchmark::DoNotOptimize(FillQuestionGrids(show, hide, table));
    }
}
BENCHMARK(BM_ListStatement)
    ->Arg(1311)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FillGrids)
    ->Arg(1311)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the list statement would cost if it could read an index instead of every question's row: each small-car
// table gets an index on (ChapterID, TableName), which with the row id covers the list, and the statement
// names the tables' three columns instead of the view's every column (this engine version reads all of a
// UNION ALL view's columns, so the view alone cannot use the index). A measured proposal, not the program's
// statement. Registered after the other list benchmarks, which share its banks and must not see the index.
const QString kNarrowListStatement =
    SqlText({QStringLiteral(" select id, TableName from ("),
             QStringLiteral(" select id, TableName, ChapterID from tb_km1_chapter1 union all"),
             QStringLiteral(" select id, TableName, ChapterID from tb_km1_chapter2 union all"),
             QStringLiteral(" select id, TableName, ChapterID from tb_km1_chapter3 union all"),
             QStringLiteral(" select id, TableName, ChapterID from tb_km1_chapter4 )"),
             QStringLiteral(" order by ChapterID asc, id  asc ")});

void BM_ListStatementCovered(benchmark::State& state)
{
    folderFor(int(state.range(0)), false);
    for (int chapter = 1; chapter <= 4; ++chapter)
        ExecStatement(QStringLiteral("create index if not exists ix_list_%1 on tb_km1_chapter%1(ChapterID, TableName)")
                          .arg(chapter),
                      kDatabaseFile);
    for (auto _ : state)
        benchmark::DoNotOptimize(QueryTable(kNarrowListStatement, kDatabaseFile)->rowCount());
    if (QueryTable(kNarrowListStatement, kDatabaseFile)->rowCount() != state.range(0))
        state.SkipWithError("the list is not complete");
}
BENCHMARK(BM_ListStatementCovered)
    ->Arg(1311)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One window answering question after question; each repetition times one answer.
struct AnswerFixture
{
    QTemporaryDir& folder = folderFor(1311, true);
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
    // Never destroyed: a window must not outlive the application object, which main() ends first.
    static AnswerFixture& fixture = *new AnswerFixture;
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
