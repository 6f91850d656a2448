/*
 * Keeps a result's rows in a changeable order without moving their cells: `order_` maps a position
 * to a row of `rows_`, and `ranks_` gives each row a number that rises with its position. Find
 * looks records up through hash indexes that it builds on first use, and Store and Unindex keep
 * those in step with later changes. The indexes hold rows, not positions, so Sort and Remove need
 * not rebuild them.
 */
#include "platform/db/record_list.h"

#include <numeric>

#include "platform/core/gbk.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// A text part ends with a zero character, so that ("ab", "c") and ("a", "bc") give different keys,
// and a null differs from an empty text.
QString KeyPart(const Variant& value) {
  return value.IsNull() ? QString(QChar(1)) : UpperCase(value.ToText()) + QChar(0);
}

/// A value in the form in which it is quickest to compare.
struct SortValue {
  explicit SortValue(const Variant& value) {
    if (value.IsText() || value.IsBytes()) bytes = ToGbk(UpperCase(value.ToText()));
    if (!value.IsNull()) number = value.IsText() || value.IsBytes() ? 0 : value.ToDouble();
  }
  int Compare(const SortValue& other) const {
    return number != other.number ? (number < other.number ? -1 : 1) : bytes.compare(other.bytes);
  }

  // Stays so for a null, which thus sorts before finite numbers and before texts, whose number is
  // 0 and whose bytes then decide.
  double number = -std::numeric_limits<double>::infinity();
  QByteArray bytes;
};

}  // namespace

RecordList::RecordList(RowStore rows) : rows_(std::move(rows)), order_(rows_.RowCount()) {
  std::iota(order_.begin(), order_.end(), 0);
  ranks_ = order_;
}

SqlValues RecordList::Record(int position) const {
  SqlValues record;
  record.reserve(rows_.ColumnCount());
  for (int column = 0; column < rows_.ColumnCount(); ++column) record << Get(position, column);
  return record;
}

void RecordList::Append(const SqlValues& record) {
  const int row = rows_.AddRow();
  order_.push_back(row);
  ranks_.push_back(row);
  Store(row, record);
}

void RecordList::Replace(int position, const SqlValues& record) {
  // Must come before Store, since KeyOf reads the old values from the cells.
  Unindex(order_[position]);
  Store(order_[position], record);
}

void RecordList::Remove(int position) {
  Unindex(order_[position]);
  // Ranks may have gaps: without position 1 of three, rows 0 and 2 keep the ranks 0 and 2, which
  // still rise.
  order_.erase(order_.begin() + position);
}

void RecordList::Store(int row, const SqlValues& record) {
  for (int column = 0; column < record.size(); ++column) rows_.Set(row, column, record[column]);
  for (auto& [columns, index] : indexes_) index.insert(KeyOf(row, columns), row);
}

void RecordList::Unindex(int row) {
  for (auto& [columns, index] : indexes_) index.remove(KeyOf(row, columns), row);
}

QString RecordList::KeyOf(int row, const std::vector<int>& columns) const {
  QString key;
  for (const int column : columns) key += KeyPart(rows_.Get(row, column));
  return key;
}

int RecordList::Find(const std::vector<int>& columns, const SqlValues& values) {
  const auto [entry, is_new] = indexes_.try_emplace(columns);
  Index& index = entry->second;
  if (is_new) {
    for (const int row : order_) index.insert(KeyOf(row, columns), row);
  }
  QString key;
  for (const Variant& value : values) key += KeyPart(value);
  const QList<int> rows = index.values(key);
  if (rows.isEmpty()) return -1;
  const auto rank = [&](int row) { return ranks_[row]; };
  // Of several matching rows the one of least rank comes first; as ranks rise along `order_`, a
  // binary search finds its position.
  return int(std::ranges::lower_bound(order_, rank(std::ranges::min(rows, {}, rank)), {}, rank) - order_.begin());
}

void RecordList::Sort(const std::vector<SortKey>& keys) {
  std::vector<SortValue> values;
  values.reserve(rows_.RowCount() * keys.size());
  // Includes removed rows, because the comparison expects a row's values at row * keys.size().
  for (int row = 0; row < rows_.RowCount(); ++row) {
    for (const SortKey& key : keys) values.emplace_back(rows_.Get(row, key.column));
  }
  std::ranges::stable_sort(order_, [&](int a, int b) {
    for (size_t at = 0; at < keys.size(); ++at) {
      const int order = values[a * keys.size() + at].Compare(values[b * keys.size() + at]);
      if (order != 0) return (order < 0) != keys[at].descending;
    }
    return false;
  });
  for (int position = 0; position < Count(); ++position) ranks_[order_[position]] = position;
}

}  // namespace pelmora
