// The data grid's formulas, bottom totals and total rows.
#include <algorithm>
#include <cmath>

#include "controls/grid/data_grid.h"
#include "controls/grid/formulas.h"
#include "controls/library_texts.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

/// In a list of grouping columns by level.
constexpr int kGrandTotal = -1;

// TotalCol() sums only these kinds and GroupingColumns() leaves them out, so no column is both a
// key and a sum.
bool IsSummedKind(TkvColumnDataType kind) { return kind == cdNumeric || kind == cdCurrency; }

}  // namespace

// The leftmost match by header or field name wins. Without a match `col` keeps its value, and
// GridFormulas::GetValues() relies on its -1 staying.
bool TkvGrid::FindCell(const QString& name, int& col) const {
  for (int candidate = 0; candidate < columns_.Count(); ++candidate) {
    if (!SameText(cells_.Text(candidate, 0), name) && !SameText(columns_[candidate]->FieldName(), name)) continue;
    col = candidate;
    return true;
  }
  return false;
}

void TkvGrid::CalcScript(int col, int row) {
  for (const int written : formulas_->Recalculate(col, row)) TotalColData(written);
  TotalColData(col);
}

int TkvGrid::CalculatedRow() const { return formulas_->Row(); }

void TkvGrid::CalcTotal() {
  for (int col = 0; col < ColCount(); ++col) {
    if (formulas_->Dependents(col).empty()) continue;
    for (int row = 1; row < GetMaxPos(); ++row) formulas_->Recalculate(col, row);
  }
  // The bottom totals come last, when the formulas of every row have been worked out.
  for (int col = 0; col < ColCount(); ++col) TotalColData(col);
}

void TkvGrid::TotalColData(int col, int /*row*/) {
  constexpr long double kResidue = 1e-10L;
  const TCDColumn* column = Definition(col);
  if (FixBottomRow() < 1 || !column || !column->Total() || !IsNumberKind(column->DataType())) return;
  SetBCells(col, {});  // when the sum fails, the old one must not stay
  const long double sum = cells_.Sum(col, RowCount());
  // A remnant of rounding such as 1e-17 counts as zero, and a sum of zero leaves the total empty.
  if (std::abs(sum) > kResidue) SetBCells(col, column->FormatValue(sum));
}

void TkvGrid::UpdateTotals() {
  for (int col = 0; col < ColCount(); ++col) {
    // Caught inside the loop, so that one column with an unreadable text doesn't keep the others
    // from getting their totals.
    try {
      TotalColData(col);
    } catch (const EConvertError&) {
      // The total stays empty; the edit that stores such a text reports it.
    }
  }
}

void TkvGrid::SetSumText(const QString& labels) {
  sum_text_ = labels;
  total_labels_ = labels.split(u',', Qt::SkipEmptyParts);
  for (QString& label : total_labels_) label = Trim(label);
  if (FixBottomRow() > 0 && !IsLoading() && GetBCells(0).isEmpty()) ShowSumLabel(labels);
}

void TkvGrid::ShowSumLabel(const QString& label) {
  int col = FirstDataCol();
  while (col + 1 < ColCount() && !IsColVisible(col)) ++col;
  SetBCells(col, label);
}

void TkvGrid::ResetBottomTexts() {
  if (bottom_texts_.empty()) return;
  bottom_texts_.clear();
  ShowSumLabel(GetSumText(0));
}

// Levels beyond the last label share it: with two labels, level 3 takes the second. With no labels
// the index is -1, for which value() gives an empty text.
QString TkvGrid::GetSumText(int level) const {
  return total_labels_.value(std::min<int>(level, total_labels_.size() - 1));
}

// The text alone makes a total row: one cell, in any column, that equals a label. SortableBlocks()
// and ClearGroup() both go by this.
bool TkvGrid::IsTotalRow(int row) const {
  for (const QString& label : total_labels_) {
    for (int col = 0; col < ColCount(); ++col) {
      const QString& text = cells_.Text(col, row);
      if (text.size() == label.size() && !label.isEmpty() && SameText(text, label)) return true;
    }
  }
  return false;
}

void TkvGrid::ClearGroup() {
  // Upwards, because a deletion moves up the rows below it, which have been checked by then.
  for (int row = RowCount() - 1; row >= 1; --row) {
    if (IsTotalRow(row)) DeleteLine(row);
  }
}

/// Outermost first; gaps in the Group numbers are closed.
std::vector<int> TkvGrid::GroupingColumns() const {
  std::vector<int> cols;
  for (int col = 0; col < columns_.Count(); ++col) {
    if (columns_[col]->Group() > 0 && !IsSummedKind(GetColStyle(col))) cols.push_back(col);
  }
  std::ranges::stable_sort(cols, {}, [this](int col) { return columns_[col]->Group(); });
  return cols;
}

QString TkvGrid::GetGroupCol() const {
  QStringList headers;
  for (const int col : GroupingColumns()) headers << GetCells(col, 0);
  return headers.join(u',');
}

void TkvGrid::TotalCol() {
  HideEdit();
  // The old total rows must go first, or their sums would be added in again and their labels would
  // break up the groups.
  ClearGroup();
  std::vector<int> summed_cols;
  for (int col = 0; col < columns_.Count(); ++col) {
    if (columns_[col]->Total() && IsSummedKind(GetColStyle(col))) summed_cols.push_back(col);
  }
  if (summed_cols.empty() || GetMaxPos() < 2) return;
  std::vector<int> level_cols = GroupingColumns();
  if (Total() || level_cols.empty()) level_cols.insert(level_cols.begin(), kGrandTotal);

  // From the bottom up, so that the rows still to be inserted keep their places.
  const std::vector<TotalRow> totals = SumGroups(level_cols, summed_cols);
  for (auto total = totals.rbegin(); total != totals.rend(); ++total) {
    const int row = total->before_row;
    // An unchanged count means that the row was refused. Writing on would put the sums over the
    // data row that stands there.
    if (const int count = RowCount(); InsertLine(row, 1) == count) continue;
    // InsertLine() doesn't move the end for a row put in right at it, so the last total would lie
    // outside the used rows. With data in rows 1 to 4, a total in row 5 raises the end from 5 to
    // 6.
    max_pos_ = std::max(max_pos_, row + 1);
    for (size_t i = 0; i < summed_cols.size(); ++i) {
      SetCells(summed_cols[i], row, columns_[summed_cols[i]]->FormatValue(total->sums[i]));
    }
    const int col = level_cols[total->level];
    SetCells(col == kGrandTotal ? FirstDataCol() : col, row, GetSumText(total->level));
  }
}

/// The total rows in the order in which they are to stand. A group ends where its own or an outer key changes.
std::vector<TkvGrid::TotalRow> TkvGrid::SumGroups(const std::vector<int>& level_cols,
                                                  const std::vector<int>& summed_cols) const {
  const int levels = static_cast<int>(level_cols.size());
  const std::vector<long double> zeros(summed_cols.size());
  std::vector<std::vector<long double>> running(levels, zeros);
  std::vector<TotalRow> totals;
  for (int row = 1, end = GetMaxPos(); row < end; ++row) {
    for (size_t i = 0; i < summed_cols.size(); ++i) {
      const long double value = CellNumber(cells_.Text(summed_cols[i], row));
      for (std::vector<long double>& sums : running) sums[i] += value;
    }
    const auto goes_on = [&](int col) { return row + 1 < end && cells_.ShowsSame(col, row, row + 1); };
    // The outermost level whose key changes after this row. All levels inside it end here too,
    // even if their own keys go on.
    const int open_levels = static_cast<int>(std::ranges::find_if_not(level_cols, goes_on) - level_cols.begin());
    // Innermost first, so that a subtotal stands above the total around it. If the outer of two
    // keys changes after row 3, level 1 and then level 0 are added, both before row 4.
    for (int level = levels - 1; level >= open_levels; --level) {
      totals.push_back({row + 1, level, std::exchange(running[level], zeros)});
    }
  }
  return totals;
}

}  // namespace pelmora
