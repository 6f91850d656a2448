#include "designer/stage/multiple_selection.h"

#include <QPainter>

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TDesignMlRegister) {}
PELMORA_PUBLISH(TDesignGrRegister) {}
PELMORA_PUBLISH(TDesignDpRegister) {}

void TDesignMlRegister::MouseDown(TWinControl& sender, TControl& target, QPoint point, TShiftState shift) {
  banding_ = !Template() && (shift.Has(ssCtrl) || &target == DesignStage());
  banding_ ? BeginRectangle(CreateDotShape(), sender, point) : Inherited::MouseDown(sender, target, point, shift);
}

void TDesignMlRegister::MoseMove(TWinControl& sender, QPoint point, TShiftState shift) {
  IsBanding() ? StretchRectangle(InContainer(sender, point, true)) : Inherited::MoseMove(sender, point, shift);
}

void TDesignMlRegister::MoseUp(TWinControl& sender, QPoint point, TShiftState shift) {
  IsBanding() ? MouseUpCtrlKey(sender, point) : Inherited::MoseUp(sender, point, shift);
}

std::unique_ptr<TMultiShape> TDesignMlRegister::CreateDotShape() {
  auto band = std::make_unique<TMultiShape>();
  band->pen = {clMaroon, 1, Qt::DotLine};
  return band;
}

void TDesignMlRegister::MouseUpCtrlKey(TWinControl& sender, QPoint point) {
  const QRect band = EndRectangle(InContainer(sender, point, false));
  Selection touched;
  for (TControl* child : Container()->Controls()) {
    const bool hit = child->Visible() && !band.isEmpty() && band.intersects(child->BoundsRect());
    if (hit && DesignStage()->SelectQuery(*child).Has(saMove)) touched.push_back(child);
  }
  Targets().Replace(touched);
}

void TDesignMlRegister::MouseDownMove(TWinControl& sender, TControl& target, QPoint point, TShiftState shift) {
  if (!shift.Has(ssShift)) return Inherited::MouseDownMove(sender, target, point, shift);
  if (!DesignStage()->SelectQuery(target).Has(saMove)) return;
  const int index = Targets().IndexOf(&target);
  index < 0 ? Targets().Add(&target) : Targets().Delete(index);
}

void TDesignMlRegister::MouseMoveMove(TWinControl& sender, QPoint point, TShiftState shift) {
  if (!shift.Has(ssShift)) Inherited::MouseMoveMove(sender, point, shift);
}

void TDesignMlRegister::MouseUpMove(TWinControl& sender, QPoint point, TShiftState shift) {
  if (shift.Has(ssShift)) DropOutline();
  Inherited::MouseUpMove(sender, point, shift);
}

void TDesignMlRegister::RButtonDown(TControl& target) {
  if (&target != DesignStage()) Inherited::RButtonDown(target);
}

void THandlerGrRect::CreateSmallRect() {
  marks_ = CreateOwned<DesignOverlay>([this](QPainter& painter) { PaintCanvas(painter); });
}

void THandlerGrRect::SetControl() {
  if (control_ && control_->Parent()) marks_->PlaceOver(*control_->Parent(), control_->BoundsRect());
}

void THandlerGrRect::PaintCanvas(QPainter& painter) const {
  const int size = settings_.size;
  for (const int x : {0, marks_->Width() - size})
    for (const int y : {0, marks_->Height() - size}) painter.fillRect(x, y, size, size, ToQColor(clGray));
}

void TMultiGrHandler::ShowAsSeveral() {
  for (std::unique_ptr<THandlerRect>* set : {&sets_.front(), &sets_.back()}) {
    *set = std::make_unique<THandlerGrRect>(*(*set)->Control(), settings);
    (*set)->CreateSmallRect();
  }
}

}  // namespace pelmora
