// The clock face beside a calendar of date and time.
#pragma once

#include "controls/popups/calendar_dates.h"
#include "platform/ui/control.h"

namespace pelmora {

class TkvClock : public TCustomControl {
  PELMORA_CLASS(TkvClock, TCustomControl);

 public:
  TDateTime Time() const { return time_; }
  /// Keeps the time of day only.
  void SetTime(TDateTime value);

 protected:
  void Paint(QPainter& painter) override;

 private:
  TDateTime time_ = 0;
};

}  // namespace pelmora
