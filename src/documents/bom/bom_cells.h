// The cells that the lines of BOMs and of orders have in common.
#pragma once

#include <QStringList>

namespace pelmora {

class TkvGrid;

inline constexpr char kBomHeader[] = "BOM";

/// Whether it is a data row that names a BOM.
bool HasBomCell(const TkvGrid& grid, int row);

/// Takes these columns out of the number display settings. A load rounds to a column's decimals, and a usage that
/// lost some would give other quantities from then on.
void KeepRatesExact(TkvGrid& grid, const QStringList& headers);

}  // namespace pelmora
