// A report of 10,000 rows and 12 columns, printed through a column band as any grid is. report_bench measures it
// through a report form.
//
// Wanted: prepared, and its first page on the screen, within 2 s.
#include <benchmark/benchmark.h>

#include "platform/report/prepared_report.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/inspection.h"

namespace pelmora {
namespace {

// Three times the 97-row cycle of CellText would fit many times over, so wrapped names of
// differing lengths keep recurring down the pages.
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
  // Column 1 is text, the others are quarters. Row 120 gives "M20×23" in column 1, from 120 % 50
  // and 120 % 97; row 3 gives 1.5 in column 2.
  return column == 1 ? QString("十字槽沉头螺钉 M%1×%2").arg(row % 50).arg(row % 97)
                     : QString::number(row * column / 4.0);
}

// The form, the datasets and the preview are built once, outside the timed loop. The form owns
// them, so the references that the handler captures stay valid through each iteration.
void PrepareAndShow(benchmark::State& state) {
  const Owned<TForm> form = CreateOwned<TForm>();
  form->SetSize(1366, 700);
  auto* report = Create<TfrReport>(form.get());
  auto* columns = Create<TfrUserDataset>(form.get());
  // Must match DataSetName of the band Across in kFormat, which names the dataset that the cells
  // are repeated over.
  columns->SetName("Columns");
  columns->SetRangeEndCount(kColumns);
  report->SetDataSet(Create<TfrUserDataset>(form.get()));
  report->DataSet()->SetRangeEndCount(kRows);
  report->SetPreview(Create<TfrPreview>(form.get()));
  report->Preview()->SetParent(form.get());
  report->Preview()->SetAlign(alClient);
  report->OnGetValue = [&](const QString& name, Variant& value) {
    // Answers [cell] from the current record of both datasets. A value asked for under another
    // name is left as it came.
    if (name == "cell") value = CellText(columns->RecNo(), report->DataSet()->RecNo());
  };
  form->Show();
  // Lets the window settle before the clock starts, so that its first showing is not counted.
  Application().ProcessMessages();
  for (auto _ : state) {
    // The format is parsed anew in each iteration, so parsing is part of the measured time.
    report->LoadFromBytes(kFormat);
    report->PrepareReport();
    report->ShowPreparedReport();
    // The goal includes the first page on the screen, so painting has to happen inside the loop.
    report->Preview()->Repaint();
  }
  state.counters["pages"] = report->Prepared()->PageCount();
}
BENCHMARK(PrepareAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  // Takes the benchmark's own flags out of argv before the application reads the rest.
  benchmark::Initialize(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
