// A date, or a time, that is never empty.
#pragma once

#include "platform/core/date_time.h"
#include "platform/ui/control.h"

class QDateTimeEdit;

namespace pelmora {

PELMORA_ENUM(TDateTimeKind, dtkDate, dtkTime);

/// Holds a date and a time, starting at Now, and shows one of them. OnChange is raised for the user's changes only.
class TDateTimePicker : public TWinControl {
  PELMORA_CLASS(TDateTimePicker, TWinControl);

 public:
  TDateTimePicker();

  TDateTime DateTime() const { return value_; }
  void SetDateTime(TDateTime value);
  /// Each of these is one part, and setting it keeps the other.
  TDateTime Date() const { return DateOf(value_); }
  void SetDate(TDateTime date) { SetDateTime(DateOf(date) + Time()); }
  TDateTime Time() const { return value_ - Date(); }
  void SetTime(TDateTime time) { SetDateTime(Date() + (time - DateOf(time))); }
  NOTIFYING_PROPERTY(TDateTimeKind, Kind, ShowValue, dtkDate);

  TNotifyEvent OnChange;

 private:
  QDateTimeEdit* Edit() const;
  void ShowValue();
  void Edited();

  TDateTime value_;
};

}  // namespace pelmora
