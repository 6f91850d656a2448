// The line that shows a link between two states. It only draws: the machine follows the links themselves.
#pragma once

#include <QRect>
#include <array>

#include "platform/ui/enums.h"
#include "platform/ui/object.h"

class QPainter;

namespace pelmora {

class TStateControl;

/// spTopLeft leaves the source vertically and arrives horizontally, spRightBottom the other way round.
PELMORA_ENUM(TStatePath, spAuto, spDirect, spLeftRight, spTopBottom, spTopLeft, spRightBottom);
enum TStatePathOwner { poOwnedBySource, poOwnedByDestination };

/// The start, the three handles, and the tip of the arrow.
using RoutePoints = std::array<QPoint, 5>;

class TStateConnector : public TObject {
 public:
  enum class End { kPeer, kSource, kDestination };
  /// How near to a line or handle a click must come, in pixels.
  static constexpr int kReach = 4;

  TStateConnector(TStateControl& owner, TStatePathOwner owner_end);

  /// The route asked for.
  PLAIN_PROPERTY(TStatePath, Path, spAuto);
  /// Shifts the middle segment of a left-right or top-bottom route.
  PLAIN_PROPERTY(int, Offset, 0);
  PLAIN_PROPERTY(bool, Selected, false);

  TStatePathOwner OwnerEnd() const { return owner_end_; }
  /// The end that is not the owner.
  TStateControl* GetPeer() const;
  /// Raises for the owner's end.
  void SetPeer(End end, TStateControl* control);

  /// False when an end is missing.
  bool GetLines(RoutePoints& points);
  /// The route that GetLines last found room for; never spAuto after that.
  TStatePath Route() const { return route_; }
  /// Handles are 1 to 3. A route with one corner has none in the middle.
  bool HasHandle(int handle) const { return handle != 2 || (route_ != spTopLeft && route_ != spRightBottom); }
  /// On which side of the straight line through both states a point lies: -1, 0 or 1.
  int SideOf(QPoint point) const;

  /// With the painter's pen, in the machine's coordinates.
  void Paint(QPainter& painter);
  /// The straight line, across which an end handle flips the route.
  void PaintFlipLine(QPainter& painter) const;
  /// Goes by where the connector was last drawn.
  bool HitTest(QPoint point) const { return hit_area_.contains(point); }

  /// Both points are corners of it.
  static QRect MakeRect(QPoint a, QPoint b);
  /// The same, widened by kReach.
  static QRect AreaNear(QPoint a, QPoint b) { return MakeRect(a, b).adjusted(-kReach, -kReach, kReach, kReach); }
  static QPoint RectCenter(const QRect& box) { return {box.x() + box.width() / 2, box.y() + box.height() / 2}; }

 private:
  QPoint ArrowDirection(const RoutePoints& points) const;

  TStatePathOwner owner_end_;
  Weak<TStateControl> source_;
  Weak<TStateControl> destination_;
  TStatePath route_ = spAuto;
  QRect hit_area_;
};

}  // namespace pelmora
