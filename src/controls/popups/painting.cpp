#include "controls/popups/painting.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <cmath>

namespace pelmora {
namespace {

QColor SystemColor(QPalette::ColorRole role) { return QGuiApplication::palette().color(role); }

QRect Strip(QRect rect, TkvBorder border, int width) {
  QRect strip = rect;
  if (border == bLeft) strip.setWidth(width);
  if (border == bTop) strip.setHeight(width);
  if (border == bRight) strip.setLeft(rect.right() + 1 - width);
  if (border == bBottom) strip.setTop(rect.bottom() + 1 - width);
  return strip & rect;
}

QRect Squared(const QRect& rect) {
  const int side = std::min(rect.width(), rect.height());
  return {rect.left() + (rect.width() - side) / 2, rect.top() + (rect.height() - side) / 2, side, side};
}

void FillTriangle(QPainter& painter, const TkvArrowPoints& points, const QColor& color) {
  painter.save();
  painter.setPen(color);
  painter.setBrush(color);
  painter.drawPolygon(points);
  painter.restore();
}

}  // namespace

void FrameRect2(QPainter& painter, const QRect& rect, const QColor& color, int width, TkvBorders borders) {
  DrawComplexFrame(painter, rect, color, color, borders, width);
}

void DrawComplexFrame(QPainter& painter, const QRect& rect, const QColor& left_top, const QColor& right_bottom,
                      TkvBorders borders, int width) {
  if (rect.isEmpty()) return;
  for (const TkvBorder border : {bLeft, bTop, bRight, bBottom}) {
    if (!borders.Has(border)) continue;
    painter.fillRect(Strip(rect, border, width), border <= bTop ? left_top : right_bottom);
  }
}

void DrawEdge(QPainter& painter, const QRect& rect, bool sunken, bool outer, TkvBorders borders) {
  const bool strong = sunken != outer;
  QColor lit = SystemColor(strong ? QPalette::Midlight : QPalette::Light);
  QColor shaded = SystemColor(strong ? QPalette::Shadow : QPalette::Dark);
  if (sunken) std::swap(lit, shaded);
  DrawComplexFrame(painter, rect, lit, shaded, borders);
}

TkvArrowPoints CalculateArrowPoints(QRect rect, TkvArrowDirection direction, bool make_square) {
  if (make_square) rect = Squared(rect);
  const bool vertical = direction == adUp || direction == adDown;
  const int base = (((vertical ? rect.width() : rect.height()) - 1) / 2) | 1;
  const int width = vertical ? base : base / 2 + 1;
  const int height = vertical ? base / 2 + 1 : base;

  const int x_sum = 2 * rect.left() + rect.width();
  const int y_sum = 2 * rect.top() + rect.height();
  const QPoint middle((x_sum - 1) / 2, y_sum / 2);
  const QRect box((x_sum - width) / 2, int(std::lround((y_sum - height) / 2.0)), width, height);
  switch (direction) {
    case adUp: return QList<QPoint>{{middle.x(), box.top()}, box.bottomLeft(), box.bottomRight()};
    case adDown: return QList<QPoint>{box.topLeft(), box.topRight(), {middle.x(), box.bottom()}};
    case adLeft: return QList<QPoint>{{box.left(), middle.y()}, box.topRight(), box.bottomRight()};
    case adRight: break;
  }
  return QList<QPoint>{box.topLeft(), {box.right(), middle.y()}, box.bottomLeft()};
}

void DrawArrow(QPainter& painter, const QRect& rect, TkvArrowDirection direction, const QColor& color) {
  FillTriangle(painter, CalculateArrowPoints(rect, direction, true), color);
}

void DrawArrow(QPainter& painter, const QRect& rect, TkvButtonState state, TkvArrowDirection direction, bool bordered) {
  if (bordered) {
    DrawArrowBorder(painter, rect, state);
  } else {
    painter.fillRect(rect, SystemColor(QPalette::Button));
  }
  FillTriangle(painter, CalculateArrowPoints(rect, direction, false), ButtonSymbolColor(state));
}

QColor ButtonSymbolColor(TkvButtonState state) {
  return SystemColor(state == TkvButtonState::kDisabled ? QPalette::Dark : QPalette::ButtonText);
}

void DrawButtonBorder(QPainter& painter, const QRect& rect, TkvButtonState state) {
  if (state == TkvButtonState::kDefault) {
    FrameRect2(painter, rect, SystemColor(QPalette::WindowText), 2);
    return;
  }
  const bool lit = state == TkvButtonState::kHot || state == TkvButtonState::kPressed;
  FrameRect2(painter, rect, lit ? SystemColor(QPalette::Highlight) : ButtonSymbolColor(state));
}

void DrawArrowBorder(QPainter& painter, const QRect& rect, TkvButtonState state) {
  painter.fillRect(rect, SystemColor(QPalette::Button));
  DrawButtonBorder(painter, rect, state);
}

}  // namespace pelmora
