// Reading and filling a data grid in tests.
#pragma once

#include "controls/grid/data_grid.h"
#include "platform/core/text.h"

namespace pelmora {

/// The rows in use as one text, "a|1; b|2": the columns of the comma text `headers`, or all.
inline QString GridText(const TkvGrid& grid, const QString& headers = {}) {
  QList<int> cols;
  for (const QString& header : SplitCommaText(headers)) cols += grid.FindColumn(header);
  for (int col = 0; headers.isEmpty() && col < grid.ColCount(); ++col) cols += col;
  QStringList rows;
  for (int row = 1; row < grid.GetMaxPos(); ++row) {
    QStringList cells;
    for (const int col : cols) cells += grid.GetCells(col, row);
    rows += cells.join(u'|');
  }
  return rows.join("; ");
}

/// Enters rows written the same way, from `first_row` on, as the user would.
inline void EnterRows(TkvGrid& grid, const QString& headers, const QString& rows, int first_row = 1) {
  const QStringList names = SplitCommaText(headers);
  for (const QString& row : rows.split("; ")) {
    const QStringList cells = row.split(u'|');
    for (int i = 0; i < cells.size(); ++i) grid.SetNewCell(names.at(i), first_row, cells[i]);
    ++first_row;
  }
}

}  // namespace pelmora
