// The data grid with 100,000 rows of 35 columns, and a requirement tree of 63,200 rows of 50 columns.
//
// Wanted: a plain fill within 0.3 s and 150 MB, a sort within 0.3 s, a repaint within 10 ms wherever the grid is
// scrolled to, and the same cost at 100 rows as at 100,000 for finding a header, typing a cell and saving a row.
// A tree filled with numbers should take less than half of the instructions that it takes with their texts.
//
// Instructions of the two ways to fill the tree, without the setting up:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='pelmora::*::FillTreeBy*'
//     build/bin/grid_bench --benchmark_filter=FillTree
// and of reading their quantities back, with --toggle-collect='pelmora::*::ReadTreeQuantities*'.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QTemporaryDir>

#include "controls/grid/data_grid.h"
#include "platform/core/number_text.h"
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

constexpr int kTreeRows = 63'200;
constexpr int kTreeCols = 50;
constexpr int kTreeNumbers = 20;  ///< the first columns; the rest hold codes, names, dates and the like

/// A quantity of the tree as the engine has it: many are whole, many are thirds or come with loss. Like the cells
/// that it fills, it holds them at eight decimals.
long double TreeNumber(int col, int row) {
  const int mixed = static_cast<int>((row * 7919LL + col * 104'729LL) % 100'003);
  if (col % 4 == 3 && mixed % 5 == 0) return 0;
  if (col % 3 == 0) return mixed % 2'000;
  if (col % 3 == 1) return std::rint(mixed % 3'000 / 3.0L * 1e8L) / 1e8L;
  return mixed * 1.05L;
}

QString TreeText(int col, int row) {
  const int material = static_cast<int>(row * 7919LL % 10'000);
  switch (col % 6) {
    case 0: return QString("WL-%1").arg(material, 5, 10, QChar('0'));
    case 1: return QString("十字槽沉头螺钉 M%1×%2").arg(material % 50).arg(material % 97);
    case 2:
      return QString("2025-%1-%2").arg(1 + material % 12, 2, 10, QChar('0')).arg(1 + material % 28, 2, 10, QChar('0'));
    case 3: return QString::number(row % 7);
    case 4: return material % 3 == 0 ? QString() : QString("仓库%1").arg(material % 12);
    default: return "件";
  }
}

/// What the engine holds before it writes the tree: its texts and its quantities.
struct TreeRecords {
  TreeRecords() {
    for (int row = 1; row <= kTreeRows; ++row) {
      for (int col = 0; col < kTreeCols; ++col) {
        col < kTreeNumbers ? numbers.push_back(TreeNumber(col, row)) : texts.push_back(TreeText(col, row));
      }
    }
  }
  long double Number(int col, int row) const { return numbers[(row - 1) * kTreeNumbers + col]; }
  const QString& Text(int col, int row) const {
    return texts[(row - 1) * (kTreeCols - kTreeNumbers) + col - kTreeNumbers];
  }

  std::vector<long double> numbers;
  std::vector<QString> texts;
};

const TreeRecords& Tree() {
  static const TreeRecords records;
  return records;
}

struct TreeWindow {
  TreeWindow() {
    grid.SetParent(form.get());
    grid.SetColCount(kTreeCols);
    for (int col = 0; col < kTreeCols; ++col) grid.Columns()[col]->SetDispText(Header(col));
    for (int col = 0; col < kTreeNumbers; ++col) grid.Columns()[col]->SetDataType(cdNumeric);
    grid.SetRowCount(kTreeRows + 2);
  }

  Owned<TForm> form = CreateOwned<TForm>();
  TkvGrid& grid = *Create<TkvGrid>(form.get());
};

/// As the engine has written its rows: each quantity made into its text, empty for none.
void FillTreeByTexts(TkvGrid& grid) {
  std::vector<QString> row_texts(kTreeCols);
  for (int row = 1; row <= kTreeRows; ++row) {
    for (int col = 0; col < kTreeCols; ++col) {
      const long double number = Tree().Number(col, row);
      row_texts[col] = col >= kTreeNumbers               ? Tree().Text(col, row)
                       : std::fabs(number) < kNearlyZero ? QString()
                                                         : FormatDecimal(number, {.decimals = 8});
    }
    grid.SetRowCells(row, row_texts);
  }
}

void FillTreeByNumbers(TkvGrid& grid) {
  std::vector<CellValue> row_values(kTreeCols);
  for (int row = 1; row <= kTreeRows; ++row) {
    for (int col = 0; col < kTreeCols; ++col) {
      row_values[col] = col >= kTreeNumbers ? CellValue(Tree().Text(col, row))
                                            : CellValue(Tree().Number(col, row), NumberForm::Quantity());
    }
    grid.SetRowValues(row, row_values);
  }
}

template <void (*Fill)(TkvGrid&)>
void FillTree(benchmark::State& state) {
  Tree();
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<TreeWindow>();
    state.ResumeTiming();
    Fill(window->grid);
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  TreeWindow window;
  const double before = HeapMegabytes();
  Fill(window.grid);
  state.counters["MB"] = HeapMegabytes() - before;
  state.counters["distinct"] = window.grid.Store().Texts().IdLimit();
}
BENCHMARK(FillTree<FillTreeByTexts>)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FillTree<FillTreeByNumbers>)->Unit(benchmark::kMillisecond)->Iterations(3);

/// What a save or a second run does with the tree's quantities: their numbers, from cells of either kind.
long double ReadTreeQuantities(const TkvGrid& grid) {
  long double sum = 0;
  for (int row = 1; row <= kTreeRows; ++row) {
    for (int col = 0; col < kTreeNumbers; ++col) {
      const std::optional<long double> number = grid.GetNumber(col, row);
      sum += number ? *number : TryStrToFloat(grid.Store().Text(col, row)).value_or(0);
    }
  }
  return sum;
}

template <void (*Fill)(TkvGrid&)>
void ReadTree(benchmark::State& state) {
  TreeWindow window;
  Fill(window.grid);
  for (auto _ : state) benchmark::DoNotOptimize(ReadTreeQuantities(window.grid));
}
BENCHMARK(ReadTree<FillTreeByTexts>)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadTree<FillTreeByNumbers>)->Unit(benchmark::kMillisecond)->Iterations(3);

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
