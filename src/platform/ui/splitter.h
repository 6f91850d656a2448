// A bar that the user drags to resize its neighbour.
#pragma once

#include "platform/ui/control.h"

namespace pelmora {

/// It follows, with the same Align, the control that it resizes.
class TSplitter : public TGraphicControl {
  PELMORA_CLASS(TSplitter, TGraphicControl);

 public:
  TSplitter();

  /// The least that is left on either side.
  PLAIN_PROPERTY(int, MinSize, 30);
  TNotifyEvent OnMoved;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Paint(QPainter& painter) override;
  void MouseEnter() override;

 private:
  bool MovesSideways() const { return Align() == alLeft || Align() == alRight; }
  int Extent(const TControl& control) const { return MovesSideways() ? control.Width() : control.Height(); }
  TControl* Neighbour() const;

  Weak<TControl> resized_;
  QPoint start_;
  int start_size_ = 0;
  int max_size_ = 0;
};

}  // namespace pelmora
