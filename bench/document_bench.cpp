// Opening, saving and reloading a document, and loading a large query into a grid.

#include <benchmark/benchmark.h>

#include "bench_desk.h"
#include "docbase/docbase_classes.h"
#include "docbase/trial_slip.h"
#include "frame/grids/grid_loading.h"
#include "frame/windows/openers.h"
#include "platform/core/number_text.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"

namespace pelmora {
namespace {

// Besides opening, the time covers the events pending after it and the destruction of the form at
// the end of each pass.
void OpenWindow(benchmark::State& state) {
  for (auto _ : state) {
    const Owned<TForm> slip(OpenBillForm(TfdTrialSlip::Class()));
    Application().ProcessMessages();
  }
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void SaveAndReloadLines(benchmark::State& state) {
  for (auto _ : state) {
    // Opening the slip and typing its lines are left out of the time. Its destruction at the end
    // of the pass is not, since the clock runs again by then.
    state.PauseTiming();
    const Owned<TfdTrialSlip> slip = OpenHiddenBill<TfdTrialSlip>();
    for (int row = 1; row <= state.range(); ++row) {
      slip->Grid1->SetNewCell("物料编号", row, "M" + IntToStr(row));
      slip->Grid1->SetValueCell("数量", row, "2");
    }
    state.ResumeTiming();
    // A refused save is reported as an error, so that its time cannot pass for a result.
    if (slip->CheckSaveBill(SaveMode::kAtOnce) != SaveResult::kDone) state.SkipWithError("not saved");
    slip->OpenBill(slip->Number());
  }
}
BENCHMARK(SaveAndReloadLines)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// 20 columns: a group, 9 texts, a date and 9 numbers.
void MakeWideTable(int rows) {
  QString columns = "ID int IDENTITY, 客户 varchar, 日期 datetime";
  for (int i = 0; i < 9; ++i) columns += QString(", 文%1 varchar, 数%1 float").arg(i);
  HostDB->ExecSQL(Sql("CREATE TABLE WIDE (" + columns + ")"));
  Transaction transaction(*HostDB);
  // Field 0 is ID, which the database numbers itself. Text and number i are fields 3 + 2i and 4 +
  // 2i, up to 19 and 20.
  DataSet table(*HostDB, "SELECT * FROM WIDE");
  for (int row = 0; row < rows; ++row) {
    table.Append();
    table[1].SetAsString("客户" + IntToStr(row % 500));
    table[2].SetAsDateTime(45000 + row % 365);
    for (int i = 0; i < 9; ++i) {
      // The modulus sets how often values repeat: 7 different texts in the first pair, 8,007 in
      // the last. It applies before the factor, so row 10 has 3 * 0.25 = 0.75 in 数0.
      table[3 + 2 * i].SetAsString("物料" + IntToStr(row % (1000 * i + 7)));
      table[4 + 2 * i].SetAsFloat(row % (1000 * i + 7) * 0.25);
    }
    table.Post();
  }
  transaction.Commit();
}

void QueryIntoGridWithSubtotals(benchmark::State& state) {
  QString columns = "客户, 日期";
  for (int i = 0; i < 9; ++i) columns += QString(", 文%1, 数%1").arg(i);
  // Takes ID as a row count, which holds because the new table is filled once, without deletions.
  const auto first_rows = [&](qint64 count) { return Sql("SELECT " + columns + " FROM WIDE WHERE ID<=?", {count}); };
  const Owned<TkvGrid> grid = CreateOwned<TkvGrid>();
  // One row is enough to give the grid its columns, which the grouping and totals below need. This
  // load is not timed.
  OpenQueryToGrid(first_rows(1), *grid);
  grid->SetSumText("总计,小计");
  grid->SetTotal(true);
  grid->Columns()[0]->SetGroup(1);
  for (const char* header : {"数0", "数4", "数8"}) grid->ColumnByHeader(header)->SetTotal(true);
  for (auto _ : state) OpenQueryToGrid(first_rows(state.range()), *grid, {.mode = kLoadClearsRows});
}
BENCHMARK(QueryIntoGridWithSubtotals)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  const pelmora::BenchDesk desk(pelmora::RegisterDocBaseClasses);
  pelmora::TfdTrialSlip::Install(*pelmora::HostDB);
  // As many rows as the largest argument of QueryIntoGridWithSubtotals; a larger argument would
  // need a larger table.
  pelmora::MakeWideTable(100'000);
  benchmark::RunSpecifiedBenchmarks();
}
