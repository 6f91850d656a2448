// The shortage report over stored requirement trees of 63,000 rows on SQLite.
//
// Wanted: on the screen within 2 s, with no statement for each row.
#include <benchmark/benchmark.h>

#include "bench_desk.h"
#include "frame/windows/openers.h"
#include "planning/planning_classes.h"
#include "planning/reports/shortage_report.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"

namespace pelmora {
namespace {

constexpr int kOrders = 300;
// With kOrders this makes 300 * 210 = 63,000 rows.
constexpr int kRowsPerOrder = 210;

void AddTrees(Connection& db) {
  // One transaction around all the inserts: SQLite would otherwise commit each of them separately,
  // which is far slower.
  Transaction transaction(db);
  for (int order = 0; order < kOrders; ++order) {
    const QString number = QString("SO%1").arg(order);
    db.Execute({"INSERT INTO XSDDB (订单号) VALUES (?)", {number}});
    for (int row = 0; row < kRowsPerOrder; ++row) {
      // Row 0 is the root. After it the levels repeat every seven rows as 1, 2, 3, 3, 3, 3, 3, so
      // row 8 starts a new branch at level 1.
      const int level = row == 0 ? 0 : std::min((row - 1) % 7 + 1, 3);
      // Orders share materials: order 0 in row 131 and order 17 in row 0 both get WL2227.
      const int material = (order * 131 + row * 17) % 20'000;
      // Runs from 0 to 127 in quarters. The requirement is stored as usage + 1 and the occupied
      // amount as usage / 2, so the requirement is the larger in every row: a usage of 10 gives 11
      // against 5.
      const double usage = (order + row) % 977 / 4.0;
      db.Execute(
          {"INSERT INTO MRP_SGLBOM_B (订单号,层级,物料编号,品名规格,单位,用量,需求量,本次占用量,单据类型,交货时间)"
           " VALUES (?,?,?,?,'个',?,?,?,'采购订单',?)",
           {number, level, QString("WL%1").arg(material), QString("零件%1").arg(material), usage, usage + 1, usage / 2,
            Variant::FromDate(Today())}});
    }
  }
  transaction.Commit();
}

/// The argument 1 also asks which orders are short.
void ShowAllOrders(benchmark::State& state) {
  for (auto _ : state) {
    auto& report = static_cast<TfbDDQLBiao&>(*OpenReportForm(TfbDDQLBiao::Class()));
    report.cbxQL->SetText(state.range() ? "未齐料" : "");
    // Read after the form is open, so that the counter covers the query and the painting but not
    // the opening. The measured time does include the opening.
    const qint64 statements_before = HostDB->GetConnection().StatementCount();
    report.RunQuery();
    Application().ProcessMessages();
    report.Grid1->Repaint();
    // Without the title row. Each iteration overwrites both counters, so the last one is reported.
    state.counters["rows"] = report.Grid1->RowCount() - 1;
    state.counters["statements"] = double(HostDB->GetConnection().StatementCount() - statements_before);
    report.Free();
  }
}
BENCHMARK(ShowAllOrders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  const pelmora::BenchDesk desk(pelmora::RegisterPlanningClasses);
  // Stored once before the benchmarks run, so both arguments read the same rows.
  pelmora::AddTrees(*pelmora::HostDB);
  benchmark::RunSpecifiedBenchmarks();
}
