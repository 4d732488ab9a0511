// The export of a long result list beside one plain write of the same bytes to the same folder.

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <fstream>

#include "export/export_list_view.h"
#include "platform/core/qt_text.h"
#include "platform/files/save_bytes.h"
#include "platform/ui/handles.h"

namespace {

constexpr int kRows = 10000;

// The list both benchmarks work on, built once outside the timed loops. The host widget owns the
// list and the list its items; the temporary folder goes with the fixture, taking both written
// files along.
struct Fixture {
    Fixture() {
        list = new QTreeWidget(&host);
        list->setColumnCount(4);
        list->setHeaderLabels(
            {ToQString("店名"), ToQString("电话"), ToQString("类别"), ToQString("地址")});
        const QString cells[] = {ToQString("肯德基王府井店"), ToQString("零一零六五二五"),
                                 ToQString("餐饮服务快餐厅"), ToQString("北京市东城区王府井大街")};
        QList<QTreeWidgetItem*> items;
        for (int r = 0; r < kRows; ++r) {
            auto* item = new QTreeWidgetItem;
            for (int c = 0; c < 4; ++c)
                item->setText(c, cells[c]);
            items.append(item);
        }
        list->addTopLevelItems(items);
        handle = runtime::HandleOf(list);
        exportPath = dir.filePath(QStringLiteral("export.xls")).toStdString();
        plainPath = dir.filePath(QStringLiteral("plain.xls")).toStdString();
    }
    QTemporaryDir dir;
    QWidget host;
    QTreeWidget* list;
    int handle = 0;
    Text exportPath, plainPath;
};

// Benchmark functions receive only their State, so they reach the data through this pointer, which
// main sets before running them.
Fixture* fixture = nullptr;

void BM_ExportListView(benchmark::State& state) {
    for (auto _ : state)
        if (ExportListView(fixture->handle, fixture->exportPath, 1) != 1)
            state.SkipWithError("export failed");
}
BENCHMARK(BM_ExportListView)->Unit(benchmark::kMillisecond);

// Reads back the file BM_ExportListView left, so that one has to run first; registration order
// sees to this. If a filter selects this benchmark alone, there is no file, the bytes are empty
// and the error set before the loop keeps its body from running.
void BM_WriteSameBytes(benchmark::State& state) {
    std::ifstream in(fixture->exportPath, std::ios::binary);
    ByteSet bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty())
        state.SkipWithError("no export to copy");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveBytesToFile(fixture->plainPath, bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The list is never shown: no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Widgets need the application object, so the fixture is made after it and, as a later local,
    // destroyed before it.
    Fixture data;
    fixture = &data;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
