// A document list of 100,000 rows and 10 columns on SQLite.
//
// Wanted: on the screen within 2 s, and an answer to the stop button within 0.1 s. 10,000 of its rows printed with the
// format that the program carries: prepared, and the first page on the screen, within 2 s.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>

#include "bench_desk.h"
#include "bench_orders.h"
#include "frame/data/queries.h"
#include "frame/windows/openers.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview.h"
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

/// As the first print of a list does: the carried format stored as the list's own, then prepared and shown.
void PrintPreview(benchmark::State& state) {
  const QString owner = OpenList("1=0").Name();
  HostDB->ExecSQL("INSERT INTO PRINTS (name, owner, DEFT, Data) VALUES ('标准格式', ?, 'V', ?)",
                  {owner, Variant::FromBytes(ReadFile(HomePath("cfg/biaoBaseClass.frf")))});
  Application().FreeForms();
  TTrialList& list = OpenList("数量<500");
  const Owned<TForm> window = CreateOwned<TForm>();
  window->SetSize(1366, 700);
  auto* preview = Create<TfrPreview>(window.get());
  preview->SetParent(window.get());
  preview->SetAlign(alClient);
  window->Show();
  Application().ProcessMessages();
  for (auto _ : state) {
    list.PrintWithFormat({}, {}, PrintMode::kPreview, preview);
    preview->Repaint();
  }
  state.counters["rows"] = list.Grid1->RowCount() - 1;
  state.counters["pages"] = preview->Report() ? preview->Report()->PageCount() : 0;
  list.Free();
}
BENCHMARK(PrintPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  const pelmora::BenchDesk desk(pelmora::RegisterReportBaseClasses);
  pelmora::AddOrders(*pelmora::HostDB, pelmora::kRows);
  benchmark::RunSpecifiedBenchmarks();
}
