// A status pane whose icon can blink.
#pragma once

#include <QTimer>

#include "platform/ui/status_bar.h"

namespace pelmora {

class TFlatGlyphstatus : public TStatusPane {
  PELMORA_CLASS(TFlatGlyphstatus, TStatusPane);

 public:
  TFlatGlyphstatus();

  bool TimeEnable() const { return timer_.isActive(); }
  /// Switching it off brings the icon back.
  void SetTimeEnable(bool enable);
  /// In milliseconds.
  int TimeInterval() const { return timer_.interval(); }
  void SetTimeInterval(int interval) { timer_.setInterval(interval); }

 private:
  void Blink();

  QTimer timer_;
  /// The icon, while it is not shown.
  QString hidden_icon_;
};

}  // namespace pelmora
