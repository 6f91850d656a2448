/*
 * Finds, sums, fills and deletes by the text of grid cells; the functions keep nothing between
 * calls.
 */
#include "frame/grids/grid_lookup.h"

#include <algorithm>

#include "frame/text/conversions.h"

namespace pelmora {

int FindGridRowByValues(const TkvGrid& grid, const QStringList& headers, const QStringList& values, int start_row) {
  // A negative start counts as 0, which includes the header row.
  for (int row = std::max(start_row, 0); row < grid.RowCount(); ++row) {
    const auto holds = [&](const QString& header, const QString& value) {
      return grid.GetValueCell(header, row) == value;
    };
    // Lists of different lengths match no row, while two empty lists match the first row tried.
    if (std::ranges::equal(headers, values, holds)) return row;
  }
  return -1;
}

long double SumGridColumn(const TkvStringGrid& grid, int col) {
  long double sum = 0;
  // Starts at 1 to leave out the header.
  for (int row = 1; row < grid.GetMaxPos(); ++row) sum += TextToFloatDef(grid.GetCells(col, row), 0);
  return sum;
}

void FillDown(TkvGrid& grid) {
  grid.HideEdit();
  const int col = grid.Col();
  const QString text = grid.GetCells(col, grid.Row());
  for (int row = grid.Row() + 1; row < grid.GetMaxPos(); ++row) grid.SetNewCells(col, row, text);
}

void SetColumnInitScriptByName(TkvGrid& grid, const QString& header, const QString& script) {
  if (TCDColumn* column = grid.ColumnByHeader(header)) column->SetInitDataScript(script);
}

void DeleteLineOfEmptiedKey(TkvGrid& grid, int col, int row, const QString& text) {
  if (!text.isEmpty() || !grid.IsKeyCol(col)) return;
  grid.DeleteLine(row);
  // The totals still include the deleted line until they are calculated again.
  grid.CalcTotal();
}

}  // namespace pelmora
