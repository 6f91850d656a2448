// Reads the first sheet of an .xls or .xlsx workbook.
#pragma once

#include "platform/core/variant.h"
#include "platform/workbook/workbook_error.h"

namespace pelmora {

/// Texts, numbers and dates by row and column, both from 0. A formula gives the value it last had.
class Sheet {
 public:
  /// Up to the last row and column that hold anything.
  int RowCount() const { return int(rows_.size()); }
  int ColCount() const { return col_count_; }
  /// Empty where there is nothing.
  Variant At(int row, int col) const { return rows_.value(row).value(col); }

  /// Raises when the sheet grows beyond what an import can hold.
  void Set(int row, int col, Variant value);

 private:
  QList<QList<Variant>> rows_;
  int col_count_ = 0;
  qint64 cell_count_ = 0;
};

/// What an import says of a cell that holds one of the error values a formula leaves behind ("#N/A", "#REF!", …),
/// which are no data, whether the workbook kept them as errors or as texts; an empty text for any other cell.
QString ErrorValueProblem(const Variant& value);

/// The two formats are told apart by content. Raises for a file that is neither, or is damaged.
Sheet ReadFirstSheet(const QString& path);

}  // namespace pelmora
