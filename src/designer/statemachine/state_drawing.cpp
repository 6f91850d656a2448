// How each kind of state looks.

#include <QPainter>

#include "designer/statemachine/states.h"
#include "platform/core/scope_guards.h"

namespace pelmora {
namespace {

// Room kept free for the shadow at the right and the bottom: a control of 100 by 40 gets a box of
// 98 by 38.
constexpr int kShadow = 2;

void Recolor(QPainter& painter, TColor color) {
  QPen pen = painter.pen();
  pen.setColor(ToQColor(color));
  painter.setPen(pen);
}

/// Start and stop stand out by a coloured frame and bold text.
void MarkAsEnd(TVisualElement element, QPainter& painter, TColor frame) {
  // Recolouring keeps the pen's width, so a current start or stop still has the thicker frame. The
  // inherited PrepareCanvas must have run before, since it sets a whole new pen.
  if (element == veFrame) Recolor(painter, frame);
  if (element != veText) return;
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
}

QRect Shrunk(const QRect& box, int by) { return box.adjusted(by, by, -by, -by); }

/// The path on which the painter's pen stays inside the box.
QRectF InsideFrame(const QPainter& painter, const QRect& box) {
  // A pen draws half its width to either side of the path, so a frame 2 wide needs a path 1 inside
  // the box, or it would spill over the edge.
  const double half = painter.pen().widthF() / 2;
  return QRectF(box).adjusted(half, half, -half, -half);
}

}  // namespace

void TStateControl::Paint(QPainter& painter) {
  // One flag serves all states, so painting a state from within the painting of another raises
  // too.
  static bool painting = false;
  if (painting) throw Exception("Recursion detected in TStateControl.Paint");
  const ScopedValue guard(painting, true);
  painter.setRenderHint(QPainter::Antialiasing);
  DoPaint(painter);
}

// The elements build on each other: vePanel sets just the brush and leaves the pen of veFrame in
// place. An incomplete state keeps its grey text even while it is current.
void TStateControl::PrepareCanvas(TVisualElement element, QPainter& painter) const {
  const bool current = GetActive();
  switch (element) {
    case veShadow: painter.setPen(ToQColor(clGray)); return painter.setBrush(ToQColor(clGray));
    case veFrame: return painter.setPen(QPen(Qt::black, current ? 2 : 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    case vePanel: return painter.setBrush(current ? Qt::red : Qt::white);
    case veText: return painter.setPen(ToQColor(IsIncomplete() ? clGray : current ? clWhite : clBlack));
    case veConnector: return painter.setPen(Qt::black);
  }
}

// PrepareCanvas has to come before InsideFrame, which reads the width of the pen just set, and the
// shadow before the box that covers it. A control of 100 by 40 leaves 96 by 36 inside a frame of
// 1, and 94 by 34 inside the current state's frame of 2.
QRect TStateControl::DrawShadowedShape(QPainter& painter, const std::function<void(const QRectF&)>& draw) const {
  const QRect box = ClientRect().adjusted(0, 0, -kShadow, -kShadow);
  PrepareCanvas(veShadow, painter);
  draw(InsideFrame(painter, box.translated(kShadow, kShadow)));
  PrepareCanvas(veFrame, painter);
  PrepareCanvas(vePanel, painter);
  draw(InsideFrame(painter, box));
  return Shrunk(box, painter.pen().width());
}

void TStateControl::DoPaint(QPainter& painter) const {
  DrawText(painter, DrawShadowedShape(painter, [&](const QRectF& box) { painter.drawRect(box); }));
}

void TStateControl::DrawText(QPainter& painter, const QRect& box) const {
  // This comes before the measuring because start and stop switch to a bold font here, which
  // changes the width of the text.
  PrepareCanvas(veText, painter);
  const QString& text = Hint().isEmpty() ? Name() : Hint();
  const bool fits = painter.fontMetrics().horizontalAdvance(text) < box.width();
  painter.drawText(box, fits ? Qt::AlignCenter | Qt::TextSingleLine : Qt::AlignHCenter | Qt::TextWordWrap, text);
}

void TStateControl::DrawConnector(QPainter& painter, TStateConnector& connector, int width, TColor color) const {
  PrepareCanvas(veConnector, painter);
  painter.setPen(QPen(color == clDefault ? painter.pen().color() : ToQColor(color), width));
  connector.Paint(painter);
}

void TStateNode::PaintConnector(QPainter& painter) { DrawConnector(painter, connector_, 2); }

void TStateStart::PrepareCanvas(TVisualElement element, QPainter& painter) const {
  Inherited::PrepareCanvas(element, painter);
  MarkAsEnd(element, painter, clGreen);
}

void TStateStop::PrepareCanvas(TVisualElement element, QPainter& painter) const {
  Inherited::PrepareCanvas(element, painter);
  MarkAsEnd(element, painter, clRed);
}

void TStateBoolean::PrepareCanvas(TVisualElement element, QPainter& painter) const {
  Inherited::PrepareCanvas(element, painter);
  if (element == veShadow) Recolor(painter, clBlack);
}

void TStateBoolean::DoPaint(QPainter& painter) const {
  PrepareCanvas(veShadow, painter);
  const QRectF all = InsideFrame(painter, ClientRect());
  const QPointF centre = all.center();
  painter.drawPolygon(QPolygonF(QList<QPointF>{
      {centre.x(), all.top()}, {all.right(), centre.y()}, {centre.x(), all.bottom()}, {all.left(), centre.y()}}));

  // The box leaves a seventh free on each side, in whole pixels, so that the tips of the diamond
  // show: 70 by 35 gives insets of 10 and 5 and a box of 50 by 25.
  const QRect box = ClientRect().adjusted(Width() / 7, Height() / 7, -Width() / 7, -Height() / 7);
  PrepareCanvas(veFrame, painter);
  PrepareCanvas(vePanel, painter);
  painter.drawRect(InsideFrame(painter, box));
  DrawText(painter, box);
}

void TStateBoolean::PaintConnector(QPainter& painter) {
  // The thicker line marks the branch that DefaultState chooses: when it is true, green is 2 wide
  // and red 1.
  DrawConnector(painter, true_connector_, DefaultState() ? 2 : 1, clGreen);
  DrawConnector(painter, false_connector_, DefaultState() ? 1 : 2, clRed);
}

void TStateTransition::DoPaint(QPainter& painter) const {
  // Half the smallest of the three: 89 by 30 gives 8, a height of 10 gives 5.
  const double radius = std::min({16, Width(), Height()}) / 2.0;
  const QRect inside =
      DrawShadowedShape(painter, [&](const QRectF& box) { painter.drawRoundedRect(box, radius, radius); });
  DrawText(painter, QRect(QPoint(3, 3), inside.bottomRight() + QPoint(1, 1)));
}

void TStateTransition::PaintConnector(QPainter& painter) {
  DrawConnector(painter, Connector(0), 1);
  DrawConnector(painter, to_connector_, 1);
}

void TStateLink::DoPaint(QPainter& painter) const {
  DrawText(painter, DrawShadowedShape(painter, [&](const QRectF& box) { painter.drawEllipse(box); }));
}

void TStateLink::PaintConnector(QPainter& painter) { DrawConnector(painter, connector_, 1); }

}  // namespace pelmora
