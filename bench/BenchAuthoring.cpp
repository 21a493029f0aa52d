// Cost of harvesting a pasted question page and of reading a workbook sheet, by size.

#include "PageAnalysis.h"
#include "SpreadsheetReader.h"
#include "TStringGrid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

QString page(int questions)
{
    QString text = QStringLiteral("<html><body><table>\n");
    for (int k = 1; k <= questions; ++k) {
        const bool judgement = k % 3 == 0;
        QString body = QStringLiteral("第%1题 驾驶机动车在道路上行驶时应当怎样做？").arg(k);
        if (!judgement)
            body += QStringLiteral("<br/>A、甲<br/>B、乙<br/>C、丙<br/>D、丁");
        text += QStringLiteral("<tr><td><em>%1</em></td><td><a href=\"https://questions.example.com/st/%1.htm\" "
                               "target=_blank>%2</a></td><td width=\"80\" class=\"DAV\"><strong id=\"DA%1\">%3"
                               "</strong></td></tr>\n")
                    .arg(k)
                    .arg(body, judgement ? QStringLiteral("对") : QStringLiteral("AB"));
    }
    return text + QStringLiteral("</table></body></html>");
}

void BM_AnalysePage(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString text = page(n);
    const TPageMarkers markers =
        PageMarkers(QStringLiteral("https://questions.example.com/"), QStringLiteral("https://images.example.com/"));
    for (auto _ : state) {
        TStringGrid grid(nullptr, ucCount, 2);
        if (AnalysePage(grid, text, markers) != n)
            state.SkipWithError("wrong question count");
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_AnalysePage)->Arg(100)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond)->Complexity();

// A pasted text of about 10 MB: a page of 40,000 questions, or one opening marker repeated without its end.
void BM_AnalyseTenMegabytes(benchmark::State& state)
{
    const QString unit = state.range(0) == 0 ? QStringLiteral("<em>") : QStringLiteral("target=_blank><em>1</em>");
    const QString text = state.range(0) == 2 ? page(40000) : unit.repeated(10 * 1024 * 1024 / int(unit.size()));
    const TPageMarkers markers =
        PageMarkers(QStringLiteral("https://questions.example.com/"), QStringLiteral("https://images.example.com/"));
    for (auto _ : state) {
        TStringGrid grid(nullptr, ucCount, 2);
        benchmark::DoNotOptimize(AnalysePage(grid, text, markers));
    }
    state.SetLabel(QStringLiteral("%1 MB").arg(double(text.size()) / 1048576.0, 0, 'f', 1).toStdString());
}
BENCHMARK(BM_AnalyseTenMegabytes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadXlsx(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Temp_Test_Km1");
    const char* names[] = {"ChapterID", "SpecialID", "Question", "PicName", "OptionA",
                           "OptionB",   "OptionC",   "OptionD",  "Answer",  "Analysis"};
    for (int c = 0; c < 10; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), names[c], nullptr);
    const int n = int(state.range(0));
    for (int r = 1; r <= n; ++r) {
        worksheet_write_number(ws, lxw_row_t(r), 0, r % 7 + 1, nullptr);
        for (int c = 1; c < 10; ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                   QStringLiteral("第%1行第%2列的内容").arg(r).arg(c).toUtf8().constData(), nullptr);
    }
    workbook_close(book);
    for (auto _ : state) {
        const TSheetTable sheet = ReadSheet(path, QStringLiteral("Temp_Test_Km1"));
        if (int(sheet.rows.size()) != n)
            state.SkipWithError("wrong row count");
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ReadXlsx)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
