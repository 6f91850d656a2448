/*
 * Tells whether a grid row names a BOM, and gives rate columns twelve decimals; row 0 and headers
 * that the grid lacks are passed over.
 */
#include "documents/bom/bom_cells.h"

#include "controls/grid/data_grid.h"

namespace pelmora {

bool HasBomCell(const TkvGrid& grid, int row) { return row >= 1 && !grid.GetValueCells(kBomHeader, row).isEmpty(); }

void KeepRatesExact(TkvGrid& grid, const QStringList& headers) {
  constexpr int kRateDecimals = 12;
  for (const QString& header : headers) {
    TCDColumn* column = grid.ColumnByHeader(header);
    if (!column) continue;
    column->SetDecimal(kRateDecimals);
    column->SetDispZero(false);
  }
}

}  // namespace pelmora
