/*
 * Passes the timeouts of a QTimer to OnTimer through Guarded; Restart starts or stops it to match
 * Enabled and Interval.
 */
#include "platform/ui/timer.h"

#include "platform/ui/error_boundary.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TTimer) {
  PROPERTY(Enabled);
  PROPERTY(Interval);
  EVENT(OnTimer);
}

TTimer::TTimer() {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Guarded([this] { OnTimer(this); }); });
  Restart();
}

// An interval of 0 has to stop it, as QTimer would otherwise fire on each pass of the event loop.
void TTimer::Restart() { Enabled() && Interval() > 0 ? timer_.start(Interval()) : timer_.stop(); }

}  // namespace pelmora
