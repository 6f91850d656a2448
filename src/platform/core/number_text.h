// Numbers as text and back, whatever the locale.
//
// The one rounding rule: a number is first read as its 15 significant decimal digits (18 from 1e13 on,
// so that cents survive), and those are rounded with halves away from zero. So 1250.125 gives 1250.13
// and 1.005 gives 1.01, as on paper. What rounds to zero has no minus sign.
#pragma once

#include <QString>
#include <optional>

namespace pelmora {

/// Below this a quantity counts as none, where none is shown as empty.
constexpr long double kNearlyZero = 1e-9L;

struct NumberStyle {
  int decimals = 0;
  bool keeps_zeros = false;  ///< 1.50 rather than 1.5
  bool thousands = false;    ///< 1,234 rather than 1234
};

QString FormatDecimal(long double value, NumberStyle style);

/// The shortest form at 15 digits: "30", "0.3", "1E20".
QString FloatToStr(long double value);

enum class FloatFormat { kGeneral, kExponent, kFixed, kNumber, kCurrency };

/// `precision` counts significant digits; `digits` counts decimals, or the exponent's least digits.
QString FloatToStrF(long double value, FloatFormat format, int precision, int digits);

/// By a picture of `0 # . , E+ E-` and quoted literals, with up to three sections: "positive;negative;zero".
QString FormatFloat(const QString& picture, long double value);

/// The number that FormatDecimal would show.
long double RoundTo(long double value, int decimals);

/// Halves go to the even neighbour. Raises EMathError beyond 64 bits.
qint64 RoundToEven(long double value);

/// A sign, digits with at most one point, and an exponent; blanks around it are allowed.
std::optional<long double> TryStrToFloat(QStringView text);
/// The same as the nearest double, which a cast of the above can miss by one bit.
std::optional<double> TryStrToDouble(QStringView text);
/// The usual text of a cell alone: a minus, then at most 15 digits and points, one of them at most; no blanks, no
/// exponent. A save reads millions of them, and anything else is for TryStrToDouble.
std::optional<double> TryStrToShortDecimal(QStringView text);
long double StrToFloat(const QString& text);

/// A sign and decimal digits, or "$" and hexadecimal ones.
std::optional<qint64> TryStrToInt64(QStringView text);
std::optional<int> TryStrToInt(QStringView text);
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int fallback);

inline QString IntToStr(qint64 value) { return QString::number(value); }

}  // namespace pelmora
