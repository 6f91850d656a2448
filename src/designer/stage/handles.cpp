/*
 * Shows small squares around the selected controls and resizes a control when one of them is
 * dragged. TMultiHandler keeps a set of squares for each selected control, and each square reaches
 * its control and settings through its set. MouseDown makes an outline, MouseMove only redraws it,
 * and MouseUp changes the control's bounds, moves the set and calls on_resized. Once there are
 * several sets, their squares change colour, and that colour is also what switches dragging off.
 */
#include "designer/stage/handles.h"

#include <QPainter>

namespace pelmora {
namespace {

/// How far a handle reaches out of its control.
constexpr int kOverhang = 2;

int HandleStart(int start, int length, int size, bool at_near_edge, bool at_far_edge) {
  // For a start of 100, a length of 50 and a size of 6, the near handle starts at 98, the far one
  // at 146 and so ends 2 beyond the control, and the middle one at 122.
  if (at_near_edge) return start - kOverhang;
  return at_far_edge ? start + length - size + kOverhang : start + length / 2 - size / 2;
}

}  // namespace

TSmallRect::TSmallRect(THandlerRect& set, Qt::Edges edges) : set_(set), edges_(edges) {
  SetColor(set.Settings().single_color);
  SetCursor(SizingCursor());
}

TCursor TSmallRect::SizingCursor() const {
  if (!edges_.testAnyFlags(Qt::LeftEdge | Qt::RightEdge)) return crSizeNS;
  if (!edges_.testAnyFlags(Qt::TopEdge | Qt::BottomEdge)) return crSizeWE;
  // Equal flags mean top left (both set) or bottom right (neither set), which share one diagonal;
  // the other two corners share the other.
  return edges_.testFlag(Qt::LeftEdge) == edges_.testFlag(Qt::TopEdge) ? crSizeNWSE : crSizeNESW;
}

void TSmallRect::SetControl() {
  const TControl* control = set_.Control();
  // Without a control or a parent the handle stays where it was.
  if (!control || !control->Parent()) return;
  const int size = set_.Settings().size;
  const int left = HandleStart(control->Left(), control->Width(), size, edges_ & Qt::LeftEdge, edges_ & Qt::RightEdge);
  const int top = HandleStart(control->Top(), control->Height(), size, edges_ & Qt::TopEdge, edges_ & Qt::BottomEdge);
  PlaceOver(*control->Parent(), {left, top, size, size});
}

void TSmallRect::ChangeColorMulti() {
  SetColor(set_.Settings().multi_color);
  if (!IsActive()) SetCursor(crArrow);
}

// The colour is the only record of the state, so single_color and multi_color must differ for
// several selected controls to be locked against resizing.
bool TSmallRect::IsActive() const { return Color() == set_.Settings().single_color; }
QPoint TSmallRect::Cutting(QPoint point) const { return SnapToGrid(point, set_.Settings().grid); }

void TSmallRect::Paint(QPainter& painter) {
  painter.setPen(Qt::black);
  painter.setBrush(ToQColor(Color()));
  // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size, so the
  // rectangle is made smaller by that much.
  painter.drawRect(ClientRect().adjusted(0, 0, -1, -1));
}

void TSmallRect::MouseDown(TMouseButton, TShiftState, int x, int y) {
  const TControl* control = set_.Control();
  if (!IsActive() || !control) return;
  press_ = Cutting({x, y});
  outline_ = CreateRectShape();
  outline_->pen = set_.Settings().outline;
  outline_->AddNew();
  outline_->DrowOn(*control->Parent());
}

QRect TSmallRect::DraggedBounds(QPoint pointer) const {
  // Both ends of the drag are snapped before they are subtracted. With a shift of 16, a left
  // handle takes a control at 100 with width 50 to 116 with width 34, as the right edge stays put.
  const QPoint shift = Cutting(outline_->Confine(*Widget(), pointer)) - press_;
  const auto moved = [this](Qt::Edge edge, int by) { return edges_.testFlag(edge) ? by : 0; };
  const QRect bounds =
      set_.Control()->BoundsRect().adjusted(moved(Qt::LeftEdge, shift.x()), moved(Qt::TopEdge, shift.y()),
                                            moved(Qt::RightEdge, shift.x()), moved(Qt::BottomEdge, shift.y()));
  return SpanFrom(bounds.topLeft(), bounds.size());
}

void TSmallRect::MouseMove(TShiftState, int x, int y) {
  // outline_ exists only between press and release, so a mere passing of the mouse does nothing.
  if (!outline_ || !set_.Control()) return;
  const QRect bounds = DraggedBounds({x, y});
  outline_->SetWidth(bounds.width());
  outline_->SetHeight(bounds.height());
  outline_->Drow(Widget()->parentWidget()->mapToGlobal(bounds.topLeft()));
}

void TSmallRect::MouseUp(TMouseButton, TShiftState, int x, int y) {
  TControl* control = set_.Control();
  if (!outline_ || !control) return;
  // Kept before the bounds change, since on_resized is told the old ones.
  const QRect old_bounds = control->BoundsRect();
  control->SetBoundsRect(DraggedBounds({x, y}));
  outline_.reset();
  set_.SetControl();
  const auto on_resized = set_.Settings().on_resized;  // It may change the selection, and so free this handle.
  on_resized(*control, old_bounds);
}

void THandlerRect::SetControl() {
  for (const auto& handle : handles_) handle->SetControl();
}

void THandlerRect::ChangeColorMulti() {
  for (const auto& handle : handles_) handle->ChangeColorMulti();
}

void THandler8Rect::CreateSmallRect() {
  THandlerRect::CreateSmallRect();
  AddHandles<TTopMiddleRect, TBottomMiddleRect, TRightMiddleRect, TLeftMiddleRect>();
}

std::unique_ptr<THandlerRect> TMultiHandler::CreateHandlerRect(TControl& control) {
  return std::make_unique<THandlerRect>(control, settings);
}

void TMultiHandler::Add(TControl* item) {
  if (!item) return;
  sets_.push_back(CreateHandlerRect(*item));
  sets_.back()->CreateSmallRect();
  if (sets_.size() > 1) ShowAsSeveral();
}

// Recolouring the first and the newest set is enough: those in between were recoloured when they
// were the newest.
void TMultiHandler::ShowAsSeveral() {
  sets_.front()->ChangeColorMulti();
  sets_.back()->ChangeColorMulti();
}

void TMultiHandler::Delete(int index) {
  sets_.erase(sets_.begin() + index);
  // The multi colour is not reversed in place. When one set is left, it is thrown away and made
  // anew for its control, which brings back the single colour and the sizing cursors.
  TControl* last = sets_.size() == 1 ? sets_.front()->Control() : nullptr;
  if (!last) return;
  Clear();
  Add(last);
}

void TMultiHandler::SetPosition() {
  for (const auto& set : sets_) set->SetControl();
}

}  // namespace pelmora
