// Finding, summing and filling in a grid.
#pragma once

#include "controls/grid/data_grid.h"

namespace pelmora {

/// In any case; -1 when no column has that header.
inline int FindColumnByName(const TkvGrid& grid, const QString& header) { return grid.FindColumn(header); }

/// The first row from `start_row` on that has exactly these values under these headers, or -1.
int FindGridRowByValues(const TkvGrid& grid, const QStringList& headers, const QStringList& values, int start_row = 1);

/// Over the rows in use; a cell that is no number counts as 0.
long double SumGridColumn(const TkvStringGrid& grid, int col);

/// Enters the current cell's text into the rows in use below it, as if typed.
void FillDown(TkvGrid& grid);

/// For a grid's edit notice: a line whose key is emptied goes, and its record with it at the next save.
void DeleteLineOfEmptiedKey(TkvGrid& grid, int col, int row, const QString& text);

/// Does nothing when no column has that header.
void SetColumnInitScriptByName(TkvGrid& grid, const QString& header, const QString& script);

}  // namespace pelmora
