// Lines, shapes and other things that only adorn a form.
#pragma once

#include "platform/ui/control.h"

namespace pelmora {

/// Other controls may lie over it.
class TDecoration : public TGraphicControl {
  PELMORA_CLASS(TDecoration, TGraphicControl);
};

PELMORA_ENUM(TBevelShape, bsBox, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer);

class TBevel : public TDecoration {
  PELMORA_CLASS(TBevel, TDecoration);

 public:
  TBevel();

  NOTIFYING_PROPERTY(TBevelShape, Shape, Invalidate, bsBox);

 protected:
  void Paint(QPainter& painter) override;
};

PELMORA_ENUM(TShapeType, stRectangle, stRoundRect, stEllipse);

class TShape : public TDecoration {
  PELMORA_CLASS(TShape, TDecoration);

 public:
  NOTIFYING_PROPERTY(TShapeType, Shape, Invalidate, stRectangle);
  NOTIFYING_PROPERTY(TColor, FillColor, Invalidate, clWindow);
  NOTIFYING_PROPERTY(TColor, LineColor, Invalidate, clSoftLine);

 protected:
  void Paint(QPainter& painter) override;
};

PELMORA_ENUM(TLineDirection, ldRight, ldDown, ldLeft, ldUp);
PELMORA_ENUM(TShowArrows, saNone, saStart, saEnd, saBoth);

/// A straight line through the middle of its bounds, which should be 12 pixels thick to hold the arrowhead.
class TArrowLine : public TDecoration {
  PELMORA_CLASS(TArrowLine, TDecoration);

 public:
  TArrowLine();

  NOTIFYING_PROPERTY(TLineDirection, Direction, Invalidate, ldRight);
  NOTIFYING_PROPERTY(TShowArrows, ShowArrows, Invalidate, saEnd);
  NOTIFYING_PROPERTY(TColor, LineColor, Invalidate, Rgb(0x8F, 0xA6, 0xC6));
  NOTIFYING_PROPERTY(int, LineWidth, Invalidate, 2);

 protected:
  void Paint(QPainter& painter) override;
};

/// Painted by its form.
class TPaintBox : public TGraphicControl {
  PELMORA_CLASS(TPaintBox, TGraphicControl);

 public:
  Event<void(TObject* sender, QPainter& painter)> OnPaint;

 protected:
  void Paint(QPainter& painter) override { OnPaint(this, painter); }
};

}  // namespace pelmora
