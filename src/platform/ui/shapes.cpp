/*
 * Paints the decorations from their properties and size alone, keeping nothing between paints.
 * Bevels are filled strips one pixel thick, shapes are boxes or ellipses, and an arrow line is
 * drawn as if it pointed right, on a painter turned to its direction.
 */
#include "platform/ui/shapes.h"

#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TDecoration) {}

PELMORA_PUBLISH(TBevel) { PROPERTY(Shape); }

TBevel::TBevel() { SetSize(50, 2); }

void TBevel::Paint(QPainter& painter) {
  // In the order of the enumerators from bsTopLine on, which the loop below uses as the index.
  // bsSpacer matches none of them and so paints nothing.
  const QRect lines[] = {
      {0, 0, Width(), 1}, {0, Height() - 1, Width(), 1}, {0, 0, 1, Height()}, {Width() - 1, 0, 1, Height()}};
  for (const TBevelShape edge : {bsTopLine, bsBottomLine, bsLeftLine, bsRightLine})
    if (Shape() == edge || Shape() == bsBox) painter.fillRect(lines[edge - bsTopLine], ToQColor(clSoftLine));
}

PELMORA_PUBLISH(TShape) {
  PROPERTY(FillColor);
  PROPERTY(LineColor);
  PROPERTY(Shape);
}

void TShape::Paint(QPainter& painter) {
  if (Shape() != stEllipse)
    return DrawRoundedBox(painter, ClientRect(), FillColor(), LineColor(), Shape() == stRoundRect ? 8 : 0);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(ToQColor(LineColor()));
  painter.setBrush(ToQColor(FillColor()));
  // Moved in by half a pixel so that the outline, one pixel wide, stays within the bounds.
  painter.drawEllipse(QRectF(ClientRect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

PELMORA_PUBLISH(TArrowLine) {
  PROPERTY(Direction);
  PROPERTY(LineColor);
  PROPERTY(LineWidth);
  PROPERTY(ShowArrows);
}

TArrowLine::TArrowLine() { SetSize(48, 12); }

void TArrowLine::Paint(QPainter& painter) {
  constexpr double kHeadLength = 9;
  constexpr double kHeadHalfWidth = 5;
  const double reach = (Direction() == ldRight || Direction() == ldLeft ? Width() : Height()) / 2.0;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(LineColor()));
  painter.translate(Width() / 2.0, Height() / 2.0);
  // Relies on the order of TLineDirection: right is 0 degrees, and down, left and up follow
  // clockwise in steps of 90.
  painter.rotate(90 * Direction());
  // Each half is drawn from the middle outwards.
  for (const TShowArrows end : {saEnd, saStart}) {
    const bool head = ShowArrows() == end || ShowArrows() == saBoth;
    const double neck = reach - kHeadLength;
    // Starts one pixel before the middle and runs one pixel into the head, so no seam shows. At a
    // width of 48, reach is 24 and neck 15: the line spans -1 to 16 and the head 15 to 24.
    painter.drawRect(QRectF(-1, -LineWidth() / 2.0, (head ? neck + 1 : reach) + 1, LineWidth()));
    if (head) painter.drawPolygon(QPolygonF({{reach, 0}, {neck, -kHeadHalfWidth}, {neck, kHeadHalfWidth}}));
    painter.rotate(180);
  }
}

PELMORA_PUBLISH(TPaintBox) { EVENT(OnPaint); }

}  // namespace pelmora
