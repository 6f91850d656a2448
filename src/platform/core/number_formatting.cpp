#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr int kUsualDigits = 15;
constexpr int kMostDigits = 18;
constexpr int kMostDecimals = 64;

/// A finite number as decimal digits: 0.d1d2… × 10^point.
class Decimal {
 public:
  explicit Decimal(long double value) : Decimal(value, std::fabs(value) < 1e13L ? kUsualDigits : kMostDigits) {}

  Decimal(long double value, int precision) : negative_(value < 0) {
    const long double size = std::fabs(value);
    if (size < 1e15L && double(qint64(double(size))) == size) {
      point_ = count_ = int(std::to_chars(digits_, std::end(digits_), qint64(double(size))).ptr - digits_);
    } else {
      ReadDigits(size, std::max(precision, kUsualDigits));
    }
    KeepDigits(precision);
  }

  void KeepDigits(int count) {
    if (count < count_) {
      const bool goes_up = count >= 0 && digits_[count] >= '5';
      count_ = std::max(count, 0);
      if (goes_up) Increment();
    }
    while (count_ > 0 && digits_[count_ - 1] == '0') --count_;
    if (count_ == 0) point_ = 0;
  }
  void KeepDecimals(int decimals) { KeepDigits(point_ + decimals); }

  /// Puts the point behind `integer_digits` digits and answers the exponent that makes up for it.
  int MovePoint(int integer_digits) { return IsZero() ? 0 : std::exchange(point_, integer_digits) - integer_digits; }

  bool IsZero() const { return count_ == 0; }
  bool IsNegative() const { return negative_ && !IsZero(); }
  int Point() const { return point_; }
  int Decimals() const { return std::max(count_ - point_, 0); }

  /// The number that the digits are, as a reader of their text takes it; none where that needs more than one exact
  /// multiplication or division, which reading the text does as well.
  std::optional<long double> ExactValue() const {
    constexpr int kExactPowers = 27;  // 5^27 is below 2^64
    const int scale = count_ - point_;
    if (scale > kExactPowers || scale < -kExactPowers || count_ > kMostDigits) return std::nullopt;
    qint64 whole = 0;
    for (int i = 0; i < count_; ++i) whole = whole * 10 + (digits_[i] - '0');
    long double power = 1;
    for (int i = std::abs(scale); i > 0; --i) power *= 10;
    const long double size = scale > 0 ? whole / power : whole * power;
    // Below 2^64 a whole number is exact, but beyond it a product would be rounded, unlike the digits of the text.
    if (size >= 0x1p64L) return std::nullopt;
    return IsNegative() ? -size : size;
  }

  /// The digit worth 10^power.
  QChar Digit(int power) const {
    const int index = point_ - 1 - power;
    return QLatin1Char(index >= 0 && index < count_ ? digits_[index] : '0');
  }

 private:
  void ReadDigits(long double size, int precision) {
    char text[48];
    const auto write = [&](auto real) {
      return std::to_chars(text, std::end(text), real, std::chars_format::scientific, precision - 1).ptr;
    };
    const bool double_suffices = precision == kUsualDigits && size > 1e-300L && size < 1e300L;
    if (double_suffices && ReadShortestDigits(double(size), text)) return;
    const char* end = double_suffices ? write(double(size)) : write(size);
    digits_[0] = text[0];
    std::copy_n(text + 2, precision - 1, digits_ + 1);
    count_ = precision;
    const char* exponent = text + precision + 2;
    std::from_chars(exponent + (*exponent == '+'), end, point_);
    ++point_;
  }

  /// The shortest text that reads back as the number is also the number rounded to 15 digits when it has no more:
  /// the number lies within half a unit of its 17th digit, so well within half a unit of its 15th. That text comes
  /// quicker, and almost every figure has one.
  bool ReadShortestDigits(double size, char (&text)[48]) {
    const char* const end = std::to_chars(text, std::end(text), size, std::chars_format::scientific).ptr;
    const char* exponent = std::find(static_cast<const char*>(text), end, 'e');
    const bool has_point = text[1] == '.';
    const int count = has_point ? int(exponent - text) - 1 : 1;
    if (count > kUsualDigits) return false;
    digits_[0] = text[0];
    if (has_point) std::copy(static_cast<const char*>(text) + 2, exponent, digits_ + 1);
    count_ = count;
    ++exponent;
    std::from_chars(exponent + (*exponent == '+'), end, point_);
    ++point_;
    return true;
  }

  void Increment() {
    while (count_ > 0 && digits_[count_ - 1] == '9') --count_;
    if (count_ > 0) {
      ++digits_[count_ - 1];
    } else {
      digits_[count_++] = '1';
      ++point_;
    }
  }

  char digits_[24];
  int count_ = 0;
  int point_ = 0;
  bool negative_;
};

constexpr long double kPowersOfTen[] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                        1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L};

/// The number in units of the last decimal, when it lies so near to a whole one that both rounding steps must give
/// that: a figure that was rounded to its decimals before, as nearly every figure of a calculation was. Else nothing.
std::optional<qint64> UnitsAt(long double value, int decimals) {
  if (decimals < 0 || decimals >= int(std::size(kPowersOfTen))) return std::nullopt;
  // Below this, reading the first 15 digits keeps at least the decimals, and a double's error stays under a tenth.
  if (!(std::fabs(value) < kPowersOfTen[15 - decimals])) return std::nullopt;
  const long double units = value * kPowersOfTen[decimals];
  const long double whole = std::rint(units);
  if (std::fabs(units - whole) >= 0.01L) return std::nullopt;
  return qint64(whole);
}

/// What PlainText writes of units of the last decimal, without zeros at the end.
QString UnitsText(qint64 units, int decimals) {
  if (units == 0) return QStringLiteral("0");
  char digits[24];
  const bool negative = units < 0;
  const int count = int(std::to_chars(digits, std::end(digits), negative ? -units : units).ptr - digits);
  int kept = count;
  int places = decimals;
  while (places > 0 && kept > 0 && digits[kept - 1] == '0') --kept, --places;
  const int integer_digits = std::max(kept - places, 1);
  QString text(int(negative) + integer_digits + (places > 0 ? places + 1 : 0), Qt::Uninitialized);
  QChar* out = text.data();
  if (negative) *out++ = u'-';
  // Digits left of the point, then right of it; missing ones are zeros.
  for (int index = kept - places - integer_digits; index < kept; ++index) {
    if (index == kept - places && places > 0) *out++ = u'.';
    *out++ = QLatin1Char(index >= 0 ? digits[index] : '0');
  }
  return text;
}

QString NotFiniteText(long double value) { return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF"; }

void AppendIntegerDigit(QString& text, const Decimal& number, int power, bool thousands) {
  text += number.Digit(power);
  if (thousands && power > 0 && power % 3 == 0) text += u',';
}

QString PlainText(Decimal number, NumberStyle style) {
  style.decimals = std::clamp(style.decimals, 0, kMostDecimals);
  number.KeepDecimals(style.decimals);
  const int integer_digits = std::max(number.Point(), 1);
  const int decimals = style.keeps_zeros ? style.decimals : number.Decimals();
  // Written in place: analyses format hundreds of thousands of figures, and appending costs a check per character.
  QString text(integer_digits + integer_digits / 3 + decimals + 2, Qt::Uninitialized);
  QChar* const start = text.data();
  QChar* out = start;
  if (number.IsNegative()) *out++ = u'-';
  for (int power = integer_digits - 1; power >= 0; --power) {
    *out++ = number.Digit(power);
    if (style.thousands && power > 0 && power % 3 == 0) *out++ = u',';
  }
  if (decimals > 0) *out++ = u'.';
  for (int power = -1; power >= -decimals; --power) *out++ = number.Digit(power);
  text.truncate(out - start);
  return text;
}

QString ExponentText(int exponent, bool shows_plus, int digits) {
  const char* sign = exponent < 0 ? "-" : shows_plus ? "+" : "";
  return sign + IntToStr(std::abs(exponent)).rightJustified(std::clamp(digits, 0, 4), u'0');
}

QString GeneralText(Decimal number, int precision, int exponent_digits) {
  if (number.Point() <= precision && number.Point() > -5) return PlainText(number, {kMostDecimals});
  const int exponent = number.MovePoint(1);
  return PlainText(number, {kMostDecimals}) + u'E' + ExponentText(exponent, false, exponent_digits);
}

/// One section of a picture, read into the things it writes.
class PictureSection {
 public:
  /// Reads from `at` to just behind the section's semicolon.
  PictureSection(const QString& picture, qsizetype& at) {
    while (at < picture.size()) {
      const QChar c = picture[at++];
      if (c == u';') break;
      if (c == u'0' || c == u'#') {
        AddPlaceholder(c == u'0');
      } else if (c == u'.') {
        has_point_ = true;
      } else if (c == u',') {
        thousands_ = true;
      } else if (c == u'\'' || c == u'"') {
        const qsizetype end = (picture + c).indexOf(c, at);
        items_.append(Item{Item::kLiteral, picture.sliced(at, end - at)});
        at = end + 1;
      } else if (UpperCase(c) == u'E' && at < picture.size() && (picture[at] == u'+' || picture[at] == u'-')) {
        shows_plus_ = picture[at++] == u'+';
        for (exponent_digits_ = 0; at < picture.size() && picture[at] == u'0'; ++at) ++*exponent_digits_;
        items_.append(Item{Item::kExponent, c});
      } else {
        items_.append(Item{Item::kLiteral, c});
      }
    }
  }

  bool IsEmpty() const { return items_.isEmpty(); }

  Decimal Rounded(Decimal number) const {
    exponent_digits_ ? number.KeepDigits(integer_places_ + decimal_places_) : number.KeepDecimals(decimal_places_);
    return number;
  }

  QString Write(Decimal number) const {
    number = Rounded(number);
    const int exponent = exponent_digits_ ? number.MovePoint(integer_places_) : 0;
    const int integer_digits = std::max(number.Point(), forced_integer_digits_);
    const int decimals = std::max(number.Decimals(), forced_decimals_);
    QString text = number.IsNegative() ? "-" : "";
    int next = integer_digits - 1;    // the power of the next digit to write
    int place = integer_places_ - 1;  // the power of the next placeholder
    for (const Item& item : items_) {
      if (item.kind == Item::kPlaceholder) {
        for (; next >= std::max(place, -decimals); --next) {
          if (next == -1) text += u'.';
          AppendIntegerDigit(text, number, next, thousands_);
        }
        --place;
      } else {
        text += item.text;
        if (item.kind == Item::kExponent) text += ExponentText(exponent, shows_plus_, *exponent_digits_);
      }
    }
    return text;
  }

 private:
  struct Item {
    enum { kPlaceholder, kLiteral, kExponent } kind;
    QString text;
  };

  void AddPlaceholder(bool forced) {
    items_.append(Item{Item::kPlaceholder, {}});
    ++(has_point_ ? decimal_places_ : integer_places_);
    if (has_point_ && forced) forced_decimals_ = decimal_places_;
    if (!has_point_ && (forced || forced_integer_digits_ > 0)) ++forced_integer_digits_;
  }

  QList<Item> items_;
  int integer_places_ = 0;
  int decimal_places_ = 0;
  int forced_integer_digits_ = 0;
  int forced_decimals_ = 0;
  std::optional<int> exponent_digits_;
  bool has_point_ = false;
  bool thousands_ = false;
  bool shows_plus_ = false;
};

}  // namespace

QString FormatDecimal(long double value, NumberStyle style) {
  if (!style.thousands && !style.keeps_zeros) {
    if (const auto units = UnitsAt(value, style.decimals)) return UnitsText(*units, style.decimals);
  }
  return std::isfinite(value) ? PlainText(Decimal(value), style) : NotFiniteText(value);
}

QString FloatToStr(long double value) { return FloatToStrF(value, FloatFormat::kGeneral, kUsualDigits, 0); }

QString FloatToStrF(long double value, FloatFormat format, int precision, int digits) {
  if (!std::isfinite(value)) return NotFiniteText(value);
  precision = std::clamp(precision, 1, kMostDigits);
  Decimal number(value, precision);
  if (format == FloatFormat::kExponent) {
    const int exponent = number.MovePoint(1);
    return PlainText(number, {precision - 1, true}) + u'E' + ExponentText(exponent, true, digits);
  }
  if (format == FloatFormat::kGeneral) return GeneralText(number, precision, digits);
  if (number.Point() > precision) return GeneralText(number, precision, 0);
  QString text = PlainText(number, {digits, true, format != FloatFormat::kFixed});
  return format == FloatFormat::kCurrency ? text.insert(text.startsWith(u'-'), u'￥') : text;
}

QString FormatFloat(const QString& picture, long double value) {
  if (!std::isfinite(value)) return NotFiniteText(value);
  qsizetype at = 0;
  const PictureSection positive(picture, at);
  const PictureSection negative(picture, at);
  const PictureSection zero(picture, at);
  const bool uses_negative = value < 0 && !negative.IsEmpty();
  const PictureSection& section = uses_negative ? negative : positive;
  const Decimal number(uses_negative ? -value : value);
  if (section.IsEmpty() && value != 0) return FloatToStr(value);
  if (!section.Rounded(number).IsZero()) return section.Write(number);
  return !zero.IsEmpty() ? zero.Write(Decimal(0)) : positive.IsEmpty() ? "0" : positive.Write(Decimal(0));
}

long double RoundTo(long double value, int decimals) {
  // Reading the text would divide the same digits by the same power of ten.
  if (const auto units = UnitsAt(value, decimals)) return *units / kPowersOfTen[decimals];
  if (!std::isfinite(value)) return value;
  Decimal number(value);
  number.KeepDecimals(std::clamp(decimals, 0, kMostDecimals));
  if (const auto exact = number.ExactValue()) return *exact;
  return TryStrToFloat(PlainText(number, {kMostDecimals})).value_or(value);
}

}  // namespace pelmora
