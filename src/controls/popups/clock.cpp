/*
 * Paints the time last set on a face scaled to the radius 1, so that hand lengths are parts of the
 * radius and `pixel` turns widths back into pixels.
 */
#include "controls/popups/clock.h"

#include <QPainter>

#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// A hand that points along the x axis of a face with the radius 1.
void PaintHand(QPainter& painter, double turns, double tip, double tail, double width) {
  painter.save();
  // Angle 0 points to three o'clock, so a quarter turn is taken off to start at twelve.
  painter.rotate(turns * 360 - 90);
  painter.drawPolygon(QList<QPointF>{{tip, 0}, {0, width / 2}, {-tail, 0}, {0, -width / 2}});
  painter.restore();
}

}  // namespace

PELMORA_PUBLISH(TkvClock) { PROPERTY(Time); }

void TkvClock::SetTime(TDateTime value) {
  time_ = TimeOf(value);
  Invalidate();
}

void TkvClock::Paint(QPainter& painter) {
  const QSizeF radii(Width() / 2.0 - 2, Height() / 2.0 - 2);
  if (radii.isEmpty()) return;
  const double pixel = 1 / radii.width();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(Width() / 2.0, Height() / 2.0);
  painter.scale(radii.width(), radii.height());
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(clTeal));
  for (int hour = 0; hour < 12; ++hour) {
    painter.drawEllipse(QPointF(1, 0), 1.5 * pixel, 1.5 * pixel);
    painter.rotate(30);
  }
  // At 18:00 the time is 0.75: 1.5 turns put the hour hand on six, and 18 turns the minute hand on
  // twelve.
  PaintHand(painter, time_ * 2, 0.75, 0.15, 9 * pixel);
  PaintHand(painter, time_ * 24, 0.85, 0.2, 7 * pixel);
  painter.setPen(QPen(Qt::red, pixel));
  // With no width the polygon is a bare line, which only the pen makes visible.
  PaintHand(painter, DecodeTime(time_).second / 60.0, 0.9, 0, 0);
}

}  // namespace pelmora
