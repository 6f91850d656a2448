#include "platform/core/date_time.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/core/exception.h"

namespace pelmora {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days kDayZero = chrono::year(1899) / 12 / 30;
constexpr qint64 kMillisecondsPerDay = 86'400'000;
constexpr double kFirstDay = -693593;  // 0001-01-01
constexpr double kLastDay = 2958465;   // 9999-12-31

std::optional<TDateTime> fixed_now;

struct DayAndTime {
  int day;
  int milliseconds;
};

/// Rounds to the millisecond first, so that a sum a hair short of midnight is the next day.
DayAndTime Split(TDateTime value) {
  if (!(value >= kFirstDay && value < kLastDay + 1)) throw EConvertError("Invalid argument to date decode");
  const qint64 since_first = std::llround((value - kFirstDay) * kMillisecondsPerDay);
  return {int(since_first / kMillisecondsPerDay + qint64(kFirstDay)), int(since_first % kMillisecondsPerDay)};
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && IsLeapYear(year));
}

std::optional<TDateTime> TryEncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return TDateTime((chrono::sys_days(chrono::year(year) / month / day) - kDayZero).count());
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond) {
  if (!QTime::isValid(hour, minute, second, millisecond)) return std::nullopt;
  return double(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / kMillisecondsPerDay;
}

TDateTime EncodeDate(int year, int month, int day) {
  if (const auto date = TryEncodeDate(year, month, day)) return *date;
  throw EConvertError("Invalid argument to date encode");
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (const auto time = TryEncodeTime(hour, minute, second, millisecond)) return *time;
  throw EConvertError("Invalid argument to time encode");
}

DateParts DecodeDate(TDateTime value) {
  const chrono::year_month_day date = kDayZero + chrono::days(Split(value).day);
  return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

TimeParts DecodeTime(TDateTime value) {
  const int ms = Split(value).milliseconds;
  return {ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000};
}

TDateTime DateOf(TDateTime value) { return Split(value).day; }

int DayOfWeek(TDateTime value) {
  return int(chrono::weekday(kDayZero + chrono::days(Split(value).day)).c_encoding()) + 1;
}

TDateTime IncMonth(TDateTime value, int months) {
  const DateParts date = DecodeDate(value);
  const qint64 serial = qint64(date.year) * 12 + date.month - 1 + months;
  const int year = int(serial / 12);
  const int month = int(serial % 12) + 1;
  return EncodeDate(year, month, std::min(date.day, DaysInMonth(year, month))) + (value - DateOf(value));
}

TDateTime Now() {
  if (fixed_now) return *fixed_now;
  const QDateTime now = QDateTime::currentDateTime();
  return EncodeDate(now.date().year(), now.date().month(), now.date().day()) +
         double(now.time().msecsSinceStartOfDay()) / kMillisecondsPerDay;
}

TDateTime Today() { return DateOf(Now()); }

FixedClock::FixedClock(TDateTime now) : before_(std::exchange(fixed_now, now)) {}
FixedClock::~FixedClock() { fixed_now = before_; }

}  // namespace pelmora
