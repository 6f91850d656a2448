/*
 * Supplies the handle sets, the proportional resizing and the colour-changing outline behind the
 * other selection styles. When one selected control has been resized, the rest are scaled on each
 * axis separately by comparing its old bounds with its new ones, and then the inherited step runs.
 * The changing outline is driven by a timer that starts when the shape first gets bounds; each
 * tick takes the next colour and repaints.
 */
#include "designer/stage/register_variants.h"

#include <cmath>

#include "platform/ui/publish.h"

namespace pelmora {
namespace {

// QTimer counts in milliseconds, so one round of the five colours takes 250 ms.
constexpr int kColorInterval = 50;
constexpr TColor kCycle[] = {clRed, clGray, clYellow, clBlue, clAqua};

/// A control's place along one axis.
struct Extent {
  int start;
  int length;
};

Extent Across(const QRect& bounds) { return {bounds.left(), bounds.width()}; }
Extent Down(const QRect& bounds) { return {bounds.top(), bounds.height()}; }

/// Does to `other` what was done to the dragged control. Nothing is a multiple of 0, so that changes nothing.
Extent ScaledAlike(Extent other, Extent before, Extent after) {
  if (before.length == 0) return other;
  const float scale = float(after.length) / float(before.length);
  const int length = int(std::lrint(float(other.length) * scale));
  // The edge that stayed put tells which handle was dragged, and the other control keeps its
  // matching edge.
  if (after.start == before.start) return {other.start, length};
  // The far edge was pulled past the near one, so the other control flips over its near edge too.
  // If 10 to 30 becomes 0 to 10, a control at 100 of length 40 gets length 20 and starts at 80.
  if (after.start + after.length == before.start) return {other.start - length, length};
  if (after.start == before.start + before.length) return {other.start + other.length, length};
  // The far edge is held. If start 10, length 20 becomes start 0, length 30, the scale is 1.5: a
  // control at 100 of length 40 becomes 60 long and starts at 80, still ending at 140.
  return {other.start + other.length - length, length};
}

}  // namespace

PELMORA_PUBLISH(TDesign8Register) {}
PELMORA_PUBLISH(TDesignRSRegister) {}
PELMORA_PUBLISH(TDesignClRegister) {}

void THandlerRSRect::CreateSmallRect() {
  settings_.multi_color = settings_.single_color;
  AddHandles<TBottomRightRect>();
}

void TDesignRSRegister::Resized(TControl& control, const QRect& old_bounds) {
  for (TControl* other : Targets().Items()) {
    if (other == &control) continue;
    const Extent x = ScaledAlike(Across(other->BoundsRect()), Across(old_bounds), Across(control.BoundsRect()));
    const Extent y = ScaledAlike(Down(other->BoundsRect()), Down(old_bounds), Down(control.BoundsRect()));
    // Cutting takes a point, so the size travels as one and is turned back into a QSize below.
    const QPoint size = Cutting({x.length, y.length});
    other->SetBoundsRect({Cutting({x.start, y.start}), QSize(size.x(), size.y())});
  }
  Inherited::Resized(control, old_bounds);
}

TClShape::TClShape() {
  timer_.setInterval(kColorInterval);
  timer_.callOnTimeout([this] { ChangeColorOnTimer(); });
}

void TClShape::SetBounds(int x, int y) {
  if (!timer_.isActive()) timer_.start();
  TFundamentalShape::SetBounds(x, y);
}

void TClShape::ChangeColorOnTimer() {
  // The step only grows, and the remainder brings it back to the first colour after the fifth.
  pen.color = kCycle[step_++ % std::size(kCycle)];
  repaint();
}

void THandlerClRect::CreateSmallRect() {
  AddHandles<TClBottomRightRect, TClTopRightRect, TClTopLeftRect, TClBottomLeftRect, TClTopMiddleRect,
             TClBottomMiddleRect, TClRightMiddleRect, TClLeftMiddleRect>();
}

}  // namespace pelmora
