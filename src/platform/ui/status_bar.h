// The bar at the foot of a form, and its panes.
#pragma once

#include "platform/ui/panel.h"

namespace pelmora {

/// Holds panes and any other controls, which are placed by their Align.
class TStatusBar : public TCustomPanel {
  PELMORA_CLASS(TStatusBar, TCustomPanel);

 public:
  TStatusBar();
};

/// A text with an optional icon, aligned left unless told otherwise. One that does not fit ends in "…" and shows
/// whole as the hint.
class TStatusPane : public TGraphicControl {
  PELMORA_CLASS(TStatusPane, TGraphicControl);

 public:
  TStatusPane();

  NOTIFYING_PROPERTY(TAlignment, Alignment, Invalidate, taLeftJustify);
  NOTIFYING_PROPERTY(QString, IconName, CaptionChanged);
  /// The width follows the caption.
  NOTIFYING_PROPERTY(bool, AutoSize, CaptionChanged, false);

 protected:
  void Paint(QPainter& painter) override;
  QString HintAt(QPoint position) const override;
  void CaptionChanged() override;

 private:
  QRect TextBox() const;
};

}  // namespace pelmora
