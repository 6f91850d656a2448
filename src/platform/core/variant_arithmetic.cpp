/*
 * Picks, by the kinds of both operands, how two Variants are added, subtracted, multiplied,
 * divided and compared. Addition first takes out texts and SQL fragments; sums, differences and
 * products of other values go through Calculate, which keeps currency exact and works in double
 * otherwise. Null on either side makes the result of arithmetic Null, while a comparison merely
 * ranks it lowest.
 */
#include <cmath>
#include <functional>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"
#include "platform/core/sql.h"
#include "platform/core/variant.h"

namespace pelmora {
namespace {

// Empty takes the kind of its partner, so it passes both this test and the next one.
bool ActsAsText(const Variant& value) { return value.IsText() || value.IsEmpty(); }
bool ActsAsInteger(const Variant& value) { return value.IsInteger() || value.IsBoolean() || value.IsEmpty(); }
bool AreTexts(const Variant& a, const Variant& b) {
  return ActsAsText(a) && ActsAsText(b) && (a.IsText() || b.IsText());
}

/// Currency stays currency only beside other exact values; beside a real it would cut that to four decimals.
bool AreCurrency(const Variant& a, const Variant& b) {
  return (a.IsCurrency() && (b.IsCurrency() || ActsAsInteger(b))) || (b.IsCurrency() && ActsAsInteger(a));
}

long double ExactValue(const Variant& value) {
  if (value.IsCurrency()) return static_cast<long double>(value.ToCurrencyUnits()) / Variant::kCurrencyScale;
  return value.IsInteger() ? static_cast<long double>(value.ToInt64()) : value.ToDouble();
}

double Finite(double value) {
  if (!std::isfinite(value)) throw EMathError("Floating point overflow");
  return value;
}

// `operation` must take both long double and double: currency is worked out in the first,
// everything else in the second.
template <class Operation>
Variant Calculate(const Variant& a, const Variant& b, Operation operation) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  if (AreCurrency(a, b)) return Variant::FromCurrency(operation(ExactValue(a), ExactValue(b)));
  const double result = Finite(operation(a.ToDouble(), b.ToDouble()));
  // 2147483647 + 1 does not fit an int and so comes back as the real 2147483648 instead of
  // wrapping round.
  const bool stays_integer = ActsAsInteger(a) && ActsAsInteger(b) && result >= INT32_MIN && result <= INT32_MAX;
  return stays_integer ? Variant(int(result)) : Variant(result);
}

/// Fragments join with their values. Plain text does not join them: it may be anybody's input.
bool AreFragments(const Variant& a, const Variant& b) { return a.IsSql() && b.IsSql(); }

}  // namespace

Variant operator+(const Variant& a, const Variant& b) {
  if (AreTexts(a, b)) return JoinText(a.ToText(), b.ToText());
  if (AreFragments(a, b)) return Variant(a.AsSql() + b.AsSql());
  // Has to stand before the next line, which would make text of a Null beside a fragment.
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  if (a.IsSql() || b.IsSql()) return a.ToText() + b.ToText();
  Variant sum = Calculate(a, b, std::plus());
  return a.IsDate() || b.IsDate() ? Variant::FromDate(sum.ToDouble()) : sum;
}

Variant operator-(const Variant& a, const Variant& b) {
  Variant difference = Calculate(a, b, std::minus());
  // A date less a number is a date again; a date less a date stays a plain number.
  return a.IsDate() && !b.IsDate() && !b.IsNull() ? Variant::FromDate(difference.ToDouble()) : difference;
}

Variant operator*(const Variant& a, const Variant& b) { return Calculate(a, b, std::multiplies()); }

// Does not use Calculate, so 6 / 3 is the real 2 and not an integer. Null is looked at before the
// divisor: Null / 0 is Null and raises nothing.
Variant operator/(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  const double divisor = b.ToDouble();
  if (divisor == 0) throw EMathError("Division by zero");
  return Finite(a.ToDouble() / divisor);
}

Variant operator-(const Variant& a) { return Variant(0) - a; }

std::partial_ordering CompareVariants(const Variant& a, const Variant& b) {
  // Null beside a value gives false <=> true, which is less; two Nulls are equal.
  if (a.IsNull() || b.IsNull()) return b.IsNull() <=> a.IsNull();
  if (AreTexts(a, b) || a.IsSql() || b.IsSql()) return CompareStr(a.ToText(), b.ToText()) <=> 0;
  // As doubles, 9007199254740992 and 9007199254740993 would compare equal.
  if (a.IsInteger() && b.IsInteger()) return a.ToInt64() <=> b.ToInt64();
  if (a.IsDate() || b.IsDate()) return a.ToDate() <=> b.ToDate();
  return a.ToDouble() <=> b.ToDouble();
}

}  // namespace pelmora
