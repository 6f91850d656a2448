/*
 * Takes dates apart, shifts them by months and joins days with times, on values that count days
 * and hold the time as a fraction.
 */
#include "controls/popups/calendar_dates.h"

#include <algorithm>

namespace pelmora {

int GetDateElement(TDateTime value, TkvDateElement element) {
  const DateParts date = DecodeDate(value);
  if (element == deYear) return date.year;
  return element == deMonth ? date.month : date.day;
}

int DaysPerMonth(int year, int month) {
  const int days = DaysInMonth(year, month);
  return days > 0 ? days : 31;
}

int CheckDay(int year, int month, int day) { return std::clamp(day, 1, DaysPerMonth(year, month)); }

// The remainder keeps the sign of `delta`, so a month from 1 to 12 lands between -10 and 23 and
// one correction is enough: November plus 3 gives 14, which is February of the next year.
void ChangeMonth(int& year, int& month, int delta) {
  year += delta / 12;
  month += delta % 12;
  if (month < 1) {
    --year;
    month += 12;
  } else if (month > 12) {
    ++year;
    month -= 12;
  }
}

TDateTime TimeOf(TDateTime value) {
  const TimeParts time = DecodeTime(value);
  return EncodeTime(time.hour, time.minute, time.second, time.millisecond);
}

TDateTime WithTimeOf(TDateTime day, TDateTime moment) { return DateOf(day) + TimeOf(moment); }

bool IsDay(TDateTime day) { return day >= EncodeDate(1, 1, 1) && day <= EncodeDate(9999, 12, 31); }

TDateTime FirstOfMonth(TDateTime value) { return DateOf(value) - GetDateElement(value, deDay) + 1; }

}  // namespace pelmora
