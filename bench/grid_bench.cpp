// The data grid with 100,000 rows of 35 columns.
//
// Wanted: a plain fill within 0.3 s and 150 MB, a sort within 0.3 s, a repaint within 10 ms wherever the grid is
// scrolled to, and the same cost at 100 rows as at 100,000 for finding a header, typing a cell and saving a row.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QTemporaryDir>

#include "controls/grid/data_grid.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace pelmora {
namespace {

constexpr int kCols = 35;
constexpr int kManyRows = 100'000;
constexpr int kCodeCol = 0;
constexpr int kNameCol = 1;
constexpr int kQuantityCol = 2;
constexpr int kAmountCol = 3;

QString Header(int col) { return QString("栏目%1号").arg(col); }

/// Every code differs; names, quantities and the rest repeat more and more often.
QString CellText(int col, int row) {
  const int mixed = static_cast<int>(row * 7919LL % 100'003);
  if (col == kCodeCol) return QString("WL-%1").arg(mixed, 6, 10, QChar('0'));
  if (col == kNameCol) return QString("十字槽沉头螺钉 M%1×%2").arg(mixed % 50).arg(mixed % 97);
  if (col < 8) return QString::number(mixed % 20'000 / 4.0);
  return col % 3 == 0 ? QString() : col % 3 == 1 ? QString("仓库%1").arg(mixed % 12) : QString::number(mixed % 500);
}

/// Made once, each text with memory of its own, as a data set would hand them over.
const std::vector<QString>& AllTexts() {
  static const std::vector<QString> texts = [] {
    std::vector<QString> all;
    for (int i = 0; i < kManyRows * kCols; ++i) all.push_back(CellText(i % kCols, 1 + i / kCols));
    return all;
  }();
  return texts;
}

std::span<const QString> RowTexts(int row) { return std::span(AllTexts()).subspan((row - 1) * kCols, kCols); }

struct GridWindow {
  explicit GridWindow(int rows) {
    form->SetSize(1366, 700);
    grid.SetParent(form.get());
    grid.SetAlign(alClient);
    grid.SetColsChange(cdbNo);
    grid.SetValidMaxPos(true);
    grid.SetFixBottomRow(1);
    grid.SetUnique(true);
    grid.SetSumText("合计");
    grid.SetColCount(kCols);
    for (int col = 0; col < kCols; ++col) grid.Columns()[col]->SetDispText(Header(col));
    grid.SetColWidths(kCodeCol, 90);
    grid.SetColWidths(kNameCol, 130);
    for (const int col : {kQuantityCol, kAmountCol}) {
      grid.Columns()[col]->SetDataType(cdNumeric);
      grid.Columns()[col]->SetTotal(true);
    }
    grid.Columns()[kAmountCol]->SetScript(Header(kQuantityCol) + "*2");
    for (int row = 1; row <= rows; ++row) grid.SetRowCells(row, RowTexts(row));
    grid.UpdateTotals();
    form->Show();
    Application().ProcessMessages();
  }

  Owned<TForm> form = CreateOwned<TForm>();
  TkvGrid& grid = *Create<TkvGrid>(form.get());
};

double HeapMegabytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

void FillCellByCell(benchmark::State& state) {
  AllTexts();
  GridWindow window(0);
  for (auto _ : state) {
    window.grid.Reset();
    for (int row = 1; row <= kManyRows; ++row) {
      for (int col = 0; const QString& text : RowTexts(row)) window.grid.SetCells(col++, row, text);
    }
  }
  // Measured with texts that nobody else holds.
  window.grid.Reset();
  const double before = HeapMegabytes();
  for (int i = 0; i < kManyRows * kCols; ++i) {
    window.grid.SetCells(i % kCols, 1 + i / kCols, CellText(i % kCols, 1 + i / kCols));
  }
  state.counters["MB"] = HeapMegabytes() - before;
}
BENCHMARK(FillCellByCell)->Unit(benchmark::kMillisecond)->Iterations(3);

void FillRowByRow(benchmark::State& state) {
  AllTexts();
  GridWindow window(0);
  for (auto _ : state) {
    window.grid.Reset();
    for (int row = 1; row <= kManyRows; ++row) window.grid.SetRowCells(row, RowTexts(row));
  }
}
BENCHMARK(FillRowByRow)->Unit(benchmark::kMillisecond)->Iterations(3);

void SortByColumn(benchmark::State& state) {
  GridWindow window(kManyRows);
  bool ascending = false;
  for (auto _ : state) window.grid.CustomSort(-1, static_cast<int>(state.range()), ascending = !ascending);
}
BENCHMARK(SortByColumn)->Arg(kCodeCol)->Arg(kNameCol)->Arg(kQuantityCol)->Unit(benchmark::kMillisecond)->Iterations(4);

void RepaintAfterAJump(benchmark::State& state) {
  GridWindow window(kManyRows);
  for (auto _ : state) {
    window.grid.SetTopRow((window.grid.TopRow() + 31'337) % (kManyRows - 30));
    window.grid.Repaint();
  }
}
BENCHMARK(RepaintAfterAJump)->Unit(benchmark::kMillisecond);

void RecomputeAFormulaColumn(benchmark::State& state) {
  GridWindow window(kManyRows);
  for (auto _ : state) window.grid.CalcTotal();
}
BENCHMARK(RecomputeAFormulaColumn)->Unit(benchmark::kMillisecond)->Iterations(2);

void FindHeader(benchmark::State& state) {
  GridWindow window(static_cast<int>(state.range()));
  const QString header = Header(kCols - 1);
  for (auto _ : state) benchmark::DoNotOptimize(window.grid.GetValueCell(header, 50));
}
BENCHMARK(FindHeader)->Arg(100)->Arg(kManyRows);

/// A new key, checked for being unique, and a quantity with its formula and totals.
void TypeTwoCells(benchmark::State& state) {
  GridWindow window(static_cast<int>(state.range()));
  window.grid.SetFocus();
  int count = 0;
  const auto type = [&] {
    for (const int col : {kCodeCol, kQuantityCol}) {
      window.grid.FocusCell(col, 10);
      window.grid.TypeText(QString::number(++count % 1000));
      window.grid.HideEditor();
    }
  };
  type();  // the first key check reads the column
  for (auto _ : state) type();
}
BENCHMARK(TypeTwoCells)->Arg(100)->Arg(kManyRows)->Unit(benchmark::kMicrosecond);

/// A row in the middle goes into its record, which is found by its id.
void SaveOneRow(benchmark::State& state) {
  const int rows = static_cast<int>(state.range());
  GridWindow window(rows);
  const QTemporaryDir folder;
  Connection db(folder.filePath("bench.db"), Connection::IfMissing::kCreate);
  db.Execute(Sql("CREATE TABLE LINES(ID int IDENTITY, code varchar, quantity float)"));
  Transaction transaction(db);
  for (int row = 1; row <= rows; ++row) db.Execute(Sql("INSERT INTO LINES(code) VALUES(?)", {RowTexts(row)[0]}));
  DataSet lines(db, Sql("SELECT * FROM LINES"));
  lines.Locate("ID", 1);
  int count = 0;
  for (auto _ : state) {
    window.grid.SetCells(kQuantityCol, rows / 2, QString::number(++count));
    lines.Locate("ID", rows / 2);
    lines.Edit();
    window.grid.SaveCell(lines["code"], kCodeCol, rows / 2);
    window.grid.SaveCell(lines["quantity"], kQuantityCol, rows / 2);
    lines.Post();
  }
}
BENCHMARK(SaveOneRow)->Arg(100)->Arg(kManyRows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  const pelmora::TApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
