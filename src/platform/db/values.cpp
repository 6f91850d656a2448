/*
 * Turns loosely typed values into the form a column stores, or raises EDatabaseError when they do
 * not fit. ConvertValue settles nulls and blanks first, then hands the rest to the helper for the
 * column's type. Numbers, and dates not given as text, pass through ToNumber, so the same rounding
 * to 15 digits applies to them.
 */
#include "platform/db/values.h"

#include <charconv>
#include <cmath>

#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/db/errors.h"

namespace pelmora {
namespace {

// Below this a whole number has at most 15 digits, which a double holds exactly and a qint64 has
// room for.
constexpr double kLargestWhole = 1e15;

[[noreturn]] void Refuse(const Variant& value, const char* kind) {
  throw EDatabaseError("'" + value.ToText() + "' 不是有效的" + kind);
}

bool IsWhole(double number) { return std::abs(number) < kLargestWhole && number == std::trunc(number); }

/// So that 0.1 + 0.2 is stored as, and found by, 0.3.
double ToFifteenDigits(double number) {
  if (IsWhole(number)) return number;
  char digits[32];
  const char* end = std::to_chars(digits, std::end(digits), number, std::chars_format::general, 15).ptr;
  std::from_chars(digits, end, number);
  return number;
}

/// A decimal of 15 digits or fewer reads as the double nearest to it, which is where it would be rounded to.
bool HasFifteenDigitsAtMost(const QString& text) {
  // Counts leading and trailing zeros too, which at worst costs a needless rounding. A fraction is
  // excluded because its quotient can run longer than its text: 1/3 has few digits, its result has
  // not.
  return std::ranges::count_if(text, [](QChar c) { return c >= u'0' && c <= u'9'; }) <= 15 && !text.contains(u'/') &&
         !text.contains(u'e', Qt::CaseInsensitive);
}

double ToNumber(const Variant& value) {
  if (value.IsBoolean()) return value.ToBool();
  std::optional<double> number;
  if (value.IsText()) {
    const QString text = value.ToText();
    if (const auto plain = TryStrToShortDecimal(text)) return *plain;
    number = ParseQuantity(text);
    if (number && std::isfinite(*number) && HasFifteenDigitsAtMost(text)) return *number;
  }
  if (value.IsNumber() || value.IsDate()) number = value.ToDouble();
  // Reached without a number by text that does not parse and by kinds such as bytes; infinity and
  // NaN are refused as well.
  if (!number || !std::isfinite(*number)) Refuse(value, "数字");
  return ToFifteenDigits(*number);
}

qint64 ToInteger(const Variant& value) {
  const double number = ToNumber(value);
  const double whole = std::round(number);
  // A fraction in text is refused, while a numeric value is rounded, halves away from zero: "2.5"
  // raises, 2.5 becomes 3. Text such as "4/2" passes, as its quotient is whole.
  if (!IsWhole(whole) || (value.IsText() && whole != number)) Refuse(value, "整数");
  return qint64(whole);
}

TDateTime ToDate(const Variant& value) {
  // The end is exclusive, one day past the last date, so that every time of day on 31 December
  // 9999 is still accepted.
  static const TDateTime first = EncodeDate(1, 1, 1), end = EncodeDate(9999, 12, 31) + 1;
  const auto date = value.IsText() ? TryStrToDateTime(value.ToText()) : ToNumber(value);
  if (!date || *date < first || *date >= end) Refuse(value, "日期");
  return *date;
}

QString ToText(const Variant& value) {
  if (value.IsBoolean()) return value.ToBool() ? "1" : "0";
  const QString text = value.IsBytes() ? QString::fromUtf8(value.ToBytes()) : value.ToText();
  if (text.contains(QChar(0))) throw EDatabaseError("文字中不能含有空字符");
  return text;
}

}  // namespace

FieldType TypeOfValue(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return FieldType::kUnknown;
  if (value.IsInteger() || value.IsBoolean()) return FieldType::kInteger;
  // 3.0 counts as an integer and 2.5 as a float; so does a whole number from 1e15 on.
  if (value.IsNumber()) return IsWhole(value.ToDouble()) ? FieldType::kInteger : FieldType::kFloat;
  if (value.IsDate()) return FieldType::kDateTime;
  return value.IsBytes() ? FieldType::kBlob : FieldType::kString;
}

Variant ConvertValue(const Variant& value, FieldType type) {
  if (value.IsEmpty() || value.IsNull()) return Variant::Null();
  if (type == FieldType::kString || type == FieldType::kUnknown) return ToText(value);
  if (type == FieldType::kBlob) {
    const QByteArray bytes = value.IsBytes() ? value.ToBytes() : value.ToText().toUtf8();
    return bytes.isEmpty() ? Variant::Null() : Variant::FromBytes(bytes);
  }
  // Must follow the text case: blank text is kept as it is in a text column, but means null for a
  // number or a date.
  if (value.IsText() && TrimView(value.ToText()).isEmpty()) return Variant::Null();
  if (type == FieldType::kDateTime) return Variant::FromDate(ToDate(value));
  return type == FieldType::kFloat ? Variant(ToNumber(value)) : Variant(ToInteger(value));
}

// Commas are dropped only once the plain reading fails, so "1,250/4" gives 312.5. Nothing behind
// the stroke counts as 1, so "12/" gives 12; a zero there yields no value.
std::optional<double> ParseQuantity(const QString& text) {
  if (const auto plain = TryStrToDouble(text)) return plain;
  const QString bare = QString(text).remove(u',');
  const qsizetype stroke = bare.indexOf(u'/');
  if (stroke < 0) return TryStrToDouble(bare);
  const auto above = TryStrToDouble(bare.first(stroke));
  const auto below = stroke + 1 == bare.size() ? 1.0 : TryStrToDouble(bare.sliced(stroke + 1));
  if (!above || !below || *below == 0) return std::nullopt;
  return *above / *below;
}

// Written digit by digit: a large save sends a date or two with each of its rows.
QString StoredDateText(TDateTime value) {
  const DateParts date = DecodeDate(value);
  const TimeParts time = DecodeTime(value);
  char text[80];
  if (date.year < 0 || date.year > 9999) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", date.year, date.month, date.day, time.hour,
                  time.minute, time.second, time.millisecond);
    return QString::fromLatin1(text, time == TimeParts{} ? 10 : time.millisecond == 0 ? 19 : 23);
  }
  char* at = text;
  const auto put = [&](int number, int digits, char behind) {
    // Fills from the last digit backwards, padding with zeros: 7 in two places becomes "07".
    // Higher digits would be lost, hence the year check above.
    for (int place = digits - 1; place >= 0; --place, number /= 10) at[place] = char('0' + number % 10);
    at += digits;
    *at++ = behind;
  };
  put(date.year, 4, '-');
  put(date.month, 2, '-');
  put(date.day, 2, ' ');
  put(time.hour, 2, ':');
  put(time.minute, 2, ':');
  put(time.second, 2, '.');
  put(time.millisecond, 3, 0);
  // Cuts off what is zero at the end: 10 characters keep the date alone, 19 reach the seconds, 23
  // the milliseconds. Midnight on 5 March 2024 gives "2024-03-05", half past two that day
  // "2024-03-05 14:30:00".
  return QString::fromLatin1(text, time == TimeParts{} ? 10 : time.millisecond == 0 ? 19 : 23);
}

}  // namespace pelmora
