// Numbers and dates to text and back.
#include "platform/core/edit_mask.h"
#include "platform/core/number_text.h"
#include "script/builtins/builtins.h"
#include "script/builtins/byte_text.h"
#include "script/builtins/file_date.h"
#include "script/builtins/format_text.h"
#include "script/errors.h"
#include "script/native_call.h"

namespace pelmora {
namespace {

using Text = const QString&;
using Value = const Variant&;

constexpr int kCurrencyKind = 1;

long double CurrencyOf(Value value) {
  return static_cast<long double>(value.ToCurrencyUnits()) / Variant::kCurrencyScale;
}

QString FloatInFormat(long double x, int format, int precision, int digits) {
  const bool is_known = format >= 0 && format <= int(FloatFormat::kCurrency);
  return FloatToStrF(x, is_known ? FloatFormat(format) : FloatFormat::kGeneral, precision, digits);
}

QString Format(ArgArray arguments) {
  RequireArguments(arguments.size(), "Format");
  return FormatText(arguments[0].ToText(), arguments.subspan(1));
}

QString FmtLoadStr(ArgArray arguments) {
  RequireArguments(arguments.size(), "FmtLoadStr");
  return FormatText(LoadStr(arguments[0].ToInt()), arguments.subspan(1));
}

QString IntToHex(int number, int digits) {
  return QString::number(quint32(number), 16).toUpper().rightJustified(CheckedSize(digits), u'0');
}

/// Eight hexadecimal digits may set the sign bit.
std::optional<int> IntegerIn(Text text) {
  const auto number = TryStrToInt64(text);
  return number && text.contains(u'$') && *number == quint32(*number) ? int(*number) : TryStrToInt(text);
}

int ReadInteger(Text text) {
  const auto number = IntegerIn(text);
  return number ? *number : StrToInt(text);
}

void TextToFloat(TParserOperation& op) {
  const bool as_currency = op.Arg3().ToInt() == kCurrencyKind;
  const auto number = TryStrToDouble(op.Arg1().ToText());
  const bool fits = number && (!as_currency || std::abs(*number) < 9.2e14);
  if (fits) op.Arg2() = as_currency ? Variant::FromCurrency(*number) : Variant(*number);
  *op.ResultVar = fits;
}

template <class Number>
Number ConvertedOrZero(Value value, Number (Variant::*convert)() const) {
  try {
    return (value.*convert)();
  } catch (const Exception&) {
    return 0;
  }
}

}  // namespace

BuiltIns ConversionFunctions() {
  const BuiltIns rows = {
      {"DateTimeToFileDate", "Converts a TDateTime object to a DOS date-and-time value",
       Native([](Value date) { return DateTimeToFileDate(date.ToDate()); })},
      {"FileDateToDateTime", "Converts a DOS date-time value to TDateTime value",
       Native([](int packed) { return Variant::FromDate(FileDateToDateTime(packed)); })},
      {"CurrToStr", "Formats a Currency value as a string",
       Native([](Value value) { return value.CastTo(VarType::kCurrency).ToText(); })},
      {"DateToStr", "Converts a TDateTime value to a string",
       Native([](Value date) { return DateToStr(date.ToDate()); })},
      {"DateTimeToStr", "Converts a TDateTime value to a string",
       Native([](Value date) { return DateTimeToStr(date.ToDate()); })},
      {"FloatToStr", "Converts a floating point value to a string", Native(FloatToStr)},
      {"FloatToStrF", "Converts a floating point value to a string, using a specified Format, Precision, and Digits",
       Native(FloatInFormat)},
      {"FmtLoadStr", "Returns formatted output using a resourced format string", Native(FmtLoadStr)},
      {"Format", "Returns a formatted string assembled from a format string and an array of arguments", Native(Format)},
      {"FormatCurr", "Formats a Currency object",
       Native([](Text picture, Value value) { return FormatFloat(picture, CurrencyOf(value)); })},
      {"FormatDateTime", "Formats a TDateTime value",
       Native([](Text picture, Value date) { return FormatDateTime(picture, date.ToDate()); })},
      {"FormatFloat", "Formats a floating point value", Native(FormatFloat)},
      {"FormatMaskText", "Returns a string formatted using an edit mask", Native(FormatMaskText)},
      {"IntToHex", "Returns the hex representation of an integer", Native(IntToHex)},
      {"IntToStr", "Converts an integer to a string", Native([](int number) { return IntToStr(number); })},
      {"StrToCurr", "Converts a string to a Currency value",
       Native([](Text text) { return Variant::FromCurrency(StrToFloat(text)); })},
      {"StrToDate", "Converts a string to a TDateTime value",
       Native([](Text text) { return Variant::FromDate(StrToDate(text)); })},
      {"StrToDateTime", "Converts a string to a TDateTime value",
       Native([](Text text) { return Variant::FromDate(StrToDateTime(text)); })},
      {"StrToFloat", "Converts a given string to a floating-point value", Native(StrToFloat)},
      {"StrToInt", "Converts a string that represents an integer (decimal or hex notation) to a number",
       Native(ReadInteger)},
      {"StrToIntDef", "Converts a string that represents an integer (decimal or hex notation) to a number",
       Native([](Text text, int fallback) { return IntegerIn(text).value_or(fallback); })},
      {"StrToTime", "Converts a string to a TDateTime value",
       Native([](Text text) { return Variant::FromDate(StrToTime(text)); })},
      {"TextToFloat",
       "Returns a floating-point value from a string",
       {.Handler = TextToFloat, .ArgCnt = 3, .ChangedArguments = {1}}},
      {"TimeToStr", "Returns a string that represents a TDateTime value",
       Native([](Value time) { return TimeToStr(time.ToDate()); })},
      {"Extended", "Type casts a value to Extended type",
       Native([](Value value) { return ConvertedOrZero(value, &Variant::ToDouble); })},
      {"Integer", "Type casts a value to Integer type",
       Native([](Value value) { return ConvertedOrZero(value, &Variant::ToInt); })},
  };
  return InCategory(fct_Convert, rows);
}

}  // namespace pelmora
