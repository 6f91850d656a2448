/*
 * Resizes the neighbouring control while the user drags. MouseDown finds the neighbour and records
 * its size, the start of the drag and the largest size allowed; MouseMove works from these, and
 * MouseUp ends the drag and raises OnMoved. A set resized_ means that a drag is on, so without one
 * the other two do nothing.
 */
#include "platform/ui/splitter.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TSplitter) {
  PROPERTY(MinSize);
  EVENT(OnMoved);
}

TSplitter::TSplitter() {
  SetSize(5, 5);
  SetAlign(alLeft);
}

TControl* TSplitter::Neighbour() const {
  const QRect box = BoundsRect();
  // One pixel outside the bar, on the side its Align points to. QRect's right() and bottom() are
  // the last pixels inside, hence the + 1.
  const QPoint beside = Align() == alLeft    ? QPoint(box.left() - 1, box.center().y())
                        : Align() == alRight ? QPoint(box.right() + 1, box.center().y())
                        : Align() == alTop   ? QPoint(box.center().x(), box.top() - 1)
                                             : QPoint(box.center().x(), box.bottom() + 1);
  TControl* found = Parent()->ControlAtPos(beside);
  return found && found->Align() == Align() ? found : nullptr;
}

void TSplitter::MouseEnter() { SetCursor(MovesSideways() ? crHSplit : crVSplit); }

void TSplitter::MouseDown(TMouseButton button, TShiftState, int x, int y) {
  resized_ = button == mbLeft ? Neighbour() : nullptr;
  if (!resized_) return;
  // In screen coordinates, because the bar itself shifts as its neighbour is resized.
  start_ = ClientToScreen({x, y});
  start_size_ = Extent(*resized_);
  int room = Extent(*Parent());
  for (const TControl* sibling : Parent()->Controls()) {
    const TAlign align = sibling->Align();
    if (sibling->Visible() &&
        (MovesSideways() ? align == alLeft || align == alRight : align == alTop || align == alBottom))
      room -= Extent(*sibling);
  }
  // The siblings subtracted include this bar and the neighbour. In a parent of 600 with a
  // neighbour of 200 and a bar of 5, room is 395 and the limit 200 + 395 - 30 = 565. The outer max
  // keeps the limit from falling below MinSize, which std::clamp requires.
  max_size_ = std::max(MinSize(), start_size_ + room - MinSize());
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  if (!resized_ || !shift.Has(ssLeft)) return;
  const QPoint moved = ClientToScreen({x, y}) - start_;
  // A neighbour at the right or bottom grows when the mouse moves left or up.
  const int growth = (MovesSideways() ? moved.x() : moved.y()) * (Align() == alLeft || Align() == alTop ? 1 : -1);
  const int size = std::clamp(start_size_ + growth, MinSize(), max_size_);
  MovesSideways() ? resized_->SetWidth(size) : resized_->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton, TShiftState, int, int) {
  if (std::exchange(resized_, nullptr)) OnMoved(this);
}

void TSplitter::Paint(QPainter& painter) {
  const QPoint centre = ClientRect().center();
  for (int offset = -8; offset <= 8; offset += 4)
    painter.fillRect(QRect(centre + (MovesSideways() ? QPoint(0, offset) : QPoint(offset, 0)), QSize(2, 2)),
                     ToQColor(clBtnShadow));
}

}  // namespace pelmora
