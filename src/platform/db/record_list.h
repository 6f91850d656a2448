// The records of a result in their present order, and how they are found and sorted.
#pragma once

#include <QHash>
#include <map>

#include "platform/core/sql.h"
#include "platform/db/row_store.h"

namespace pelmora {

/// Positions count from 0.
class RecordList {
 public:
  struct SortKey {
    int column;
    bool descending;
  };

  explicit RecordList(RowStore rows);

  int Count() const { return int(order_.size()); }
  Variant Get(int position, int column) const { return rows_.Get(order_[position], column); }
  QString Text(int position, int column) const { return rows_.Text(order_[position], column); }
  SqlValues Record(int position) const;
  const RowStore& Rows() const { return rows_; }
  /// The row in Rows of the record at `position`.
  int RowAt(int position) const { return order_[position]; }

  void Append(const SqlValues& record);
  void Replace(int position, const SqlValues& record);
  void Remove(int position);

  /// The first position with these values, which have their columns' types; -1 without one.
  int Find(const std::vector<int>& columns, const SqlValues& values);
  void Sort(const std::vector<SortKey>& keys);

 private:
  using Index = QMultiHash<QString, int>;

  QString KeyOf(int row, const std::vector<int>& columns) const;
  void Store(int row, const SqlValues& record);
  void Unindex(int row);

  RowStore rows_;
  std::vector<int> order_;  ///< the row at each position
  std::vector<int> ranks_;  ///< of each row; they rise with the positions and outlast removals
  std::map<std::vector<int>, Index> indexes_;
};

}  // namespace pelmora
