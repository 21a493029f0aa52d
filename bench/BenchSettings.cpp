// One step of the voice window's volume track bar as the learner drags it: the in-memory value set, the key
// written to a settings file holding every key (one atomic rewrite), the caption text made. A drag of the
// whole bar is a hundred of these, so one must stay far below a frame.

#include "Settings.h"
#include "SqliteHelper.h"
#include "TfrmSettingsBase.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_TrackBarStep(benchmark::State& state)
{
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/Data");
    SetAppFolder(folder.path());
    for (const SettingKey& key : SettingKeys()) // a file as full as it gets
        StoreSetting(Settings().SoftName, key.name, key.defaultValue.toString());
    int volume = 0;
    for (auto _ : state) {
        volume = (volume + 1) % 101;
        StoreSetting(Settings().Volume, QStringLiteral("Volume"), volume);
        benchmark::DoNotOptimize(ConfirmationCaption(QStringLiteral("语音设置")));
    }
}
BENCHMARK(BM_TrackBarStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
