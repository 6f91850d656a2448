/*
 * Blinks by swapping the shown icon name with a stored one that starts out empty, once for each
 * tick of the timer.
 */
#include "controls/blinking_pane.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TFlatGlyphstatus) {
  PROPERTY(TimeInterval);
  PROPERTY(TimeEnable);
}

TFlatGlyphstatus::TFlatGlyphstatus() {
  timer_.setInterval(1000);
  Connect(&timer_, &QTimer::timeout, [this] { Blink(); });
}

void TFlatGlyphstatus::SetTimeEnable(bool enable) {
  enable ? timer_.start() : timer_.stop();
  // Swaps only while the icon is away; a visible one would be hidden for good.
  if (!enable && !hidden_icon_.isEmpty()) Blink();
}

void TFlatGlyphstatus::Blink() { SetIconName(std::exchange(hidden_icon_, IconName())); }

}  // namespace pelmora
