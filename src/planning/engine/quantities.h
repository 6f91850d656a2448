// Quantities as the cells of an analysis hold them.
//
// "0" and an empty cell are different answers: planners read "0" as "covered by stock". So each step says in which
// form it writes: QuantityText (documents/bom/explosion.h) leaves zero empty, and DecimalText shows it.
#pragma once

#include <QString>

#include "documents/bom/explosion.h"

namespace pelmora {

/// A decimal, perhaps with thousands separators, or a fraction. Any other text is 0.
long double QuantityOf(const QString& text);

QString DecimalText(long double quantity, int decimals);

/// At the eight decimals that a cell keeps, so that 0.1 + 0.2 is not more than 0.3.
long double AsInCell(long double quantity);

/// Rounds up to whole packs. Without a quantity, or without a pack above 0, the text stays.
QString RoundToPack(const QString& wanted, const QString& pack);

}  // namespace pelmora
