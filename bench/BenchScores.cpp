// The score manager's reload with a long history: the query, the grid's model, the counts and the chart,
// over 10,000 score rows on the shipped bank's catalogue.

#include "BankSource.h"
#include "DriverHelper.h"
#include "ScoreChart.h"
#include "ScoreRecords.h"
#include "Settings.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"
#include "TfrmScoreManage.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A data folder with the engine, the shipped bank and n scores spread over the seven banks and many days.
std::unique_ptr<QTemporaryDir> makeFolder(int n)
{
    auto dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(dir->path() + "/Data");
    QFile::copy(QStringLiteral(QINGHE_ENGINE_FILE), dir->path() + "/Data/vossa.dll");
    SetAppFolder(dir->path());
    ResetDatabaseKeyCache();
    if (!LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")))
        qFatal("cannot load the engine");
    const QString db = dir->path() + "/Data/Data.dll";
    WriteBankDatabase(ReadBankSource(QStringLiteral(QINGHE_SOURCE_DIR "/data")), db, QLatin1String(kDefaultDatabaseKey));
    QString script = QStringLiteral("begin;\n");
    const QDateTime start(QDate(2018, 1, 1), QTime(8, 0));
    for (int i = 0; i < n; ++i) {
        const int score = 60 + (i * 37) % 41;
        script += QStringLiteral("insert into tb_score(Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                 "values(%1,%2,%2,%3,'%2.00%','%4');\n")
                      .arg(1 + i % 7)
                      .arg(score)
                      .arg(100 - score)
                      .arg(start.addSecs(qint64(i) * 5437).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    script += QStringLiteral("commit;\n");
    TSqliteDatabase(db, DatabaseKey()).execScript(script);
    return dir;
}

void BM_ReloadScores(benchmark::State& state)
{
    const auto folder = makeFolder(int(state.range(0)));
    TfrmScoreManage window(nullptr);
    window.ShowManager();
    for (auto _ : state)
        window.Reload();
    const QString listed = window.findChild<QLabel*>(QStringLiteral("lblTotal"))->text();
    if (listed.toInt() != state.range(0) || window.findChild<TScoreChart*>()->scoreSeries()->count() != state.range(0))
        state.SkipWithError("not every score was listed and drawn");
    state.counters["rows"] = listed.toInt();
}
BENCHMARK(BM_ReloadScores)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The parts of a reload, to see where its time goes.
void BM_QueryScores(benchmark::State& state)
{
    const auto folder = makeFolder(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadScores({}));
}
BENCHMARK(BM_QueryScores)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ChartScores(benchmark::State& state)
{
    const auto folder = makeFolder(int(state.range(0)));
    const std::vector<TScoreRecord> records = LoadScores({});
    TScoreChart chart;
    chart.show();
    for (auto _ : state)
        chart.setRecords(records);
}
BENCHMARK(BM_ChartScores)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
