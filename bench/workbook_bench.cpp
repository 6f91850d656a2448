// Excel export and import, on SQLite.
//
// Wanted: 100,000 rows of 20 cells exported within 5 s, and 10,000 rows imported within 5 s.
#include <benchmark/benchmark.h>

#include "bench_desk.h"
#include "controls/grid/data_grid.h"
#include "docbase/excel_export.h"
#include "platform/core/number_text.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/inspection.h"
#include "platform/workbook/sheet_writer.h"
#include "reportbase/import_wizard.h"
#include "reportbase/reportbase_classes.h"

namespace pelmora {
namespace {

// Filling the grid stays outside the loop; only the export is timed. Even columns hold text and
// odd ones are numeric.
void ExportRows(benchmark::State& state) {
  constexpr int kColumns = 20;
  const Owned<TkvGrid> grid = CreateOwned<TkvGrid>();
  while (grid->Columns().Count() < kColumns) grid->Columns().Add();
  // One more than the rows asked for, because row 0 is the title row and the data starts at 1.
  grid->SetRowCount(int(state.range()) + 1);
  for (int col = 0; col < kColumns; ++col) {
    grid->Columns()[col]->SetDispText("栏" + IntToStr(col));
    if (col % 2) grid->Columns()[col]->SetDataType(cdNumeric);
    // The divisor sets how soon a column repeats itself: column 0 after 7 rows, column 1 after
    // 507, column 19 after 9507. The export thus meets columns of few and of many different
    // values.
    for (int row = 1; row < grid->RowCount(); ++row)
      grid->SetCells(col, row, (col % 2 ? "" : "物料") + IntToStr(row % (500 * col + 7)));
  }
  // Both iterations write to the same path.
  for (auto _ : state) ExportGridToExcel(*grid, HomePath("export.xlsx"));
}
BENCHMARK(ExportRows)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Writes its own workbook first, untimed, and then works the wizard through its controls as a user
// would.
void ImportMaterials(benchmark::State& state) {
  SheetWriter sheet;
  sheet.WriteHeader({"物料编号", "品名规格", "计量单位", "完成周期", "参考进价"});
  for (int row = 1; row <= state.range(); ++row) {
    // Texts and numbers are mixed: row 31 ends in 31 % 30 = 1 and 31 * 0.25 = 7.75.
    const QList<Variant> cells = {"M" + IntToStr(row), "螺丝 " + IntToStr(row), "个", row % 30, row * 0.25};
    for (int col = 0; col < cells.size(); ++col) sheet.Write(row, col, cells[col]);
  }
  sheet.Save(HomePath("import.xlsx"));

  const auto wizard = TfrmImportData::CreateForTable("SPMCB", "物料编号");
  wizard->Show();
  wizard->FindComponent<TEdit>("edtFileName")->SetText(HomePath("import.xlsx"));
  for (auto _ : state) wizard->FindComponent<TControl>("BitBtn1")->Click();
  // Counts what is in the table afterwards, not what the file offered, so rows that were not
  // stored show up as a difference from the argument.
  state.counters["rows"] = HostDB->GetConnection().QueryValue("SELECT COUNT(*) FROM SPMCB").ToInt();
}
// A single iteration, since a second click would meet the material numbers that the first one had
// stored.
BENCHMARK(ImportMaterials)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  // Declared after the application, so it is destroyed before it.
  const pelmora::BenchDesk desk(pelmora::RegisterReportBaseClasses);
  benchmark::RunSpecifiedBenchmarks();
}
