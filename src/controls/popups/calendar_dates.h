// The date arithmetic of the month calendar.
#pragma once

#include "platform/core/date_time.h"

namespace pelmora {

/// Stands for "no date" in the calendar and the date edit.
inline constexpr TDateTime kNullDate = -700000.0;

enum TkvDateElement { deYear, deMonth, deDay };

int GetDateElement(TDateTime value, TkvDateElement element);
/// 31 for a month that does not exist, which is what a half-typed date needs.
int DaysPerMonth(int year, int month);
/// The nearest day that the month has.
int CheckDay(int year, int month, int day);

void ChangeMonth(int& year, int& month, int delta);
inline void IncMonth(int& year, int& month) { ChangeMonth(year, month, 1); }
inline void DecMonth(int& year, int& month) { ChangeMonth(year, month, -1); }

/// The time of day as a fraction.
TDateTime TimeOf(TDateTime value);
/// That day at the time of day of `moment`.
TDateTime WithTimeOf(TDateTime day, TDateTime moment);
/// Whether it lies in the years 1 to 9999.
bool IsDay(TDateTime day);
TDateTime FirstOfMonth(TDateTime value);

}  // namespace pelmora
