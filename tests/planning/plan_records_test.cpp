// The tree as records: each quantity reads and shows as its cell would, and a tree goes into records and back whole.

#include "planning/engine/plan_records.h"

#include "generated_factory.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/analysis_test.h"
#include "support/memory.h"

namespace pelmora {
namespace {

/// The text of an amount, and what QuantityOf and ParseFraction read from it, are those of the cell's own text.
void ExpectShownAs(const Amount& amount, const QString& text, const char* made) {
  EXPECT_EQ(TextOf(amount, 8), text) << made;
  EXPECT_EQ(amount.IsBlank(), text.isEmpty()) << made << " " << text;
  EXPECT_EQ(amount.Quantity(), QuantityOf(text)) << made << " " << text;
  const tdFraction read = ParseFraction(text);
  EXPECT_EQ(amount.value, text.isEmpty() ? 0 : read.Numerator()) << made << " " << text;
  EXPECT_EQ(amount.below, text.isEmpty() ? 1 : read.Denominator()) << made << " " << text;
}

TEST(Amounts, ReadAndShowAsTheirCells) {
  // Halves at the last decimal, thirds, a sum that binary misses, near zero, large, negative.
  const long double quantities[] = {0,
                                    1,
                                    263,
                                    789.45L,
                                    1.005L,
                                    0.125000005L,
                                    1.0L / 3,
                                    2.0L / 3,
                                    0.1L + 0.2L,
                                    0.3L,
                                    4e-9L,
                                    9e-10L,
                                    -5e-9L,
                                    -0.5L,
                                    123456.789012345L,
                                    9876543.21L,
                                    1e13L + 0.5L,
                                    2.675L,
                                    33.075L * 0.05L,
                                    1578.9L / 3,
                                    1e-12L};
  for (const long double quantity : quantities) {
    ExpectShownAs(Amount::OfQuantity(quantity), QuantityText(quantity), "quantity");
    for (const int decimals : {8, 2, 0}) {
      ExpectShownAs(Amount::OfDecimal(quantity, decimals), DecimalText(quantity, decimals), "decimal");
    }
    for (const long double below : {1.0L, 3.0L, 0.5L, 7.0L}) {
      const tdFraction fraction(quantity * below, below);
      ExpectShownAs(Amount::OfFraction(fraction), fraction.ToTextOrEmpty(), "fraction");
      ExpectShownAs(Amount::OfFraction(fraction * ParseFraction("2/3")),
                    (fraction * ParseFraction("2/3")).ToTextOrEmpty(), "fraction");
    }
  }
}

TEST(Amounts, RoundUpToPacksAsTheirTexts) {
  const struct {
    Amount wanted;
    const char* pack;
  } cases[] = {{Amount::OfQuantity(7), "5"},
               {Amount::OfQuantity(2.7L), "0.9"},
               {Amount::OfQuantity(2.70000001L), "0.9"},
               {Amount::OfQuantity(7), ""},
               {Amount::OfQuantity(7), "-5"},
               {Amount::OfDecimal(0, 8), "5"},
               {Amount::OfDecimal(0, 8), ""},
               {{}, "5"},
               {Amount::OfFraction({10, 3}), "2"},
               {Amount::OfFraction({10, 3}), ""},
               {Amount::OfDecimal(1001, 8), "1,000"}};
  for (const auto& [wanted, pack] : cases) {
    const QString text = TextOf(wanted, 8);
    ExpectShownAs(RoundedToPack(wanted, QuantityOf(pack)), RoundToPack(text, pack), "pack");
  }
}

/// The levels of the rows, which stand for the rows themselves.
std::vector<int> LevelsOf(const TreeRows& rows) {
  std::vector<int> levels;
  for (const TreeRecord& row : rows) levels.push_back(row.level);
  return levels;
}

TEST(TreeRows, KeepTheirOrderAcrossBlocks) {
  constexpr int kBlock = int(TreeRows::kBlockRows);
  TreeRows rows;
  std::vector<int> expected;
  for (int each = 0; each < 2 * kBlock + 5; ++each) {
    rows.emplace_back().level = short(each);
    expected.push_back(each);
  }
  TreeRecord added;
  // The first row, the last of a block, the first of the next, and the end.
  for (const int at : {0, kBlock - 1, kBlock, int(expected.size())}) {
    added.level = short(-at - 1);
    EXPECT_EQ(rows.insert(rows.begin() + at, added)->level, added.level) << at;
    expected.insert(expected.begin() + at, added.level);
  }
  ASSERT_EQ(LevelsOf(rows), expected);
  for (const int at : {kBlock + 1, kBlock, 0}) {
    EXPECT_EQ(rows.erase(rows.begin() + at)->level, expected[at + 1]) << at;
    expected.erase(expected.begin() + at);
  }
  const auto after_last = rows.erase(rows.end() - 1);
  EXPECT_EQ(after_last - rows.begin(), std::ssize(rows));
  expected.pop_back();
  ASSERT_EQ(LevelsOf(rows), expected);

  // A row that is let go from the front leaves the others where they were, also past a block's end.
  for (int each = 0; each < kBlock + 3; ++each) {
    rows.pop_front();
    expected.erase(expected.begin());
    ASSERT_EQ(rows.front().level, expected.front()) << each;
  }
  EXPECT_EQ(LevelsOf(rows), expected);
  EXPECT_EQ(rows[rows.size() - 1].level, expected.back());
  while (!rows.empty()) rows.pop_front();
  rows.emplace_back().level = 7;
  EXPECT_EQ(LevelsOf(rows), std::vector<int>{7});
}

/// To the last bit.
bool IsSame(const Amount& one, const Amount& other) {
  return one.value == other.value && one.below == other.below && one.shown == other.shown;
}

/// Every field of a record as it was put.
void ExpectSameRecord(const TreeRecord& kept, const TreeRecord& put, const std::string& how) {
  for (size_t at = 0; at < size_t(Figure::kCount); ++at) {
    EXPECT_TRUE(IsSame(kept.Get(Figure(at)), put.Get(Figure(at)))) << how << ", figure " << at;
  }
  const auto fields = [](const TreeRecord& row) {
    return std::tuple(row.material, row.master, row.figures, row.line, row.usage, row.bom, row.document_kind,
                      row.order_day, row.due_day, row.source_row, row.level, row.is_substitute, row.is_reserved,
                      row.is_changed);
  };
  EXPECT_EQ(fields(kept), fields(put)) << how;
}

TEST(TreeRecords, KeepEveryFieldAndEveryQuantityExactly) {
  using Limits = std::numeric_limits<long double>;
  // Quantities that need every bit of a long double, and some beyond a double's range.
  const Amount amounts[] = {{},
                            Amount::OfQuantity(263),
                            Amount::OfQuantity(1.0L / 3),
                            Amount::OfQuantity(-0.1L - 0.2L),
                            Amount::OfQuantity(123456.789012345L),
                            Amount::OfDecimal(0, 2),
                            Amount::OfDecimal(2.0L / 3, 3),
                            Amount::OfFraction({10, 3}),
                            Amount::OfFraction({1, 7.5L}),
                            Amount::OfFraction({6, 3}),
                            {1e-4000L, 1, Shown::kQuantity},
                            {-1e4000L, 3e-4000L, Shown::kFraction},
                            {Limits::max(), Limits::min(), Shown::kFraction},
                            {Limits::denorm_min(), 1, Shown::kDecimal},
                            {12, 1, Shown::kOfLine},
                            {0.5L, 1, Shown::kAsRead}};
  ASSERT_NE(Amount::OfFraction({1, 7.5L}).below, 1);
  constexpr size_t kFractions = 4;  // only the first four figures may be fractions
  TreeRecord put{.material = 70000,
                 .master = 1 << 30,
                 .figures = TreeRecord::kNone,
                 .line = 123456,
                 .usage = 65537,
                 .bom = 2,
                 .document_kind = TreeRecord::kNone,
                 .order_day = 45000,
                 .due_day = 1'095'000,
                 .source_row = 700000,
                 .level = -3,
                 .is_substitute = true,
                 .is_reserved = false,
                 .is_changed = true};
  for (size_t first = 0; first < std::size(amounts); ++first) {
    // Each amount in each figure, beside the others.
    std::array<Amount, size_t(Figure::kCount)> expected;
    for (size_t at = 0; at < expected.size(); ++at) {
      expected[at] = amounts[(first + at) % std::size(amounts)];
      if (at >= kFractions) expected[at].below = 1;
      put.Put(Figure(at), expected[at]);
    }
    const std::string how = "from amount " + std::to_string(first);
    for (size_t at = 0; at < expected.size(); ++at) {
      EXPECT_TRUE(IsSame(put.Get(Figure(at)), expected[at])) << how << ", figure " << at;
      EXPECT_EQ(put.IsBlank(Figure(at)), expected[at].IsBlank()) << how << ", figure " << at;
      EXPECT_EQ(put.Quantity(Figure(at)), expected[at].Quantity()) << how << ", figure " << at;
    }
    // Copied, and moved about among other rows.
    TreeRows rows;
    for (int each = 0; each < int(TreeRows::kBlockRows) + 2; ++each) rows.emplace_back().level = short(each);
    rows.push_back(put);
    rows.insert(rows.begin(), put);
    rows.erase(rows.begin() + 1);
    ExpectSameRecord(rows.front(), put, how + ", inserted");
    ExpectSameRecord(rows.back(), put, how + ", appended");
    ExpectSameRecord(rows[TreeRows::kBlockRows], TreeRecord{.level = short(TreeRows::kBlockRows)}, how + ", beside");
  }
}

// Cells that show the same number share its text by the number's key: two numbers must have the same key exactly when
// they are equal, whatever their sign, size or fraction.
TEST(PackedNumbers, HaveTheSameKeyExactlyWhenTheyAreEqual) {
  using Limits = std::numeric_limits<long double>;
  const long double values[] = {0,
                                -0.0L,
                                1,
                                -1,
                                2,
                                0.5L,
                                -0.5L,
                                1.0L / 3,
                                -1.0L / 3,
                                0.1L + 0.2L,
                                0.3L,
                                263,
                                1e4000L,
                                -1e4000L,
                                1e-4000L,
                                Limits::max(),
                                -Limits::max(),
                                Limits::min(),
                                Limits::denorm_min(),
                                -Limits::denorm_min()};
  for (const long double first : values) {
    for (const long double second : values) {
      const PackedNumber packed_first(first), packed_second(second);
      EXPECT_EQ(packed_first.Key() == packed_second.Key(), first == second) << double(first) << " " << double(second);
    }
  }
}

class PlanRecordsTest : public ModuleTest<RegisterPlanningClasses> {
 protected:
  PlanRecordsTest() {
    GenerateFactory(Db(), {.materials = 400, .levels = 4, .made_per_level = 25, .orders = 12, .is_varied = true});
  }
};
ON_SQLITE(PlanRecordsTest);

QStringList CellsOf(const TkvGrid& grid) {
  QStringList rows;
  for (int row = 0; row < grid.GetMaxPos(); ++row) {
    QStringList cells;
    for (int col = 0; col < grid.ColCount(); ++col) cells += grid.GetCells(col, row);
    rows += cells.join(u'\t');
  }
  return rows;
}

/// The first row that differs, or nothing.
QString FirstDifference(const QStringList& shown, const QStringList& expected) {
  for (qsizetype row = 0; row < std::max(shown.size(), expected.size()); ++row) {
    if (shown.value(row) != expected.value(row))
      return QString("row %1\nshown:    %2\nexpected: %3").arg(row).arg(shown.value(row), expected.value(row));
  }
  return {};
}

// A figure that the engine writes as a text is held as its number only where the number reads as the same text.
TEST_P(PlanRecordsTest, AFigureTextIsKeptAsItsNumberOnlyWhereItReadsTheSame) {
  auto& plan = OpenDocument<TfdMPSDan3>();
  const QString numbers[] = {"1000", "-3",     "1234.5", "0.25",    "123456789012345",
                             "0",    "-0.125", "0.0005", "0.00001", "0.123456789012345"};
  const QString texts[] = {
      " 12", "1.50", "007", ".5",       "1e5",  "1234567890123456",   "12345678901234567", "1/3", "1,000", "00.5",
      "0.",  "0.50", "0.0", "0.000001", "-0.0", "0.1234567890123456", "0.00000123"};
  GridSheet tree(*plan.grdsglBom);
  std::array<QString, size_t(Col::kCount)> row;
  for (const auto& list : {std::span<const QString>(numbers), std::span<const QString>(texts)}) {
    for (const QString& text : list) {
      for (const Col col : {Col::kStock, Col::kPack, Col::kName}) row[size_t(col)] = text;
      const int at = tree.Append();
      tree.SetRow(at, row);
      for (const Col col : {Col::kStock, Col::kPack, Col::kName}) {
        const int position = plan.grdsglBom->FindColumn(HeaderOf(col));
        EXPECT_EQ(plan.grdsglBom->GetCells(position, at), text);
        const bool is_number = col != Col::kName && list.data() == numbers;
        EXPECT_EQ(plan.grdsglBom->GetNumber(position, at).has_value(), is_number) << text << " " << HeaderOf(col);
      }
    }
  }
}

// A planner types what he likes into a figure's cell, and his text is what the row shows until it is netted again.
TEST_P(PlanRecordsTest, AFigureTypedByHandIsShownAsTypedWhereverItsRowGoes) {
  auto& plan = OpenDocument<TfdMPSDan3>();
  const Col figure_cols[] = {Col::kUsage,    Col::kLoss,      Col::kHandedDown, Col::kSuggested,
                             Col::kRequired, Col::kAvailable, Col::kTaken,      Col::kNet};
  const QString typed[] = {"1,000", " 12", "1/3", "007", ".5", "1e5", "2.50", "-0", "0.333333333333"};
  {
    GridSheet tree(*plan.grdsglBom);
    std::array<QString, size_t(Col::kCount)> row;
    row[size_t(Col::kMaterial)] = "X";
    for (size_t first = 0; first < std::size(typed); ++first) {
      for (size_t at = 0; at < std::size(figure_cols); ++at) {
        row[size_t(figure_cols[at])] = typed[(first + at) % std::size(typed)];
      }
      tree.SetRow(tree.Append(), row);
    }
  }
  PlanRecords records = ReadTree(GridSheet(*plan.grdsglBom));
  // Rows come before them and go again.
  records.rows.insert(records.rows.begin() + 1, TreeRecord{});
  records.rows.insert(records.rows.begin() + 1, TreeRecord{});
  records.rows.erase(records.rows.begin() + 2);
  ASSERT_EQ(records.rows.size(), std::size(typed) + 2);
  for (size_t first = 0; first < std::size(typed); ++first) {
    const TreeRecord& row = records.rows[first + 2];
    for (size_t at = 0; at < std::size(figure_cols); ++at) {
      const QString& text = typed[(first + at) % std::size(typed)];
      EXPECT_EQ(CellText(records, row, figure_cols[at], {}), text) << first << " " << HeaderOf(figure_cols[at]);
      EXPECT_EQ(row.Quantity(Figure(at)), QuantityOf(text)) << text;
    }
  }
}

// Substitutes, fractions, packs and dates of a run, and what a loaded tree shows instead.
TEST_P(PlanRecordsTest, ATreeGoesIntoRecordsAndBackWhole) {
  auto& plan = OpenDocument<TfdMPSDan3>();
  for (TComboBox* box : {plan.cbxDDFX.get(), plan.cbxCGFX.get(), plan.cbxSCFX.get()}) box->SetText("净需求量");
  plan.cbxFloor->SetText("至尾阶");
  plan.chkattrTHL->SetChecked(true);
  ExpectForm("TfrmPopForm", [&](TForm&) {
    plan.selectGrid->SelectRow(1, plan.selectGrid->GetMaxPos() - 1);
    Click(plan, "btnOk");
  });
  Click(plan, "SpeedButton1");
  Click(plan, "btnRunFX");
  auto& copy = OpenDocument<TfdMPSDan3>();
  for (const bool is_loaded : {false, true}) {
    if (is_loaded) {
      Click(plan, "aSave");
      plan.OpenBill(plan.Number());
    }
    const QStringList shown = CellsOf(*plan.grdsglBom);
    ASSERT_GT(shown.size(), 100);
    ASSERT_TRUE(shown.join(u'\n').contains("\tY\t")) << "no substitute";
    // A stored fraction comes back as a decimal.
    ASSERT_EQ(shown.join(u'\n').contains(u'/'), !is_loaded);
    PlanRecords records = ReadTree(GridSheet(*plan.grdsglBom));
    EXPECT_EQ(records.rows.size(), size_t(shown.size()));
    copy.grdsglBom->Reset();
    {
      GridSheet rows(*copy.grdsglBom);
      WriteTree(std::move(records), rows, {});
    }
    EXPECT_EQ(FirstDifference(CellsOf(*copy.grdsglBom), shown), "") << is_loaded;

    // Written back unchanged, it changes nothing.
    PlanRecords changed = ReadTree(GridSheet(*plan.grdsglBom));
    for (TreeRecord& row : changed.rows) row.is_changed = true;
    {
      GridSheet rows(*plan.grdsglBom);
      WriteChanges(changed, rows, {});
    }
    EXPECT_EQ(FirstDifference(CellsOf(*plan.grdsglBom), shown), "") << is_loaded;
  }
}

// Numbers of the same digits but not the same size, of both signs, both signs of 0, and fractions, each show as
// themselves wherever they come in a tree's figures.
TEST_P(PlanRecordsTest, EachFigureOfATreeShowsItsOwnNumber) {
  auto& plan = OpenDocument<TfdMPSDan3>();
  ExpectForm("TfrmPopForm", [&](TForm&) {
    plan.selectGrid->SelectRow(1, plan.selectGrid->GetMaxPos() - 1);
    Click(plan, "btnOk");
  });
  Click(plan, "SpeedButton1");
  Click(plan, "btnRunFX");
  const auto records = [&] {
    PlanRecords read = ReadTree(GridSheet(*plan.grdsglBom));
    int count = 0;
    for (TreeRecord& row : read.rows) {
      for (size_t at = 0; at < row.values.size(); ++at, ++count) {
        // Mostly powers of two, which share every digit of precision, between very small and very large.
        const long double value = count % 37 == 0 ? -0.0L : std::ldexp(count % 5 ? 1.0L : -3.0L, count % 1500 - 600);
        row.Put(Figure(at), at % 4 ? Amount::OfQuantity(value) : Amount::OfDecimal(value, 2 + count % 3));
        // And fractions below powers of two, which share their digits with 1.
        if (at < 4 && count % 7 == 3)
          row.Put(Figure(at), Amount::OfFraction({count % 10 * 2 + 1.0L, 2.0L * (1 << count % 3)}));
      }
    }
    return read;
  };
  const PlanRecords expected = records();
  ASSERT_GT(expected.rows.size(), 100u);
  PlanRecords written_records = records();
  auto& copy = OpenDocument<TfdMPSDan3>();
  copy.grdsglBom->Reset();
  {
    GridSheet rows(*copy.grdsglBom);
    WriteTree(std::move(written_records), rows, {});
  }
  const GridSheet written(*copy.grdsglBom);
  ASSERT_EQ(written.End(), int(expected.rows.size()));
  for (int row = 1; row < written.End(); ++row) {
    for (const Col col : {Col::kUsage, Col::kLoss, Col::kHandedDown, Col::kSuggested, Col::kRequired, Col::kAvailable,
                          Col::kTaken, Col::kNet}) {
      EXPECT_EQ(written.Text(col, row), CellText(expected, expected.rows[row], col, {})) << row << " " << HeaderOf(col);
    }
  }
}

// A large run's records take hundreds of megabytes, which the suggestions' sheets need once the tree is written.
TEST_P(PlanRecordsTest, ALargeTreeGivesBackWhatItsRecordsTookOnceItIsWritten) {
  auto& plan = OpenDocument<TfdMPSDan3>();
  ExpectForm("TfrmPopForm", [&](TForm&) {
    plan.selectGrid->SelectRow(1, plan.selectGrid->GetMaxPos() - 1);
    Click(plan, "btnOk");
  });
  Click(plan, "SpeedButton1");
  Click(plan, "btnRunFX");
  PlanRecords records = ReadTree(GridSheet(*plan.grdsglBom));
  const size_t run_rows = records.rows.size();
  ASSERT_GT(run_rows, 10u);
  auto& copy = OpenDocument<TfdMPSDan3>();
  copy.grdsglBom->Reset();
  // The run's rows again and again, as a run of many orders has them, among what it makes beside them and keeps: the
  // heap cannot shrink below that by itself.
  constexpr size_t kRows = 150'000;
  QStringList kept;
  for (size_t at = 1; records.rows.size() < kRows; at = at % (run_rows - 1) + 1) {
    records.rows.push_back(records.rows[at]);
    if (records.rows.size() % 64 == 0) kept += QString("建议 %1").arg(records.rows.size());
  }
  const size_t before = ResidentBytes();
  {
    GridSheet rows(*copy.grdsglBom);
    WriteTree(std::move(records), rows, {});
  }
  EXPECT_LT(ResidentBytes(), before) << "the grid's rows take less than the records took";
  const GridSheet written(*copy.grdsglBom);
  ASSERT_EQ(written.End(), int(kRows));
  const GridSheet run(*plan.grdsglBom);
  for (const int row : {1, int(kRows) - 1}) {
    const int run_row = (row - 1) % int(run_rows - 1) + 1;
    for (const Col col : {Col::kMaterial, Col::kOrder, Col::kRequired, Col::kSuggested})
      EXPECT_EQ(written.Text(col, row), run.Text(col, run_row)) << row << " " << HeaderOf(col);
  }
}

}  // namespace
}  // namespace pelmora
