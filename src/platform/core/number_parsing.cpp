/*
 * Turns text into numbers in two stages: the sign is taken off first, then the rest must be a
 * number from end to end. Reals try a quick exact division before the general parser, and integers
 * go through unsigned 64 bits with a range check. The Try functions answer nothing on bad input;
 * the throwing and defaulting ones are built on them.
 */
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/exception.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

/// Takes a leading sign off the text and tells whether it was a minus.
bool TakeSign(QStringView& text) {
  // Takes one sign only, so "--5" still starts with a minus and fails later.
  const bool negative = text.startsWith(u'-');
  if (negative || text.startsWith(u'+')) text = text.sliced(1);
  return negative;
}

/// The whole text as a number without a sign. `base` is for integers.
template <class Number, class... Base>
std::optional<Number> ReadUnsigned(QStringView text, Base... base) {
  QVarLengthArray<char, 64> ascii;
  // No number contains "?", so a character beyond ASCII makes the parse stop short and fail.
  for (const QChar c : text) ascii.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
  Number value{};
  const auto [end, error] = std::from_chars(ascii.begin(), ascii.end(), value, base...);
  if (error != std::errc() || end != ascii.end()) return std::nullopt;
  return value;
}

/// Up to 15 digits and a point, the usual content of a cell: one exact division gives the nearest number.
template <class Real>
std::optional<Real> ReadShortDecimal(QStringView text) {
  // Fifteen digits stay below 2^53, so both operands are exact even as doubles and the division
  // rounds just once: "1.25" is 125 / 100. Empty text would read as 0, so callers rule it out
  // first.
  if (text.size() > 15 || text == u".") return std::nullopt;
  qint64 digits = 0;
  qint64 divisor = 0;
  for (const QChar c : text) {
    if (IsDigit(c)) {
      digits = digits * 10 + (c.unicode() - u'0');
      divisor *= 10;
    } else if (c == u'.' && divisor == 0) {
      divisor = 1;
    } else {
      return std::nullopt;
    }
  }
  return divisor > 1 ? Real(digits) / Real(divisor) : Real(digits);
}

template <class Real>
std::optional<Real> ReadReal(QStringView text) {
  text = TrimView(text);
  const bool negative = TakeSign(text);
  // from_chars would also take "inf", "nan" and a second minus.
  if (text.isEmpty() || !(IsDigit(text[0]) || text[0] == u'.')) return std::nullopt;
  std::optional<Real> value = ReadShortDecimal<Real>(text);
  // Reached by exponents and longer texts.
  if (!value) value = ReadUnsigned<Real>(text);
  return value && negative ? -*value : value;
}

}  // namespace

std::optional<long double> TryStrToFloat(QStringView text) { return ReadReal<long double>(text); }
std::optional<double> TryStrToDouble(QStringView text) { return ReadReal<double>(text); }

std::optional<double> TryStrToShortDecimal(QStringView text) {
  const bool negative = text.startsWith(u'-');
  if (negative) text = text.sliced(1);
  if (text.isEmpty() || !(IsDigit(text[0]) || text[0] == u'.')) return std::nullopt;
  const std::optional<double> value = ReadShortDecimal<double>(text);
  return value && negative ? -*value : value;
}

long double StrToFloat(const QString& text) {
  if (const auto value = TryStrToFloat(text)) return *value;
  throw EConvertError(QString("'%1' 不是有效的数字").arg(text));
}

std::optional<qint64> TryStrToInt64(QStringView text) {
  text = TrimView(text);
  const bool negative = TakeSign(text);
  // The sign stands before the "$": "-$10" is -16.
  const auto size = text.startsWith(u'$') ? ReadUnsigned<quint64>(text.sliced(1), 16) : ReadUnsigned<quint64>(text, 10);
  // The negative side reaches one further: 9223372036854775808 is accepted only with a minus.
  if (!size || *size > quint64(std::numeric_limits<qint64>::max()) + negative) return std::nullopt;
  // Negated while unsigned, since 2^63 has no positive qint64.
  return qint64(negative ? 0 - *size : *size);
}

std::optional<int> TryStrToInt(QStringView text) {
  const auto value = TryStrToInt64(text);
  // A value that changes in the cast does not fit, such as 2147483648.
  if (!value || *value != int(*value)) return std::nullopt;
  return int(*value);
}

int StrToInt(const QString& text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw EConvertError(QString("'%1' 不是有效的整数").arg(text));
}

int StrToIntDef(const QString& text, int fallback) { return TryStrToInt(text).value_or(fallback); }

qint64 RoundToEven(long double value) {
  // Written as a negation so that NaN raises too; the limit lies just below 2^63.
  if (!(std::fabs(value) < 9.2e18L)) throw EMathError("Invalid floating point operation");
  // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return std::llrint(value);
}

}  // namespace pelmora
