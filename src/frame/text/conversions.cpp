#include "frame/text/conversions.h"

#include <algorithm>
#include <cmath>

#include "frame/host_objects.h"
#include "platform/core/gbk.h"
#include "platform/core/number_text.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr int kDefaultQuantityDecimals = 8;

/// Trimmed and without thousands separators; empty when the text states no number at all.
QString BareNumber(const QString& text) {
  QString bare = Trim(text);
  if (bare.contains(u',')) bare.remove(u',');
  return bare == u"-" ? QString() : bare;
}

QString ListText(const TStringList& words, const QString& separator) {
  return words.CommaText().replace(u',', separator);
}

}  // namespace

long double TextToFloatDef(const QString& text, long double fallback) {
  const QString bare = BareNumber(text);
  if (bare.isEmpty()) return fallback;
  if (bare.endsWith(u'%')) return TryStrToFloat(bare.chopped(1)).value_or(0) / 100;
  return TryStrToFloat(bare).value_or(0);
}

int TextToIntDef(const QString& text, int fallback) {
  const QString bare = BareNumber(text);
  return bare.isEmpty() ? fallback : StrToInt(bare);
}

long double TextToFloatOrOne(const QString& text) { return TrimView(text).isEmpty() ? 1 : TextToFloatDef(text, 0); }

bool IsNumberText(const QString& text) {
  return std::ranges::all_of(text, [](QChar c) { return IsDigit(c) || c == u',' || c == u'.' || c == u'-'; });
}

QString FormatNumber(int decimals, bool thousands, bool show_zero, long double value, bool fixed_decimals) {
  if (!show_zero && std::fabs(value) < kNearlyZero) return {};
  return FormatDecimal(value, {.decimals = decimals, .keeps_zeros = fixed_decimals, .thousands = thousands});
}

int QuantityDecimals() {
  const int decimals = HostSettings ? TextToIntDef(HostSettings->Value(QStringLiteral("DecNum")), 0) : 0;
  return decimals > 0 ? decimals : kDefaultQuantityDecimals;
}

QString FormatDecNum(long double value) { return FormatDecimal(value, {.decimals = QuantityDecimals()}); }

int GetYearOfDate(TDateTime date) { return DecodeDate(date).year; }
int GetMonthOfDate(TDateTime date) { return DecodeDate(date).month; }
int YearOfDateText(const QString& text) { return StrToInt(text.left(4)); }
int MonthOfDateText(const QString& text) { return StrToInt(text.mid(5, 2)); }

TDateTime MonthEndTime(int year, int month) {
  return EncodeDate(year, month, DaysInMonth(year, month)) + EncodeTime(23, 59, 59, 999);
}

DateRange WorkingMonthRange(int months_back) {
  const QString working_date = HostSettings->Value("systemdate");
  const int year = YearOfDateText(working_date);
  const int month = MonthOfDateText(working_date);
  return {IncMonth(EncodeDate(year, month, 1), -std::max(months_back, 0)), MonthEndTime(year, month)};
}

QString PadLeftChar(const QString& text, int length, QChar fill) {
  return QString(std::max(length - GbkLength(text), 0), fill) + text;
}

QString ReplaceAllText(QString text, const QString& searched, const QString& replacement) {
  if (searched.isEmpty()) return text;
  text.replace(searched, replacement);
  // A replacement may complete a new occurrence. Going on is sure to end only while the text shrinks.
  while (replacement.size() < searched.size() && text.contains(searched)) text.replace(searched, replacement);
  return text;
}

QString RemoveAllText(const QString& text, const QString& character) {
  return ReplaceAllText(Trim(text), character, character.mid(1));
}

QStringList SplitToArray(const QString& text, const QString& separator) {
  QStringList items = separator.isEmpty() ? QStringList{text} : text.split(separator);
  if (items.last().isEmpty()) items.removeLast();
  return items;
}

QString WrapCommaItems(const QString& items, const QString& wrapper, const QString& prefix, const QString& suffix) {
  QStringList wrapped;
  for (const QString& item : SplitCommaText(items)) {
    // Between apostrophes an item is an SQL literal, which it must not be able to leave.
    wrapped += wrapper == u"'" ? QuotedStr(item) : wrapper + item + wrapper;
  }
  const QString joined = wrapped.join(u',');
  return joined.isEmpty() ? joined : prefix + joined + suffix;
}

QString QuoteSQLText(QString text) { return text.replace(u'\'', "''"); }

QStringList ListItemsOf(const QString& list, const QString& separator) {
  return SplitCommaText(ReplaceAllText(list, separator, ","));
}

QString AddListItemText(const QString& list, const QString& word, const QString& separator) {
  TStringList words = ListItemsOf(list, separator);
  if (words.IndexOf(word) < 0) words.Add(word);
  return ListText(words, separator);
}

QString RemoveListItemText(const QString& list, const QString& word, const QString& separator) {
  TStringList words = ListItemsOf(list, separator);
  if (const int index = words.IndexOf(word); index >= 0) words.Delete(index);
  return ListText(words, separator);
}

}  // namespace pelmora
