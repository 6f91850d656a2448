// The BOM tools on 4,000 BOMs of ten lines each, in four levels.
#include <benchmark/benchmark.h>

#include "bench_desk.h"
#include "documents/bom/bom_batch_editor.h"
#include "documents/bom/bom_browser.h"
#include "documents/bom/cycle_check.h"
#include "documents/bom/where_used_report.h"
#include "documents/documents_classes.h"
#include "frame/windows/openers.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"

namespace pelmora {
namespace {

// Four levels of 1,000 products each: P0 to P999 are the top, and P3000 to P3999 contain bought
// parts only.
constexpr int kBoms = 4000;
constexpr int kBomsPerLevel = 1000;
constexpr int kBoughtParts = 8000;

/// Each BOM has three sub-assemblies of the next level, six parts, and the one screw that all of them use.
void StoreBoms() {
  Connection& database = *HostDB;
  Transaction transaction(database);
  const auto add_material = [&](const QString& code) {
    database.Execute(
        {"INSERT INTO SPMCB (物料编号,品名规格,计量单位,类型) VALUES (?,?,'个','半成品')", {code, "品名" + code}});
  };
  add_material("SCREW");
  for (int part = 0; part < kBoughtParts; ++part) add_material(QString("M%1").arg(part));
  for (int bom = 0; bom < kBoms; ++bom) {
    const QString product = QString("P%1").arg(bom);
    add_material(product);
    database.Execute({"INSERT INTO BOMDB (编号,产品编号) VALUES (?,?)", {product + "->", product}});
    const int next_level = (bom / kBomsPerLevel + 1) * kBomsPerLevel;
    for (int line = 0; line < 10; ++line) {
      const int scatter = bom * 7 + line * 131;
      const QString component = line == 0 ? "SCREW"
                                : line <= 3 && next_level < kBoms
                                    ? QString("P%1").arg(next_level + scatter % kBomsPerLevel)
                                    : QString("M%1").arg(scatter % kBoughtParts);
      database.Execute({"INSERT INTO BOMDB_ITEM (编号,子件编号,用量) VALUES (?,?,'2')", {product + "->", component}});
    }
  }
  transaction.Commit();
}

/// From opening the report to its 4,000 rows.
void WhereUsed(benchmark::State& state) {
  for (auto _ : state) {
    auto& report = static_cast<TfbYZLInBomBiao&>(*OpenReportForm(TfbYZLInBomBiao::Class()));
    report.cPM->SetText("SCREW");
    report.RunQuery();
    state.counters["rows"] = report.Grid1->RowCount() - 1;
    // Runs with the clock on, so the time includes freeing the form.
    Application().FreeForms();
  }
}
BENCHMARK(WhereUsed)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stored BOMs have no cycle, so this times a search that finds nothing.
void CycleCheck(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindBomCycles(*HostDB));
}
BENCHMARK(CycleCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

template <class Form>
void OpenTree(benchmark::State& state) {
  for (auto _ : state) {
    OpenSingleForm(Form::Class());
    Application().FreeForms();
  }
}
BENCHMARK(OpenTree<TfBomList>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenTree<TfdBomBatch>)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  // Must precede StoreBoms, which writes through HostDB. Declared after the application, the desk
  // is also destroyed before it.
  const pelmora::BenchDesk desk(pelmora::RegisterDocumentClasses);
  pelmora::StoreBoms();
  benchmark::RunSpecifiedBenchmarks();
}
