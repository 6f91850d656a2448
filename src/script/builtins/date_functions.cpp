// Dates and times.
#include <cmath>

#include "platform/core/date_time.h"
#include "script/builtins/builtins.h"
#include "script/native_call.h"

namespace pelmora {
namespace {

using Operation = TParserOperation;

/// The day of one value at the time of another. Before 1899-12-30 the time counts away from zero.
Variant DayAtTime(TDateTime day, TDateTime time) {
  return Variant::FromDate(std::trunc(day) + std::copysign(time - std::trunc(time), day <= -1 ? -1 : 1));
}

void WriteParts(Operation& op, std::initializer_list<int> parts) {
  auto argument = op.Args.begin() + 1;
  for (const int part : parts) **argument++ = part;
}

void WriteDateParts(Operation& op) {
  const auto [year, month, day] = DecodeDate(op.Arg1().ToDate());
  WriteParts(op, {year, month, day});
}

void WriteTimeParts(Operation& op) {
  const auto [hour, minute, second, millisecond] = DecodeTime(op.Arg1().ToDate());
  WriteParts(op, {hour, minute, second, millisecond});
}

void ReplaceDate(Operation& op) { op.Arg1() = DayAtTime(op.Arg2().ToDate(), op.Arg1().ToDate()); }
void ReplaceTime(Operation& op) { op.Arg1() = DayAtTime(op.Arg1().ToDate(), op.Arg2().ToDate()); }

Variant MakeDate(int year, int month, int day) { return Variant::FromDate(EncodeDate(year, month, day)); }

Variant MakeTime(quint16 hour, quint16 minute, quint16 second, quint16 millisecond) {
  return Variant::FromDate(EncodeTime(hour, minute, second, millisecond));
}

Variant MonthsLater(const Variant& date, int months) { return Variant::FromDate(IncMonth(date.ToDate(), months)); }

}  // namespace

BuiltIns DateFunctions() {
  const BuiltIns days = {
      {"DATE", "Returns current date", Native([] { return Variant::FromDate(Today()); })},
      {"ENCODEDATE", "Returns Date for the YY, MM, DD", Native(MakeDate)},
      {"DAYOFWEEK", "Returns day of the week for the date in D",
       Native([](const Variant& date) { return DayOfWeek(date.ToDate()); })},
      {"EXTRACTDAY", "Returns day value of the date in D",
       Native([](const Variant& date) { return DecodeDate(date.ToDate()).day; })},
      {"EXTRACTMONTH", "Returns month value of the date in D",
       Native([](const Variant& date) { return DecodeDate(date.ToDate()).month; })},
      {"EXTRACTYEAR", "Returns year value of the date in D",
       Native([](const Variant& date) { return DecodeDate(date.ToDate()).year; })},
  };
  const BuiltIns others = {
      {"DecodeDate",
       "Returns Year, Month, and Day values for a TDateTime value",
       {.Handler = WriteDateParts, .ArgCnt = 4, .ChangedArguments = {1, kAnyCount}}},
      {"DecodeTime",
       "Breaks a TDateTime value into hours, minutes, seconds, and milliseconds",
       {.Handler = WriteTimeParts, .ArgCnt = 5, .ChangedArguments = {1, kAnyCount}}},
      {"EncodeTime", "Returns a TDateTime value for a specified Hour, Min, Sec, and MSec", Native(MakeTime)},
      {"IncMonth", "Returns a date shifted by a specified number of months", Native(MonthsLater)},
      {"IsLeapYear", "Indicates whether a specified year is a leap year",
       Native([](quint16 year) { return IsLeapYear(year); })},
      {"Now", "Returns the current date and time", Native([] { return Variant::FromDate(Now()); })},
      {"Time", "Returns the current time", Native([] { return DayAtTime(0, Now()); })},
      {"ReplaceDate",
       "Replaces the date portion of a TDateTime value with a specified date",
       {.Handler = ReplaceDate, .ArgCnt = 2, .ChangedArguments = {0}}},
      {"ReplaceTime",
       "Replaces the time portion of a TDateTime value with a specified time",
       {.Handler = ReplaceTime, .ArgCnt = 2, .ChangedArguments = {0}}},
  };
  return InCategory(fct_Date, Joined({GivingWay(days), others}));
}

}  // namespace pelmora
