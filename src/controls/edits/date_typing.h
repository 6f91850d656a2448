// The rules of a date text while it is being typed, such as "2009-2-".
#pragma once

#include <QString>

namespace pelmora {

enum class DatePart { kYear = 1, kMonth, kDay };

struct DateText {
  QString year, month, day;

  const QString& Part(DatePart part) const;
  /// Where the part begins in the whole text.
  int Start(DatePart part) const;
  /// The part in which a caret stands.
  DatePart PartAt(int caret) const;
  /// The whole text with one part stepped by `step`. Month and day wrap around, and the day is not
  /// fitted to another month. Raises EConvertError when that part is no number.
  QString Stepped(DatePart part, int step) const;
};

/// Splits a text at its first two "-".
DateText DecodeDateStr(const QString& text);

/// A part as a number: 0 when empty, EConvertError when it is something else.
int StrToInt2(const QString& text);

enum class DateInput { kRefused, kAccepted, kSeparatorAdded };

/// Judges a character typed over the selection of `text`. Unless it is refused, `text` becomes
/// the new text, with a "-" added behind a complete year or month.
DateInput CanInput(QString& text, QChar typed, int selection_start, int selection_length);

}  // namespace pelmora
