#include "controls/grid/cell_store.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/grid/reorder.h"
#include "controls/library_texts.h"
#include "platform/core/exception.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr long double kUnitsPerOne = 1e12L;
constexpr long double kLargestSummand = 1e19L;  // a million of these still fit 128 bits

}  // namespace

void CellStore::SetText(int col, int row, const QString& text) {
  Replace(EnsureDataRow(col, row).texts[col], col, row, text);
}

void CellStore::SetTexts(int first_col, int row, std::span<const QString> texts) {
  if (texts.empty()) return;
  EnsureDataRow(first_col + static_cast<int>(texts.size()) - 1, row);
  Row& cells = EnsureDataRow(first_col, row);
  for (int col = first_col; const QString& text : texts) {
    Replace(cells.texts[col], col, row, text);
    ++col;
  }
}

void CellStore::SetNumber(int col, int row, long double number, NumberForm form) {
  Put(EnsureDataRow(col, row).texts[col], col, row, pool_.AcquireNumber(number, form));
}

void CellStore::SetValues(int first_col, int row, std::span<const CellValue> values) {
  if (values.empty()) return;
  EnsureDataRow(first_col + static_cast<int>(values.size()) - 1, row);
  Row& cells = EnsureDataRow(first_col, row);
  for (int col = first_col; const CellValue& value : values) {
    TextPool::Id& cell = cells.texts[col];
    value.IsNumber() ? Put(cell, col, row, pool_.AcquireNumber(value.Number(), value.Form()))
                     : Replace(cell, col, row, value.Text());
    ++col;
  }
}

void CellStore::SetIds(int first_col, int row, std::span<const TextPool::Id> ids) {
  if (ids.empty()) return;
  EnsureDataRow(first_col + static_cast<int>(ids.size()) - 1, row);
  Row& cells = EnsureDataRow(first_col, row);
  for (int col = first_col; const TextPool::Id id : ids) {
    pool_.Share(id);
    Put(cells.texts[col], col, row, id);
    ++col;
  }
}

const CellExtras& CellStore::Extras(int col, int row) const {
  static const CellExtras kNone;
  if (!HasRow(row)) return kNone;
  for (const auto& [at, extras] : rows_[row].extras) {
    if (at == col) return extras;
  }
  return kNone;
}

CellExtras& CellStore::EditExtras(int col, int row) {
  Row& cells = EnsureDataRow(col, row);
  for (auto& [at, extras] : cells.extras) {
    if (at == col) return extras;
  }
  return cells.extras.emplace_back(col, CellExtras()).second;
}

void CellStore::InsertRow(int row) {
  if (row < 0) throw EListError::IndexOutOfBounds(row);
  if (row == 0) DropTallies();
  if (row < RowLimit()) rows_.emplace(rows_.begin() + row);
}

void CellStore::RemoveRows(int first, int count) {
  if (first < 0) throw EListError::IndexOutOfBounds(first);
  if (first == 0) DropTallies();
  const int end = std::min(first + count, RowLimit());
  if (first >= end) return;
  for (int row = first; row < end; ++row) {
    for (int col = 0; TextPool::Id & cell : rows_[row].texts) Replace(cell, col++, row, {});
  }
  rows_.erase(rows_.begin() + first, rows_.begin() + end);
}

void CellStore::MoveRow(int from, int to) {
  if (from == 0 || to == 0) DropTallies();
  MoveEntry(rows_, from, to);
}

void CellStore::ReorderRows(int first, const std::vector<int>& order) {
  if (first == 0) DropTallies();
  rows_.resize(std::max(rows_.size(), first + order.size()));
  Reorder(rows_, first, order);
}

void CellStore::MoveColumn(int from, int to) {
  DropTallies();
  for (Row& row : rows_) {
    MoveEntry(row.texts, from, to);
    for (auto& [col, extras] : row.extras) col = IndexAfterMove(col, from, to);
  }
  width_ = std::max({width_, from + 1, to + 1});
}

void CellStore::DropColumns(int first) {
  if (first >= width_) return;
  DropTallies();
  for (Row& row : rows_) {
    for (; std::ssize(row.texts) > first; row.texts.pop_back()) pool_.Release(row.texts.back());
    std::erase_if(row.extras, [first](const auto& entry) { return entry.first >= first; });
  }
  width_ = std::max(first, 1);
}

void CellStore::ClearDataRows(const std::vector<int>& kept_cols) {
  // Copying the little that stays is quicker than releasing all the rest, and returns the memory.
  CellStore rest;
  const auto keep = [&](int col, int row) {
    if (const TextPool::Id id = TextId(col, row); id != 0) {
      rest.Put(rest.EnsureDataRow(col, row).texts[col], col, row, rest.pool_.AcquireCopy(pool_, id));
    }
    const CellExtras& extras = Extras(col, row);
    if (extras.object || extras.icon != -1) {
      rest.EditExtras(col, row) = {.object = extras.object, .icon = extras.icon};
    }
  };
  if (HasRow(0)) {
    for (int col = 0; col < width_; ++col) rest.SetText(col, 0, Text(col, 0));
    rest.rows_[0].extras = rows_[0].extras;
  }
  for (const int col : kept_cols) {
    for (int row = 1; row < RowLimit(); ++row) keep(col, row);
  }
  *this = std::move(rest);
}

int CellStore::FindHeader(const QString& text) const {
  if (const auto known = header_answers_.constFind(text); known != header_answers_.cend()) {
    return *known;
  }
  int col = 0;
  while (col < width_ && !SameText(Text(col, 0), text)) ++col;
  return header_answers_[text] = col < width_ ? col : -1;
}

int CellStore::FindDuplicate(int col, const QString& text, int skipped_row, int row_count) const {
  const auto matches = [&](int row) { return SameText(Text(col, row), text); };
  const auto [entry, is_new] = folded_text_counts_.try_emplace(col);
  QHash<QString, int>& counts = entry->second;
  for (int row = 1; is_new && row < RowLimit(); ++row) {
    if (TextId(col, row) != 0) ++counts[UpperCase(Text(col, row))];
  }
  const int own = skipped_row > 0 && matches(skipped_row) ? 1 : 0;
  if (counts.value(UpperCase(text)) <= own) return -1;
  for (int row = 1; row < row_count; ++row) {
    if (row != skipped_row && matches(row)) return row;
  }
  return -1;
}

long double CellStore::Sum(int col, int row_count) const {
  const auto [entry, is_new] = sums_.try_emplace(col);
  for (int row = 1; is_new && row < RowLimit(); ++row) entry->second.Add(pool_, TextId(col, row), 1);
  RunningSum sum = entry->second;
  for (int row = std::max(row_count, 1); row < RowLimit(); ++row) sum.Add(pool_, TextId(col, row), -1);
  if (sum.unreadable == 0) return static_cast<long double>(sum.units) / kUnitsPerOne;
  long double plain_sum = 0;
  for (int row = 1; row < row_count; ++row) plain_sum += pool_.Value(TextId(col, row));
  return plain_sum;
}

void CellStore::RunningSum::Add(const TextPool& pool, TextPool::Id id, int sign) {
  if (id == 0) return;
  try {
    const long double value = pool.Value(id);
    if (std::abs(value) < kLargestSummand) {
      units += sign * static_cast<decltype(units)>(std::round(value * kUnitsPerOne));
      return;
    }
  } catch (const EConvertError&) {
    // Counted below; Sum reports it to whoever asks for the column's total.
  }
  unreadable += sign;
}

CellStore::Row& CellStore::AddCell(int col, int row) {
  if (col < 0 || row < 0) throw EListError::IndexOutOfBounds(std::min(col, row));
  // Memory costs only once it is touched, which each move to a larger block does to all the rows again.
  if (size_t(row) >= rows_.capacity()) rows_.reserve(8 * size_t(row + 1));
  if (row >= RowLimit()) rows_.resize(row + 1);
  Row& cells = rows_[row];
  if (col >= std::ssize(cells.texts)) {
    width_ = std::max(width_, col + 1);
    cells.texts.resize(width_);
  }
  return cells;
}

void CellStore::Recount(int col, int row, TextPool::Id old, TextPool::Id id) {
  if (row == 0) {
    header_answers_.clear();
    return;
  }
  Tally(col, old, -1);
  Tally(col, id, 1);
}

void CellStore::Tally(int col, TextPool::Id id, int sign) {
  if (id == 0) return;
  if (const auto sum = sums_.find(col); sum != sums_.end()) sum->second.Add(pool_, id, sign);
  if (const auto counts = folded_text_counts_.find(col); counts != folded_text_counts_.end()) {
    const QString folded = UpperCase(pool_.Text(id));
    if ((counts->second[folded] += sign) == 0) counts->second.remove(folded);
  }
}

void CellStore::DropTallies() {
  header_answers_.clear();
  sums_.clear();
  folded_text_counts_.clear();
}

}  // namespace pelmora
