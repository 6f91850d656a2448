// An event at regular intervals.
#pragma once

#include <QTimer>

#include "platform/ui/component.h"

namespace pelmora {

/// Runs while it is enabled and its interval is above 0. It does not tick again while its handler is still running.
class TTimer : public TComponent {
  PELMORA_CLASS(TTimer, TComponent);

 public:
  TTimer();

  NOTIFYING_PROPERTY(bool, Enabled, Restart, true);
  /// In milliseconds.
  NOTIFYING_PROPERTY(int, Interval, Restart, 1000);
  TNotifyEvent OnTimer;

 private:
  void Restart();

  QTimer timer_;
};

}  // namespace pelmora
