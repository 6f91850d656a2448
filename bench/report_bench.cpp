// A document list of 100,000 rows and 10 columns on SQLite.
//
// Wanted: on the screen within 2 s, and an answer to the stop button within 0.1 s.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>

#include "bench_desk.h"
#include "bench_orders.h"
#include "frame/windows/openers.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"
#include "reportbase/reportbase_classes.h"
#include "reportbase/trial_forms.h"

namespace pelmora {
namespace {

constexpr int kRows = 100'000;

TTrialList& OpenList(const Sql& filter = {}) {
  return static_cast<TTrialList&>(*OpenReportForm(TTrialList::Class(), filter));
}

/// As on the first opening, when the columns are fitted to their texts too.
void ShowAllRows(benchmark::State& state) {
  for (auto _ : state) {
    TTrialList& list = OpenList("1=1");
    Application().ProcessMessages();
    list.Grid1->Repaint();
    state.counters["rows"] = list.Grid1->RowCount() - 1;
    list.Grid1->SetSaveStyle(false);
    list.Free();
  }
}
BENCHMARK(ShowAllRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// From a click that many milliseconds into the load to the end of the load.
void Stop(benchmark::State& state) {
  TTrialList& list = OpenList();
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    QObject pending;
    QTimer::singleShot(state.range(), Qt::PreciseTimer, &pending,
                       [&] { list.FindComponent<TControl>("btnStop")->Click(); });
    list.RefreshData();
    state.SetIterationTime(std::max<qint64>(clock.elapsed() - state.range(), 0) / 1000.0);
    state.counters["rows"] = list.Grid1->RowCount() - 1;
  }
  list.Free();
}
BENCHMARK(Stop)->DenseRange(100, 500, 100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  const pelmora::BenchDesk desk(pelmora::RegisterReportBaseClasses);
  pelmora::AddOrders(*pelmora::HostDB, pelmora::kRows);
  benchmark::RunSpecifiedBenchmarks();
}
