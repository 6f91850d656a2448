// A report of 10,000 rows: by the engine alone, 12 columns through a column band as any grid is; and a report form's
// grid printed with its standard format.
//
// Wanted: prepared, and its first page on the screen, within 2 s.
#include <benchmark/benchmark.h>

#include "bench_desk.h"
#include "bench_orders.h"
#include "frame/windows/openers.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/inspection.h"
#include "reportbase/reportbase_classes.h"

namespace pelmora {
namespace {

constexpr int kRows = 10'000;
constexpr int kColumns = 12;

constexpr char kFormat[] = R"(
object Format: TfrTemplate  PaperWidth = 297  PaperHeight = 210
  object Across: TfrBand  BandType = btColumns  DataSetName = 'Columns' end
  object Head: TfrBand  BandType = btHeader
    object Header: TfrMemoView  Text = '栏目'  PerColumn = True  Frame = [sdLeft, sdTop, sdRight, sdBottom] end
  end
  object Lines: TfrBand
    object Cell: TfrMemoView  Text = '[cell]'  PerColumn = True  Grows = True  Frame = [sdLeft, sdRight, sdBottom] end
  end
  object Foot: TfrBand  BandType = btPageFooter
    object Page: TfrMemoView  Text = '[PAGE#]/[TOTALPAGES]' end
  end
end)";

/// The names are long enough to wrap.
QString CellText(int column, int row) {
  return column == 1 ? QString("十字槽沉头螺钉 M%1×%2").arg(row % 50).arg(row % 97)
                     : QString::number(row * column / 4.0);
}

void PrepareAndShow(benchmark::State& state) {
  const Owned<TForm> form = CreateOwned<TForm>();
  form->SetSize(1366, 700);
  auto* report = Create<TfrReport>(form.get());
  auto* columns = Create<TfrUserDataset>(form.get());
  columns->SetName("Columns");
  columns->SetRangeEndCount(kColumns);
  report->SetDataSet(Create<TfrUserDataset>(form.get()));
  report->DataSet()->SetRangeEndCount(kRows);
  report->SetPreview(Create<TfrPreview>(form.get()));
  report->Preview()->SetParent(form.get());
  report->Preview()->SetAlign(alClient);
  report->OnGetValue = [&](const QString& name, Variant& value) {
    if (name == "cell") value = CellText(columns->RecNo(), report->DataSet()->RecNo());
  };
  form->Show();
  Application().ProcessMessages();
  for (auto _ : state) {
    report->LoadFromBytes(kFormat);
    report->PrepareReport();
    report->ShowPreparedReport();
    report->Preview()->Repaint();
  }
  state.counters["pages"] = report->Prepared()->PageCount();
}
BENCHMARK(PrepareAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

/// From the form's print command to its first page painted in a preview beside it.
void PreviewReportForm(benchmark::State& state) {
  auto& report = static_cast<TTrialReport&>(*OpenReportForm(TTrialReport::Class(), "1=1"));
  const Owned<TForm> window = CreateOwned<TForm>();
  window->SetSize(1366, 700);
  auto* preview = Create<TfrPreview>(window.get());
  preview->SetParent(window.get());
  preview->SetAlign(alClient);
  window->Show();
  Application().ProcessMessages();
  for (auto _ : state) {
    report.PrintWithFormat({}, {}, PrintMode::kPreview, preview);
    preview->Repaint();
  }
  state.counters["rows"] = report.Grid1->RowCount() - 1;
  state.counters["pages"] = preview->PageCount();
  report.Free();
}
BENCHMARK(PreviewReportForm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  const pelmora::BenchDesk desk(pelmora::RegisterReportBaseClasses);
  pelmora::AddOrders(*pelmora::HostDB, pelmora::kRows);
  benchmark::RunSpecifiedBenchmarks();
}
