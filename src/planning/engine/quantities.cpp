/*
 * Reads cell texts as numbers and writes numbers back as text, so that rounding up to packs
 * compares amounts at the precision a cell keeps.
 */
#include "planning/engine/quantities.h"

#include <cmath>

#include "frame/text/conversions.h"
#include "platform/core/number_text.h"

namespace pelmora {

long double QuantityOf(const QString& text) {
  if (text.isEmpty()) return 0;
  if (const auto plain = TryStrToFloat(text)) return *plain;
  const qsizetype stroke = text.indexOf(u'/');
  if (stroke < 0) return TextToFloatDef(text);
  const long double below = TextToFloatOrOne(text.sliced(stroke + 1));
  // A zero divisor makes the quantity 0 rather than infinite: "3/4" gives 0.75, "5/0" gives 0.
  return below == 0 ? 0 : TextToFloatDef(text.first(stroke)) / below;
}

QString DecimalText(long double quantity, int decimals) { return FormatDecimal(quantity, {.decimals = decimals}); }

long double AsInCell(long double quantity) {
  constexpr long double kUnitsPerOne = 1e8L;
  return std::rint(quantity * kUnitsPerOne) / kUnitsPerOne;
}

QString RoundToPack(const QString& wanted, const QString& pack) {
  const long double size = QuantityOf(pack);
  if (wanted.isEmpty() || size <= 0) return wanted;
  const long double quantity = QuantityOf(wanted);
  const long double packs = std::ceil(quantity / size);
  // In binary, 2.7 / 0.9 is a hair above 3.
  const bool one_fewer_suffices = AsInCell((packs - 1) * size) >= AsInCell(quantity);
  // For 12 in packs of 5, ceil(2.4) is 3 and two packs hold only 10, so 15 results. A wanted "0"
  // comes back empty.
  return QuantityText((packs - one_fewer_suffices) * size);
}

}  // namespace pelmora
