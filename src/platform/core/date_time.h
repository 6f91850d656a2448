// Dates and times, their texts, and the one clock.
#pragma once

#include <QString>
#include <optional>

namespace pelmora {

/// Days since 1899-12-30, with the time of day as the fraction.
using TDateTime = double;

struct DateParts {
  int year, month, day;
  bool operator==(const DateParts&) const = default;
};

struct TimeParts {
  int hour, minute, second, millisecond;
  bool operator==(const TimeParts&) const = default;
};

bool IsLeapYear(int year);
/// 0 for a month that does not exist.
int DaysInMonth(int year, int month);

/// The years are 1 to 9999. The forms without "Try" raise EConvertError.
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second = 0, int millisecond = 0);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second = 0, int millisecond = 0);
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);

/// Midnight of that day.
TDateTime DateOf(TDateTime value);
/// 1 is Sunday, 7 Saturday.
int DayOfWeek(TDateTime value);
/// The same day some months on, or that month's last.
TDateTime IncMonth(TDateTime value, int months);

/// By a picture of `yy yyyy m mm mmm d dd ddd dddd h hh n nn s ss z zzz am/pm c t tt` and quoted literals,
/// in any case. An `m` that follows an hour is a minute.
QString FormatDateTime(const QString& picture, TDateTime value);
/// "yyyy-mm-dd"
QString DateToStr(TDateTime value);
/// "hh:nn:ss"
QString TimeToStr(TDateTime value);
/// Both, without the time at midnight.
QString DateTimeToStr(TDateTime value);

/// Year, month and day between "-" or "/". A two-digit year is the one within 50 years of today, and a
/// missing one this year.
std::optional<TDateTime> TryStrToDate(QStringView text);
/// "h:n", "h:n:s" or "h:n:s.zzz".
std::optional<TDateTime> TryStrToTime(QStringView text);
/// A date, a time, or both.
std::optional<TDateTime> TryStrToDateTime(QStringView text);
TDateTime StrToDate(const QString& text);
TDateTime StrToTime(const QString& text);
TDateTime StrToDateTime(const QString& text);

/// Local time.
TDateTime Now();
TDateTime Today();

/// Holds the clock at one moment while it lives.
class FixedClock {
 public:
  explicit FixedClock(TDateTime now);
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
  ~FixedClock();

 private:
  std::optional<TDateTime> before_;
};

}  // namespace pelmora
