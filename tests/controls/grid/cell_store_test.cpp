#include "controls/grid/cell_store.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "controls/grid/axis_layout.h"
#include "controls/grid/cell_painting.h"
#include "controls/grid/reorder.h"
#include "controls/grid/row_order.h"
#include "controls/grid/row_tree.h"
#include "platform/core/exception.h"
#include "support/memory.h"
#include "support/printers.h"

namespace pelmora {
namespace {

// The pool and the tallies are kept up by every kind of change, with texts and numbers mixed, in single cells and in
// whole rows, in a narrow store and in one wider than a row's first word of columns; a plain table says what they
// should hold.
TEST(CellStore, AgreesWithAPlainTableThroughRandomChanges) {
  for (const int cols : {3, 70}) {
    constexpr int kRows = 40;
    std::mt19937 random(7);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    std::vector<std::vector<QString>> table(kRows, std::vector<QString>(cols));
    CellStore store;
    for (int step = 0; step < 4000; ++step) {
      const int col = below(cols), row = 1 + below(kRows - 1), other = 1 + below(kRows - 1);
      const auto any_text = [&] { return below(5) == 0 ? QString() : QString::number(below(90)); };
      const QString text = any_text();
      if (step % 50 == 0) {
        store.RemoveRows(row, 1);
        store.InsertRow(other);
        table.erase(table.begin() + row);
        table.emplace(table.begin() + other, cols);
      } else if (step % 170 == 1) {
        store.MoveColumn(col, 0);
        for (auto& cells : table) MoveEntry(cells, col, 0);
      } else if (step % 230 == 2) {
        store.DropColumns(col + 1);
        for (auto& cells : table) std::fill(cells.begin() + col + 1, cells.end(), QString());
      } else if (step % 11 == 5) {
        // A row write over cells that hold texts or none, as texts, as values or as held ids.
        std::vector<QString> texts(1 + below(cols - col));
        for (QString& each : texts) each = any_text();
        std::vector<CellValue> values;
        std::vector<TextPool::Id> ids;
        for (const QString& each : texts) {
          values.push_back(each.isEmpty() || below(2) == 0 ? CellValue(each)
                                                           : CellValue(each.toInt(), NumberForm::Decimals(0)));
          ids.push_back(store.Hold(each));
        }
        const int way = below(3);
        way == 0   ? store.SetTexts(col, row, texts)
        : way == 1 ? store.SetValues(col, row, values)
                   : store.SetIds(col, row, ids);
        for (const TextPool::Id id : ids) store.LetGo(id);
        std::copy(texts.begin(), texts.end(), table[row].begin() + col);
      } else if (step % 7 == 3) {
        store.CopyText(col, row, other);
        table[row][col] = table[other][col];
      } else if (step % 3 == 0 && !text.isEmpty()) {
        store.SetNumber(col, row, text.toInt(), NumberForm::Decimals(0));
        table[row][col] = text;
      } else {
        store.SetText(col, row, table[row][col] = text);
      }

      int sum = 0, twin = -1;
      for (int r = kRows - 6; r > 0; --r) {
        ASSERT_EQ(store.Text(col, r), table[r][col]) << cols << " columns, step " << step;
        sum += table[r][col].toInt();
        if (r != row && table[r][col] == "7") twin = r;
      }
      ASSERT_EQ(store.Sum(col, kRows - 5), sum) << cols << " columns, step " << step;
      ASSERT_EQ(store.FindDuplicate(col, "7", row, kRows - 5), twin) << cols << " columns, step " << step;
    }
    for (int r = 1; r < kRows; ++r) {
      for (int c = 0; c < cols; ++c) ASSERT_EQ(store.Text(c, r), table[r][c]) << cols << " columns, " << c << "," << r;
    }
    // A row read at once gives each cell's id, also of columns past its last one, of none and past the rows.
    std::vector<int> read_cols = {-1, cols + 70};
    for (int c = cols - 1; c >= 0; c -= 2) read_cols.push_back(c);
    for (int r = 1; r <= kRows; ++r) {
      std::vector<TextPool::Id> read(read_cols.size(), ~TextPool::Id(0));
      store.RowIds(r, read_cols, read);
      for (size_t at = 0; at < read.size(); ++at) {
        ASSERT_EQ(read[at], store.TextId(read_cols[at], r)) << cols << " columns, " << read_cols[at] << "," << r;
      }
    }
    EXPECT_LE(store.Texts().IdLimit(), 182u) << "released texts and numbers are used again";
  }
}

// A grid is as wide as its widest form, and most rows fill a few of its columns, some far to the right. The rows are
// there before the count: their list is reserved far ahead and costs nothing until touched, and whether the heap
// counts so large a block among its own or maps it apart depends on what was freed before.
TEST(CellStore, ARowCostsWhatItHoldsNotTheWidthOfTheGrid) {
  constexpr int kRows = 20'000, kLastCol = 89;
  const auto heap_bytes = [] {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
  };
  CellStore store;
  store.SetText(kLastCol, 0, "备注");
  store.SetRecordId(kRows, 1);
  const std::array ids = {store.Hold("WL-1"), TextPool::Id(0), store.Hold("件")};
  const size_t before = heap_bytes();
  for (int row = 1; row <= kRows; ++row) {
    store.SetIds(0, row, ids);
    store.SetText(kLastCol, row, "x");
  }
  EXPECT_LT((heap_bytes() - before) / kRows, 100u) << "bytes of a row of three texts";
  for (const TextPool::Id id : ids) store.LetGo(id);
  EXPECT_EQ(store.Text(0, kRows) + store.Text(1, kRows) + store.Text(2, kRows) + store.Text(kLastCol, kRows),
            "WL-1件x");
  EXPECT_EQ(store.Text(kLastCol - 1, kRows), "");
  store.SetText(kLastCol + 40, kRows, "beyond");
  store.SetText(1, kRows, "between");
  EXPECT_EQ(store.Text(kLastCol + 40, kRows) + store.Text(1, kRows) + store.Text(kLastCol, kRows), "beyondbetweenx");
  EXPECT_EQ(store.FindHeader("备注"), kLastCol);
}

TEST(CellStore, ASumRecoversFromAHugeNumberAndFromAText) {
  CellStore store;
  store.SetText(0, 1, "0.01");
  store.Sum(0, 3);
  store.SetText(0, 2, "999,999,999,999,999.99");
  store.SetText(0, 2, "x");
  EXPECT_THROW(store.Sum(0, 3), EConvertError);
  store.SetText(0, 2, "-0.01");
  EXPECT_EQ(store.Sum(0, 3), 0);
}

/// Rows of texts that a store shows from a table, each text held once, as the records of a calculation would be.
class TableSource final : public RowSource {
 public:
  TableSource(CellStore& store, const std::vector<std::vector<QString>>& rows, bool& is_let_go)
      : is_let_go_(is_let_go) {
    for (const std::vector<QString>& row : rows) {
      std::vector<TextPool::Id>& ids = ids_.emplace_back();
      for (const QString& text : row) ids.push_back(text.isEmpty() ? 0 : held_.emplace_back(store.Hold(text)));
      width_ = std::max(width_, static_cast<int>(row.size()));
    }
  }
  void Ids(int index, std::span<const int> cols, std::span<TextPool::Id> ids) const override {
    const std::vector<TextPool::Id>& row = ids_[index];
    for (size_t at = 0; at < cols.size(); ++at)
      ids[at] = cols[at] >= 0 && cols[at] < std::ssize(row) ? row[cols[at]] : 0;
  }
  /// Its columns, those past its width left out: this source's list, which no other source reads right.
  std::unique_ptr<Columns> Prepare(std::span<const int> cols) const override {
    std::vector<int> within(cols.begin(), cols.end());
    for (int& col : within) col = col < width_ ? col : -1;
    return std::make_unique<Columns>(within);
  }
  int Width() const override { return width_; }
  void LetGo(CellStore& store) override {
    for (const TextPool::Id id : held_) store.LetGo(id);
    is_let_go_ = true;
  }

 private:
  std::vector<std::vector<TextPool::Id>> ids_;
  std::vector<TextPool::Id> held_;
  int width_ = 0;
  bool& is_let_go_;
};

// Rows that a source shows read as its rows, through every change around them and in them, and stay sourced until they
// are written: a read, a sum, a duplicate find and a move make no cells. The table beside says what each row shows.
TEST(CellStore, SourcedRowsShowTheirSourceUntilTheyAreWritten) {
  using Rows = std::vector<std::vector<QString>>;
  const Rows source_rows = {{"A", "2", ""}, {"B", "", "x"}, {"A", "3.5", "y"}, {"C", "4", ""}};
  struct Case {
    const char* name;
    std::function<void(CellStore&, Rows&)> change;
    int sourced_after;
  };
  const std::vector<Case> cases = {
      {"read only", [](CellStore&, Rows&) {}, 4},
      {"a cell written",
       [](CellStore& store, Rows& table) {
         store.SetText(1, 3, "7");
         table[3][1] = "7";
       },
       3},
      {"a cell emptied",
       [](CellStore& store, Rows& table) {
         store.SetText(0, 2, "");
         table[2][0] = "";
       },
       3},
      {"a row of ids written over part of one",
       [](CellStore& store, Rows& table) {
         const std::array ids = {store.HoldNumber(8, NumberForm::Decimals(0)), TextPool::Id(0)};
         store.SetIds(1, 4, ids);
         for (const TextPool::Id id : ids) store.LetGo(id);
         table[4][1] = "8";
         table[4][2] = "";
       },
       3},
      {"a text copied into one",
       [](CellStore& store, Rows& table) {
         store.CopyText(2, 1, 3);
         table[1][2] = table[3][2];
       },
       3},
      {"rows inserted and removed around them",
       [](CellStore& store, Rows& table) {
         store.InsertRow(2);
         table.insert(table.begin() + 2, std::vector<QString>(3));
         store.SetText(0, 2, "new");
         table[2][0] = "new";
         store.RemoveRows(4, 1);
         table.erase(table.begin() + 4);
       },
       3},
      {"rows moved and reordered",
       [](CellStore& store, Rows& table) {
         store.MoveRow(1, 4);
         MoveWithin(table, 1, 4);
         store.ReorderRows(1, {3, 1, 4, 2});
         Reorder(table, 1, std::vector<int>{3, 1, 4, 2});
       },
       4},
      {"a column moved",
       [](CellStore& store, Rows& table) {
         store.MoveColumn(2, 0);
         for (auto& cells : table) MoveEntry(cells, 2, 0);
       },
       0},
      {"every row made", [](CellStore& store, Rows&) { store.FillSourcedRows(); }, 0},
      {"every row removed",
       [](CellStore& store, Rows& table) {
         store.RemoveRows(1, 4);
         table.resize(1);
       },
       0},
  };
  for (const Case& each : cases) {
    CellStore store;
    store.SetTexts(0, 0, std::array<QString, 3>{"料号", "数量", "备注"});
    store.SetText(0, 5, "below");
    bool is_let_go = false;
    store.SetSourcedRows(1, 4, std::make_shared<TableSource>(store, source_rows, is_let_go));
    static constexpr std::array kCols = {2, -1, 0, 9};
    const CellStore::ColumnList prepared_before = store.Prepare(kCols);
    Rows table = {{"料号", "数量", "备注"}};
    table.insert(table.end(), source_rows.begin(), source_rows.end());
    table.push_back({"below", "", ""});
    const auto expect_table = [&](const char* when) {
      for (int row = 0; row < std::ssize(table); ++row) {
        for (int col = 0; col < 3; ++col) {
          EXPECT_EQ(store.Text(col, row), table[row][col]) << each.name << ", " << when << ", " << col << "," << row;
        }
        std::array<TextPool::Id, 4> ids;
        store.RowIds(row, kCols, ids);
        for (size_t at = 0; at < kCols.size(); ++at) EXPECT_EQ(ids[at], store.TextId(kCols[at], row)) << each.name;
        // A list prepared before the change reads as one prepared after it.
        const CellStore::ColumnList prepared_now = store.Prepare(kCols);
        for (const CellStore::ColumnList* list : {&prepared_before, &prepared_now}) {
          store.RowIds(row, *list, ids);
          for (size_t at = 0; at < kCols.size(); ++at) EXPECT_EQ(ids[at], store.TextId(kCols[at], row)) << each.name;
        }
      }
      // A column read at once, also past the last row, reads as its cells one by one.
      for (const int col : {-1, 0, 1, 2, 9}) {
        std::vector<TextPool::Id> column(table.size() + 2);
        store.ColumnIds(col, 0, column);
        for (int row = 0; row < std::ssize(column); ++row) {
          EXPECT_EQ(column[row], store.TextId(col, row)) << each.name << ", " << when << ", " << col << "," << row;
        }
      }
    };
    // The columns of the quantities and the codes, wherever they have moved.
    const auto col_of = [&](const QString& header) {
      return int(std::ranges::find(table[0], header) - table[0].begin());
    };
    const auto sum = [&] {
      long double total = 0;
      const int col = col_of("数量");
      for (int row = 1; row < std::ssize(table); ++row) total += table[row][col].toDouble();
      return total;
    };
    const auto a_row = [&](int skipped) {
      for (int row = 1; row < std::ssize(table); ++row) {
        if (row != skipped && table[row][col_of("料号")].compare("a", Qt::CaseInsensitive) == 0) return row;
      }
      return -1;
    };
    // Tallies taken before the change are kept true by it.
    EXPECT_EQ(store.Sum(1, std::ssize(table)), sum()) << each.name;
    EXPECT_EQ(store.FindDuplicate(0, "a", 1, std::ssize(table)), a_row(1)) << each.name;
    expect_table("before");
    EXPECT_EQ(store.SourcedRows(), 4) << each.name << ": reading makes no row";
    each.change(store, table);
    expect_table("after");
    EXPECT_EQ(store.Sum(col_of("数量"), std::ssize(table)), sum()) << each.name;
    EXPECT_EQ(store.FindDuplicate(col_of("料号"), "a", 0, std::ssize(table)), a_row(0)) << each.name;
    EXPECT_EQ(store.SourcedRows(), each.sourced_after) << each.name;
    EXPECT_EQ(is_let_go, each.sourced_after == 0) << each.name << ": the source goes with its last row";
    // Made rows keep their texts after the source has handed back what it held.
    store.FillSourcedRows();
    EXPECT_TRUE(is_let_go) << each.name;
    expect_table("made");
  }
}

// A second source, or a clear, takes the place of the first: its rows that are left become ordinary rows first. A
// sourced row that is removed goes without being made.
TEST(CellStore, ASourceThatIsReplacedLeavesItsRowsAsTheyWere) {
  CellStore store;
  bool first_gone = false, second_gone = false;
  store.SetSourcedRows(
      1, 2, std::make_shared<TableSource>(store, std::vector<std::vector<QString>>{{"a"}, {"b"}}, first_gone));
  store.EditExtras(0, 2).tag = 7;
  store.SetRecordId(2, 9);
  store.SetSourcedRows(
      2, 2, std::make_shared<TableSource>(store, std::vector<std::vector<QString>>{{"c"}, {"d"}}, second_gone));
  EXPECT_TRUE(first_gone);
  // A row that a source takes over keeps nothing of what it held.
  EXPECT_EQ(store.Extras(0, 2).tag, 0);
  EXPECT_EQ(store.RecordId(2), 0);
  EXPECT_EQ(store.Text(0, 1) + store.Text(0, 2) + store.Text(0, 3), "acd");
  EXPECT_EQ(store.SourcedRows(), 2);
  // Without tallies, a sourced row goes without being made.
  store.RemoveRows(2, 1);
  EXPECT_EQ(store.Text(0, 1) + store.Text(0, 2) + store.Text(0, 3), "ad");
  EXPECT_EQ(store.SourcedRows(), 1);
  EXPECT_EQ(store.Sum(1, 3), 0) << "a column that the source leaves empty";
  store.InsertRow(1);
  store.SetText(0, 1, "b");
  EXPECT_EQ(store.FindDuplicate(0, "D", 0, 4), 3);
  EXPECT_EQ(store.SourcedRows(), 1);
  store.ClearDataRows({});
  EXPECT_EQ(store.SourcedRows(), 0);
  EXPECT_EQ(store.Text(0, 2) + store.Text(0, 3), "");
  store.SetText(0, 2, "e");
  EXPECT_EQ(store.Text(0, 2), "e");
}

// A list of columns prepared while one source shows rows reads the rows of the source that follows it as they are.
TEST(CellStore, AListPreparedForOneSourceReadsTheNextOneRight) {
  CellStore store;
  bool first_gone = false, second_gone = false;
  store.SetSourcedRows(1, 1,
                       std::make_shared<TableSource>(store, std::vector<std::vector<QString>>{{"a"}}, first_gone));
  const std::array cols = {1, 0};
  const CellStore::ColumnList list = store.Prepare(cols);
  store.SetSourcedRows(
      2, 1, std::make_shared<TableSource>(store, std::vector<std::vector<QString>>{{"c", "x"}}, second_gone));
  for (const int row : {1, 2}) {
    std::array<TextPool::Id, 2> ids;
    store.RowIds(row, list, ids);
    EXPECT_EQ(store.Texts().Text(ids[0]) + store.Texts().Text(ids[1]), row == 1 ? "a" : "xc") << row;
  }
}

// What a reader of a number cell's text sees is what the engine has written as text for the same number.
TEST(NumberCells, MakeTheTextOfTheirForm) {
  const struct {
    long double number;
    NumberForm form;
    const char* text;
    long double read_back;
  } cases[] = {
      {1250.125L, NumberForm::Quantity(), "1250.125", 1250.125L},
      {1.0L / 3, NumberForm::Quantity(), "0.33333333", 0.33333333L},
      {2.0L / 3, NumberForm::Quantity(), "0.66666667", 0.66666667L},
      {-2.5L, NumberForm::Quantity(), "-2.5", -2.5L},
      {0.1L + 0.2L, NumberForm::Quantity(), "0.3", 0.3L},
      {5e-10L, NumberForm::Quantity(), "", 0},  // nearly none is none
      {3e-9L, NumberForm::Quantity(), "0", 0},  // not nearly none, but rounds to 0
      {10'000'000'000'000.5L, NumberForm::Quantity(), "10000000000000.5", 10'000'000'000'000.5L},
      {2.675L, NumberForm::Decimals(2), "2.68", 2.68L},  // 15 digits first, so as on paper
      {7.5L, NumberForm::Decimals(0), "8", 8},
      {0, NumberForm::Decimals(4), "0", 0},
      {-0.004L, NumberForm::Decimals(2), "0", 0},
      {0, NumberForm::Usage(), "", 0},
      {1e-12L, NumberForm::Usage(), "0", 0},
      {0.125L, NumberForm::Usage(), "0.125", 0.125L},
      {0.1L + 0.2L, NumberForm::Shortest(), "0.3", 0.3L},
      {30, NumberForm::Shortest(), "30", 30},
      {1e20L, NumberForm::Shortest(), "1E20", 1e20L},
  };
  for (const auto& c : cases) {
    CellStore store;
    store.SetNumber(2, 1, c.number, c.form);
    EXPECT_EQ(store.Text(2, 1), c.text) << c.text;
    EXPECT_EQ(store.Number(2, 1).value_or(0), c.read_back) << c.text;
  }
}

TEST(NumberCells, CountInSumsAndKeyChecksAsTheirTexts) {
  CellStore store;
  store.SetText(0, 1, "1.5");
  store.SetNumber(0, 2, 2.25L, NumberForm::Quantity());
  EXPECT_EQ(store.Sum(0, 4), 3.75L);
  store.SetNumber(0, 3, 1.0L / 3, NumberForm::Quantity());
  EXPECT_EQ(store.Sum(0, 4), 3.75L + 0.33333333L) << "the tally takes what the cell shows, not 1/3";
  store.SetText(0, 2, "x");
  EXPECT_THROW(store.Sum(0, 4), EConvertError);
  store.SetText(0, 2, "2");
  EXPECT_EQ(store.Sum(0, 4), 3.83333333L);

  store.SetNumber(1, 1, 5, NumberForm::Quantity());
  store.SetText(1, 2, "5");
  store.SetNumber(1, 3, 5.000000001L, NumberForm::Quantity());
  store.SetNumber(1, 4, 6, NumberForm::Decimals(2));
  EXPECT_EQ(store.FindDuplicate(1, "5", 1, 5), 2);
  EXPECT_EQ(store.FindDuplicate(1, "5", 2, 5), 1);
  EXPECT_EQ(store.FindDuplicate(1, "6", 4, 5), -1);
  EXPECT_TRUE(store.ShowsSame(1, 2, 1)) << "a text and a number";
  EXPECT_TRUE(store.ShowsSame(1, 3, 2)) << "two numbers that round alike";
  EXPECT_FALSE(store.ShowsSame(1, 4, 3));
  EXPECT_FALSE(store.ShowsSame(1, 5, 4)) << "an empty cell";
}

// A writer holds a text, or another store's number, once and writes its id into many rows; the cells keep it after
// the writer lets go, and the tallies count it.
TEST(CellStore, HeldIdsFillCellsThatOutliveTheHold) {
  CellStore tree;
  tree.SetNumber(0, 1, 1.0L / 3, NumberForm::Quantity());
  tree.SetText(1, 1, "M-1");
  CellStore store;
  EXPECT_EQ(store.Sum(0, 4), 0);
  const std::array held = {store.HoldCopy(tree, 0, 1), store.HoldCopy(tree, 1, 1), store.Hold("采购订单")};
  for (int row = 1; row <= 3; ++row) store.SetIds(0, row, held);
  for (const TextPool::Id id : held) store.LetGo(id);
  store.SetText(1, 1, "M-2");
  EXPECT_EQ(store.Number(0, 3), 0.33333333L) << "a number stays a number";
  EXPECT_EQ(store.Text(0, 2), "0.33333333");
  EXPECT_EQ(store.Text(1, 2), "M-1");
  EXPECT_EQ(store.Text(1, 3), "M-1") << "the rewritten cell left the others their text";
  EXPECT_EQ(store.Text(2, 3), "采购订单");
  EXPECT_NEAR(double(store.Sum(0, 4)), 0.99999999, 1e-12);
  EXPECT_EQ(store.FindDuplicate(1, "m-1", 2, 4), 3);
}

// A text that one cell alone shows, made of two held texts when it is read; it holds them as long as it is shown.
TEST(CellStore, AJoinedCellShowsItsPartsAsOneText) {
  CellStore store;
  const TextPool::Id order = store.Hold("SO-1*#*"), material = store.Hold("WL-1"),
                     number = store.HoldNumber(2.5L, NumberForm::Quantity());
  const std::array joined = {store.HoldJoined(order, material), store.HoldJoined(order, number),
                             store.HoldJoined(order, 0)};
  for (int row = 1; row <= 3; ++row) store.SetIds(0, row, std::span(&joined[row - 1], 1));
  for (const TextPool::Id id : {order, material, number, joined[0], joined[1], joined[2]}) store.LetGo(id);
  EXPECT_EQ(store.Text(0, 1) + "|" + store.Text(0, 2) + "|" + store.Text(0, 3), "SO-1*#*WL-1|SO-1*#*2.5|SO-1*#*");
  EXPECT_EQ(store.Number(0, 2), std::nullopt) << "a text, though its tail is a number";

  store.SetText(0, 4, "SO-1*#*WL-1");
  EXPECT_NE(store.TextId(0, 4), store.TextId(0, 1)) << "the typed text is not the joined one";
  EXPECT_TRUE(store.ShowsSame(0, 4, 1));
  EXPECT_EQ(store.FindDuplicate(0, "so-1*#*wl-1", 4, 5), 1);
  CellStore other;
  const TextPool::Id copied = other.HoldCopy(store, 0, 2), typed = other.Hold("SO-1*#*2.5");
  EXPECT_EQ(copied, typed) << "a copy is a plain text";

  store.SetText(0, 1, {});
  store.SetText(0, 2, {});
  EXPECT_EQ(store.Texts().Text(order), "SO-1*#*") << "still held by row 3";
  EXPECT_EQ(store.Texts().Text(material), "") << "gone with row 1";
  store.SetText(0, 3, {});
  EXPECT_EQ(store.Texts().Text(order), "");
}

// Two sheets are written side by side from one tree, which both only read: a copy of a cell whose text is made when it
// is read gives that text without keeping it there.
TEST(CellStore, CopiesTheTextsOfAStoreThatTwoThreadsReadAtOnce) {
  CellStore tree;
  const struct {
    CellValue value;
    const char* shown;
  } cases[] = {{"SO-1", "SO-1"},
               {{1.0L / 3, NumberForm::Quantity()}, "0.33333333"},
               {{2.5L, NumberForm::Shortest()}, "2.5"},
               {{12345678901234.5L, NumberForm::Decimals(1)}, "12345678901234.5"},
               {{0.0L, NumberForm::Usage()}, ""}};
  constexpr int kRows = 2000;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 0; col < std::ssize(cases); ++col) tree.SetValues(col, row, std::span(&cases[col].value, 1));
  }
  // Joined texts of the first row's cells, one for each row, none of them read yet.
  const TextPool::Id order = tree.Hold("SO-1*#*"), tail = tree.HoldCopy(tree, 1, 1);
  for (int row = 1; row <= kRows; ++row) {
    const TextPool::Id joined = tree.HoldJoined(order, tail);
    tree.SetIds(std::ssize(cases), row, std::span(&joined, 1));
    tree.LetGo(joined);
  }
  tree.LetGo(order);
  tree.LetGo(tail);
  const int width = std::ssize(cases) + 1;
  const auto shown = [&](int col) { return col < std::ssize(cases) ? QString(cases[col].shown) : "SO-1*#*0.33333333"; };

  std::array<CellStore, 2> copies;
  std::array<QStringList, 2> read;
  {
    std::array<std::thread, 2> threads;
    for (size_t at = 0; at < threads.size(); ++at) {
      threads[at] = std::thread([&, at] {
        for (int row = 1; row <= kRows; ++row) {
          for (int col = 0; col < width; ++col) {
            const TextPool::Id id = copies[at].HoldCopy(tree, col, row);
            copies[at].SetIds(col, row, std::span(&id, 1));
            copies[at].LetGo(id);
            if (row == kRows) read[at] += tree.TextCopy(col, row);
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  // Neither kept a text in the tree: a number's or a joined text read there is still made afresh each time.
  for (const int col : {1, width - 1}) {
    for (const int row : {1, kRows}) {
      EXPECT_FALSE(tree.TextCopy(col, row).isSharedWith(tree.TextCopy(col, row))) << col << ' ' << row;
    }
  }
  for (size_t at = 0; at < copies.size(); ++at) {
    for (int col = 0; col < width; ++col) {
      EXPECT_EQ(read[at][col], shown(col)) << col;
      EXPECT_EQ(copies[at].Text(col, 1), shown(col)) << col;
      EXPECT_EQ(copies[at].Text(col, kRows), shown(col)) << col;
      EXPECT_EQ(tree.Text(col, kRows), shown(col)) << col;
    }
    EXPECT_EQ(copies[at].Number(1, 7), 0.33333333L) << "a number stays a number";
    EXPECT_EQ(copies[at].Number(width - 1, 7), std::nullopt) << "a joined text becomes a plain one";
  }
}

/// What the process has in memory now of what it uses: the heap's free pages are given back first.
size_t LiveBytes() {
  malloc_trim(0);
  return ResidentBytes();
}

/// Rows of one joined text each, as a sheet of new suggestions shows its 物料订单编号.
class JoinedSource final : public RowSource {
 public:
  JoinedSource(std::vector<TextPool::Id> ids) : ids_(std::move(ids)) {}
  void Ids(int index, std::span<const int> cols, std::span<TextPool::Id> ids) const override {
    for (size_t at = 0; at < cols.size(); ++at) ids[at] = cols[at] == 0 ? ids_[index] : 0;
  }
  int Width() const override { return 1; }
  void LetGo(CellStore& store) override {
    for (const TextPool::Id id : ids_) store.LetGo(id);
  }

 private:
  std::vector<TextPool::Id> ids_;
};

// A sheet shows hundreds of thousands of such rows after a large run. A row costs its place in the store and the entry
// of its text; a joined text, which no lookup finds, takes no room among the texts that are looked up. The texts stay
// found all the same, also after joined ones have gone and left their entries free.
TEST(CellStore, ARowOfAJoinedTextCostsLittleMoreThanItsEntry) {
  constexpr int kRows = 140'000, kOrders = 1'400, kMaterials = 1'000;
  CellStore store;
  std::vector<TextPool::Id> orders, materials;
  for (int at = 0; at < kOrders; ++at) orders.push_back(store.Hold(QString("SO-%1*#*").arg(at)));
  for (int at = 0; at < kMaterials; ++at) materials.push_back(store.Hold(QString("WL-%1").arg(at)));
  std::vector<TextPool::Id> gone;
  for (int at = 0; at < 1'000; ++at) gone.push_back(store.HoldJoined(orders[at], materials[at]));
  for (const TextPool::Id id : gone) store.LetGo(id);

  std::vector<TextPool::Id> joined;
  joined.reserve(kRows);
  const size_t before = LiveBytes();
  for (int row = 0; row < kRows; ++row) {
    joined.push_back(store.HoldJoined(orders[row / (kRows / kOrders)], materials[row % kMaterials]));
  }
  store.SetSourcedRows(1, kRows, std::make_shared<JoinedSource>(std::move(joined)));
  // An entry takes 48 bytes, a row of the store 24, the source's id 4.
  EXPECT_LT((LiveBytes() - before) / kRows, 88u) << "bytes of a row";

  EXPECT_EQ(store.Text(0, 1) + "|" + store.Text(0, kRows),
            QString("SO-0*#*WL-0|SO-%1*#*WL-%2").arg(kOrders - 1).arg((kRows - 1) % kMaterials));
  for (const int at : {0, kOrders / 2, kOrders - 1}) {
    const TextPool::Id again = store.Hold(QString("SO-%1*#*").arg(at));
    EXPECT_EQ(again, orders[at]) << at;
    store.LetGo(again);
  }
  for (int at = 0; at < kMaterials; ++at) store.SetText(0, 1 + at, QString("WL-%1").arg(at));
  EXPECT_EQ(store.FindDuplicate(0, "wl-999", 0, kRows + 1), kMaterials);
  for (const TextPool::Id id : orders) store.LetGo(id);
  for (const TextPool::Id id : materials) store.LetGo(id);
  EXPECT_EQ(store.Text(0, 2), "WL-1") << "held by its cell";
  EXPECT_EQ(store.Text(0, kRows), QString("SO-%1*#*WL-%2").arg(kOrders - 1).arg((kRows - 1) % kMaterials))
      << "held by its joined text";
}

TEST(NumberCells, TravelWithTheirRowsAndColumns) {
  CellStore store;
  for (int row = 1; row <= 3; ++row) {
    const CellValue values[] = {QString("WL-%1").arg(row), {row * 1.5L, NumberForm::Quantity()}, "件"};
    store.SetValues(0, row, values);
  }
  store.MoveRow(1, 3);
  store.MoveColumn(1, 0);
  const auto row_texts = [&](int row) {
    return store.Text(0, row) + "|" + store.Text(1, row) + "|" + store.Text(2, row);
  };
  EXPECT_EQ(row_texts(1), "3|WL-2|件");
  EXPECT_EQ(row_texts(3), "1.5|WL-1|件");
  store.ReorderRows(1, {3, 1, 2});
  EXPECT_EQ(row_texts(1), "1.5|WL-1|件");
  store.ClearDataRows({0});
  EXPECT_EQ(store.Number(0, 2), 3.0L) << "a kept column keeps its numbers as numbers";
  EXPECT_EQ(store.Text(1, 2), "");

  store.SetText(0, 2, "3.5");
  EXPECT_EQ(store.Number(0, 2), std::nullopt) << "a text written over a number";
  EXPECT_EQ(store.Text(0, 2), "3.5");
  store.SetNumber(0, 2, 0, NumberForm::Quantity());
  EXPECT_EQ(store.TextId(0, 2), 0u) << "a quantity of none is an empty cell";
}

TEST(NumberCells, SortAmongTextsByWhatTheyShow) {
  CellStore store;
  store.SetText(0, 1, "10");
  store.SetNumber(0, 2, 9.5L, NumberForm::Quantity());
  store.SetNumber(0, 3, 100, NumberForm::Decimals(2));
  store.SetText(0, 4, "9.5");
  store.SetNumber(0, 5, 1.0L / 3, NumberForm::Quantity());
  for (int row = 1; row <= 5; ++row) store.SetText(1, row, QString::number(row));
  const auto order = [&] {
    QString rows;
    for (int row = 1; row <= 5; ++row) rows += store.Text(1, row);
    return rows;
  };
  SortBlocks(store, {{1, 6}}, {.col = 0, .numeric = true});
  EXPECT_EQ(order(), "52413") << "equal numbers keep their order";
  SortBlocks(store, {{1, 6}}, {.col = 0, .numeric = false});
  EXPECT_EQ(order(), "51324") << "by the texts' bytes";
}

// A block of many rows and one of few among many texts are put in order alike, either way up, equal rows keeping their
// order.
TEST(CellStore, SortsBlocksOfAnySizeStably) {
  constexpr int kRows = 40;
  for (const bool ascending : {true, false}) {
    for (const RowBlock block : {RowBlock{1, kRows + 1}, RowBlock{5, 12}}) {
      CellStore store;
      std::vector<TextPool::Id> others;
      for (int at = 0; at < 300; ++at) others.push_back(store.Hold("other " + QString::number(at)));
      std::vector<std::pair<QString, QString>> table(1);
      for (int row = 1; row <= kRows; ++row) {
        table.emplace_back(row % 9 == 0 ? QString() : QString::number(row % 7), QString::number(row));
        store.SetText(0, row, table.back().first);
        store.SetText(1, row, table.back().second);
      }
      std::stable_sort(table.begin() + block.first, table.begin() + block.end, [&](const auto& one, const auto& other) {
        return ascending ? one.first < other.first : other.first < one.first;
      });
      SortBlocks(store, {block}, {.col = 0, .numeric = false, .ascending = ascending});
      for (int row = 1; row <= kRows; ++row) {
        EXPECT_EQ(store.Text(1, row), table[row].second) << ascending << ", block from " << block.first << ", " << row;
      }
      for (const TextPool::Id id : others) store.LetGo(id);
    }
  }
}

TEST(AxisLayout, HiddenCellsTakeNoRoom) {
  // One fixed cell, then cells of 10 pixels and a line, of which 3 and 4 are hidden.
  const TGridAxisDrawInfo axis({.count = 9, .fixed = 1, .first = 2, .available = 38, .extent = [](int i) {
                                  return i == 3 || i == 4 ? -1 : 10;
                                }});
  EXPECT_EQ(axis.SpanOf(5)->start, 22);
  EXPECT_EQ(axis.LastWhole(), 5);
  EXPECT_EQ(axis.CellsEnd(), 38);
  for (const auto& [position, cell] : {std::pair{10, 0}, {11, 2}, {22, 5}, {60, 8}, {66, -1}}) {
    EXPECT_EQ(axis.CellAt(position), cell) << position;
  }
  EXPECT_EQ(axis.FirstToShow(8), 7);
  EXPECT_EQ(axis.FirstToReveal(6), 5);
  EXPECT_EQ(axis.Step(2, 2), 6);
  EXPECT_EQ(axis.Step(5, -9), 1);
}

TEST(RowTree, KeepsParentsThroughInsertionAndRemoval) {
  RowTree tree;
  tree.Resize(8);
  for (int row = 1; const int level : {0, 1, 2, 2, 1, 0, 1}) tree.SetLevel(row++, level);
  const auto parents = [&] {
    QString text;
    for (int row = 1; row < tree.Count(); ++row) text += QString::number(tree.Parent(row));
    return text;
  };
  tree.BuildParents();
  EXPECT_EQ(parents(), "0122106");
  tree.Insert(3);
  EXPECT_EQ(parents(), "01222107");
  tree.Remove(2, tree.BranchEnd(2));
  EXPECT_EQ(parents(), "0103");
}

// What draws an expander, an assembly's icon or a bold branch asks this: a deeper row that begins a tree of its own is
// nobody's child, and the header, the last row and rows outside the tree have none.
TEST(RowTree, ARowHasChildrenOnlyWhereTheNextRowHangsBelowIt) {
  RowTree tree;
  tree.Resize(6);
  for (int row = 1; const int level : {0, 1, 2, 3, 1}) tree.SetLevel(row++, level);
  tree.SetBeginsTree(4, true);
  QString answers;
  for (int row = -1; row <= tree.Count(); ++row) answers += tree.HasChildren(row) ? u'+' : u'-';
  EXPECT_EQ(answers, "--++----");
}

TEST(RowTree, CollapsesAtAnyDepth) {
  RowTree tree;
  tree.Resize(40);
  for (int row = 1; row < 40; ++row) tree.SetLevel(row, row);
  tree.BuildParents();
  tree.SetCollapsed(2, true);
  EXPECT_TRUE(tree.IsShown(2));
  EXPECT_FALSE(tree.IsShown(39));
}

TEST(MoneyRuler, HoldsDigitsOnly) {
  for (const auto& [amount, digits] : {std::pair{"1,234.5", "123450"}, {"12", "1200"}, {"-0.567", "-056"}, {"", ""}}) {
    EXPECT_EQ(MoneyDigits(amount), digits);
  }
}

}  // namespace
}  // namespace pelmora
