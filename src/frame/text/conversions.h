// Between the texts that cells, edits and settings hold and the numbers and dates that they mean.
#pragma once

#include <QStringList>

#include "platform/core/date_time.h"

namespace pelmora {

/// Thousands separators are ignored and "12%" is 0.12. Empty text and a lone "-" give `fallback`, but a
/// text that is no number gives 0.
long double TextToFloatDef(const QString& text, long double fallback = 0);
/// Empty text and a lone "-" give `fallback`; any other text that is no integer raises EConvertError.
int TextToIntDef(const QString& text, int fallback = 0);
/// Empty text is 1.
long double TextToFloatOrOne(const QString& text);
/// Only digits, commas, points and minus signs, in any order.
bool IsNumberText(const QString& text);

/// Without `show_zero`, zero gives empty text.
QString FormatNumber(int decimals, bool thousands, bool show_zero, long double value, bool fixed_decimals);
/// The decimals of quantities: the setting "DecNum", or 8.
int QuantityDecimals();
/// A quantity with up to `QuantityDecimals()` decimals.
QString FormatDecNum(long double value);

int GetYearOfDate(TDateTime date);
int GetMonthOfDate(TDateTime date);
/// Of "yyyy-mm-dd"; they raise EConvertError for anything else.
int YearOfDateText(const QString& text);
int MonthOfDateText(const QString& text);
/// 23:59:59.999 on the month's last day.
TDateTime MonthEndTime(int year, int month);
inline TDateTime DateAddDays(TDateTime date, int days) { return date + days; }
inline TDateTime DateSubDays(TDateTime date, int days) { return date - days; }

struct DateRange {
  TDateTime from, to;
};

/// From the first day of the month `months_back` before the working date's ("systemdate") to the end of
/// the working date's month.
DateRange WorkingMonthRange(int months_back = 0);

/// Fills up to `length` bytes and never cuts.
QString PadLeftChar(const QString& text, int length, QChar fill);
QString ReplaceAllText(QString text, const QString& searched, const QString& replacement);
/// The trimmed text without the first character of each occurrence of `character`.
QString RemoveAllText(const QString& text, const QString& character);
/// A separator at the very end starts no further item.
QStringList SplitToArray(const QString& text, const QString& separator);
/// `a,b` with "'", "(" and ")" gives ('a','b'); no items give empty text.
QString WrapCommaItems(const QString& items, const QString& wrapper, const QString& prefix = {},
                       const QString& suffix = {});
/// With every apostrophe doubled.
QString QuoteSQLText(QString text);

/// The words of a list text such as 状态, which may also stand on lines of their own.
QStringList ListItemsOf(const QString& list, const QString& separator);
QString AddListItemText(const QString& list, const QString& word, const QString& separator);
QString RemoveListItemText(const QString& list, const QString& word, const QString& separator);

}  // namespace pelmora
