/*
 * Splits a partly typed date at its separators and decides which characters may still be added.
 * CanInput builds the text as it would become, has IsPossible judge it and adds a "-" where
 * EndsWithCompletePart finds a year or month finished. The parts stay strings throughout, so
 * unfinished input such as "2009-" can be handled.
 */
#include "controls/edits/date_typing.h"

#include "controls/popups/calendar_dates.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr QChar kSeparator = u'-';

int Wrapped(int value, int last) {
  // One step past either end lands on the other: for months 13 becomes 1 and 0 becomes 12. Larger
  // steps are not carried over, so 14 becomes 1 as well.
  if (value < 1) return last;
  return value > last ? 1 : value;
}

/// Whether the text can still become a date.
bool IsPossible(const QString& text) {
  const DateText date = DecodeDateStr(text);
  // A lone "0" passes, since "05" may follow; "00" can no longer become a month or a day.
  if (text.contains("--") || date.month == "00" || date.day == "00") return false;
  if (date.year.size() > 4 || date.month.size() > 2 || date.day.size() > 2) return false;
  const int month = StrToIntDef(date.month, 0);
  if (month > 12) return false;
  if (date.year.isEmpty() || date.month.isEmpty()) return true;
  // An empty day counts as 0 and passes. "2009-2-30" is refused because that February has 28 days.
  return StrToIntDef(date.day, 0) <= DaysPerMonth(StrToIntDef(date.year, 0), month);
}

bool EndsWithCompletePart(const QString& text) {
  const QString month = DecodeDateStr(text).month;
  const auto separators = text.count(kSeparator);
  if (separators == 0) return text.size() == 4;
  // "2009-2" is complete, as no month starts with 2 and has a second digit. "2009-1" waits,
  // because 10, 11 or 12 may follow.
  return separators == 1 && (month.size() == 2 || StrToIntDef(month, 0) > 1);
}

}  // namespace

DateText DecodeDateStr(const QString& text) {
  return {text.section(kSeparator, 0, 0), text.section(kSeparator, 1, 1), text.section(kSeparator, 2)};
}

int StrToInt2(const QString& text) { return Trim(text).isEmpty() ? 0 : StrToInt(Trim(text)); }

const QString& DateText::Part(DatePart part) const {
  if (part == DatePart::kYear) return year;
  return part == DatePart::kMonth ? month : day;
}

int DateText::Start(DatePart part) const {
  if (part == DatePart::kYear) return 0;
  // Each separator before the part adds one: in "2009-2-14" the month starts at 5 and the day at
  // 7.
  return int(part == DatePart::kMonth ? year.size() + 1 : year.size() + month.size() + 2);
}

DatePart DateText::PartAt(int caret) const {
  if (caret >= Start(DatePart::kDay)) return DatePart::kDay;
  return caret >= Start(DatePart::kMonth) ? DatePart::kMonth : DatePart::kYear;
}

QString DateText::Stepped(DatePart part, int step) const {
  DateText next = *this;
  const int value = StrToInt(Part(part)) + step;
  if (part == DatePart::kYear) {
    next.year = IntToStr(value);
  } else if (part == DatePart::kMonth) {
    next.month = IntToStr(Wrapped(value, 12));
  } else {
    // The day wraps at the length of its own month: "2024-2-29" stepped by 1 becomes "2024-2-1".
    next.day = IntToStr(Wrapped(value, DaysPerMonth(StrToInt2(year), StrToInt2(month))));
  }
  return next.year + kSeparator + next.month + kSeparator + next.day;
}

DateInput CanInput(QString& text, QChar typed, int selection_start, int selection_length) {
  if (!IsDigit(typed) && typed != kSeparator) return DateInput::kRefused;
  // A negative length means the selection runs back from its start: start 7 with length -2 is
  // turned into start 5 with length 2.
  if (selection_length < 0) {
    selection_start += selection_length;
    selection_length = -selection_length;
  }
  const QString candidate = text.left(selection_start) + typed + text.mid(selection_start + selection_length);
  if (!IsPossible(candidate)) return DateInput::kRefused;
  text = candidate;
  if (!EndsWithCompletePart(text)) return DateInput::kAccepted;
  text += kSeparator;
  return DateInput::kSeparatorAdded;
}

}  // namespace pelmora
