#include "controls/grid/cell_store.h"

#include <gtest/gtest.h>

#include <random>

#include "controls/grid/axis_layout.h"
#include "controls/grid/cell_painting.h"
#include "controls/grid/reorder.h"
#include "controls/grid/row_tree.h"
#include "platform/core/exception.h"
#include "support/printers.h"

namespace pelmora {
namespace {

// The pool and the tallies are kept up by every kind of change; a plain table says what they should hold.
TEST(CellStore, AgreesWithAPlainTableThroughRandomChanges) {
  constexpr int kCols = 3, kRows = 40;
  std::mt19937 random(7);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  std::vector<std::vector<QString>> table(kRows, std::vector<QString>(kCols));
  CellStore store;
  for (int step = 0; step < 4000; ++step) {
    const int col = below(kCols), row = 1 + below(kRows - 1), other = 1 + below(kRows - 1);
    const QString text = below(5) == 0 ? QString() : QString::number(below(90));
    if (step % 50 == 0) {
      store.RemoveRows(row, 1);
      store.InsertRow(other);
      table.erase(table.begin() + row);
      table.emplace(table.begin() + other, kCols);
    } else if (step % 170 == 1) {
      store.MoveColumn(col, 0);
      for (auto& cells : table) MoveEntry(cells, col, 0);
    } else if (step % 7 == 3) {
      store.CopyText(col, row, other);
      table[row][col] = table[other][col];
    } else {
      store.SetText(col, row, table[row][col] = text);
    }

    int sum = 0, twin = -1;
    for (int r = kRows - 6; r > 0; --r) {
      ASSERT_EQ(store.Text(col, r), table[r][col]) << step;
      sum += table[r][col].toInt();
      if (r != row && table[r][col] == "7") twin = r;
    }
    ASSERT_EQ(store.Sum(col, kRows - 5), sum) << step;
    ASSERT_EQ(store.FindDuplicate(col, "7", row, kRows - 5), twin) << step;
  }
  EXPECT_LE(store.Texts().IdLimit(), 92u) << "released texts are used again";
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
