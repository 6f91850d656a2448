/*
 * Works out where the line between two states runs, draws it with its arrow and handles, and
 * answers questions about points near it. GetLines is the centre: it measures the two boxes,
 * settles on a route with enough room, picks the sides to join and fills five points. It also
 * stores that route, which the handles and the arrow's direction depend on, so it has to run
 * before they are asked for. Painting does so itself and records the area for later hit tests.
 */
#include "designer/statemachine/state_connector.h"

#include <QPainter>

#include "designer/statemachine/state_control.h"

namespace pelmora {
namespace {

/// Less room than this is too little for a segment.
constexpr int kShortestSegment = 10;

int Sign(int number) { return (number > 0) - (number < 0); }
QPoint Halfway(QPoint a, QPoint b) { return {(a.x() + b.x()) / 2, (a.y() + b.y()) / 2}; }

/// How two boxes lie to each other.
struct Span {
  // The later members are computed from the earlier ones, so their order matters. A gap is the
  // free space between the boxes along one axis: widths 60 and 40 with centres 90 apart leave 90 -
  // 50 = 40. It is negative where the boxes overlap on that axis.
  QRect from;
  QRect to;
  QPoint from_centre = TStateConnector::RectCenter(from);
  QPoint to_centre = TStateConnector::RectCenter(to);
  int dx = to_centre.x() - from_centre.x();
  int dy = to_centre.y() - from_centre.y();
  int gap_x = std::abs(dx) - (from.width() + to.width()) / 2;
  int gap_y = std::abs(dy) - (from.height() + to.height()) / 2;
};

/// The route by which the line leaves and arrives: that asked for, if it is square and has room.
TStatePath SquareRoute(TStatePath path, const Span& span) {
  const int half_width = span.from.width() / 2;
  const int half_height = span.from.height() / 2;
  if (path == spLeftRight || path == spTopBottom) return path;
  // Both legs need room. The first runs from the source's side to the destination's middle, the
  // second from the source's middle height to the destination's near edge, which is half the
  // source's height plus the gap.
  if (path == spRightBottom && std::min(std::abs(span.dx) - half_width, half_height + span.gap_y) >= kShortestSegment)
    return path;
  if (path == spTopLeft && std::min(std::abs(span.dy) - half_height, half_width + span.gap_x) >= kShortestSegment)
    return path;
  // Also decides for spAuto and spDirect. Gaps of 40 across and 25 down give left-right; 5 across
  // and 25 down give top-bottom, as do equal gaps above the shortest segment.
  return span.gap_y <= kShortestSegment || span.gap_x > span.gap_y ? spLeftRight : spTopBottom;
}

/// Just outside the middle of the side that faces `towards`.
QPoint SidePoint(const QRect& box, bool horizontally, QPoint towards) {
  QPoint point = TStateConnector::RectCenter(box);
  // A box at x 10 of width 69 gives 80 on the right and 9 on the left. If the centres are level on
  // this axis, no side faces the other box and the centre is kept.
  if (horizontally && towards.x() != 0) point.setX(towards.x() > 0 ? box.x() + box.width() + 1 : box.x() - 1);
  if (!horizontally && towards.y() != 0) point.setY(towards.y() > 0 ? box.y() + box.height() + 1 : box.y() - 1);
  return point;
}

RoutePoints PointsOf(TStatePath route, const Span& span, QPoint start, QPoint end, int offset) {
  const auto by_corners = [&](QPoint first, QPoint second) {
    return RoutePoints{start, first, Halfway(first, second), second, end};
  };
  const auto by_corner = [&](QPoint corner) {
    return RoutePoints{start, Halfway(start, corner), corner, Halfway(corner, end), end};
  };
  switch (route) {
    case spLeftRight: {
      // The middle segment stands halfway across the gap, then moves by the offset. From a start
      // at x 61 with a gap of 40 to the right it stands at 81, and an offset of 5 makes it 86.
      const int x = start.x() + Sign(span.dx) * span.gap_x / 2 + offset;
      return by_corners({x, start.y()}, {x, end.y()});
    }
    case spTopBottom: {
      const int y = start.y() + Sign(span.dy) * span.gap_y / 2 + offset;
      return by_corners({start.x(), y}, {end.x(), y});
    }
    case spTopLeft: return by_corner({start.x(), end.y()});
    case spRightBottom: return by_corner({end.x(), start.y()});
    default: {
      // Whole-number division drops the remainder, so the last piece takes up the difference and
      // the end stays exact.
      const QPoint quarter((end.x() - start.x()) / 4, (end.y() - start.y()) / 4);
      return {start, start + quarter, start + 2 * quarter, start + 3 * quarter, end};
    }
  }
}

}  // namespace

TStateConnector::TStateConnector(TStateControl& owner, TStatePathOwner owner_end) : owner_end_(owner_end) {
  (owner_end == poOwnedBySource ? source_ : destination_) = &owner;
}

TStateControl* TStateConnector::GetPeer() const { return owner_end_ == poOwnedBySource ? destination_ : source_; }

void TStateConnector::SetPeer(End end, TStateControl* control) {
  const bool source_owns = owner_end_ == poOwnedBySource;
  // The owner's end is fixed for life; kPeer fits whichever end is free.
  if (end == (source_owns ? End::kSource : End::kDestination)) throw Exception("Cannot modify owner of connector");
  (source_owns ? destination_ : source_) = control;
}

QRect TStateConnector::MakeRect(QPoint a, QPoint b) {
  return {QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
          QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))};
}

bool TStateConnector::GetLines(RoutePoints& points) {
  if (!source_ || !destination_) return false;
  const Span span{source_->BoundsRect(), destination_->BoundsRect()};
  const TStatePath square = SquareRoute(Path(), span);
  // The start follows the direction of leaving and the end that of arriving, so a route with one
  // corner treats them differently. The end looks back at the source, hence the negated distances.
  const QPoint start = SidePoint(span.from, square == spLeftRight || square == spRightBottom, {span.dx, span.dy});
  const QPoint end = SidePoint(span.to, square == spLeftRight || square == spTopLeft, {-span.dx, -span.dy});
  // A direct line still joins the sides chosen for the square route; only its course between them
  // differs.
  route_ = Path() == spDirect ? spDirect : square;
  points = PointsOf(route_, span, start, end, Offset());
  return true;
}

int TStateConnector::SideOf(QPoint point) const {
  if (!source_ || !destination_) return 0;
  const Span span{source_->BoundsRect(), destination_->BoundsRect()};
  const QPoint arm = point - span.from_centre;
  // The sign of the cross product of the line and the arm to the point. For a line of (10, 0) and
  // an arm of (3, 4) it is 10 * 4 - 0 * 3 = 40, so 1; on the line it is 0, as it is when an end is
  // missing.
  return Sign(span.dx * arm.y() - span.dy * arm.x());
}

QPoint TStateConnector::ArrowDirection(const RoutePoints& points) const {
  const QPoint way = points[4] - points[0];
  const bool horizontal =
      route_ == spDirect ? std::abs(way.x()) > std::abs(way.y()) : route_ == spLeftRight || route_ == spTopLeft;
  return horizontal ? QPoint(way.x() < 0 ? -1 : 1, 0) : QPoint(0, way.y() < 0 ? -1 : 1);
}

void TStateConnector::Paint(QPainter& painter) {
  RoutePoints points;
  if (!GetLines(points)) return;
  // Taken while points[4] is still the true tip, which is pulled back below.
  hit_area_ = AreaNear(points[0], points[4]);

  const QPen pen = painter.pen();
  const QPoint tip = points[4];
  const QPoint along = ArrowDirection(points);
  const int head = pen.width() / 2 + 3;
  // The line stops one pen width short, so its blunt end does not cover the point of the arrow.
  points[4] -= along * pen.width();
  painter.drawPolyline(points.data(), int(points.size()));

  painter.setPen(pen.color());
  painter.setBrush(pen.color());
  const QPoint base = tip - along * head;
  // The direction lies along one axis, so swapping x and y gives the one across it, and the base
  // reaches as far to each side as the head is long.
  painter.drawPolygon(QPolygon({tip, base + along.transposed() * head, base - along.transposed() * head}));
  for (int handle = 1; Selected() && source_->IsDesigning() && handle <= 3; ++handle) {
    if (HasHandle(handle)) painter.drawRect(QRect(points[handle] - QPoint(2, 2), QSize(4, 4)));
  }
  painter.setPen(pen);
}

void TStateConnector::PaintFlipLine(QPainter& painter) const {
  if (!source_ || !destination_) return;
  painter.save();
  // White combined by exclusive or inverts what lies beneath, so the line shows on light and dark
  // alike.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
  painter.drawLine(RectCenter(source_->BoundsRect()), RectCenter(destination_->BoundsRect()));
  painter.restore();
}

}  // namespace pelmora
