// The registers that select several controls, ending in the one that the designer window uses.
#pragma once

#include "designer/stage/design_register.h"

namespace pelmora {

/// Shift adds a control to the selection or takes it out. A band, drawn on the stage or with Ctrl held, selects all
/// that it touches.
class TDesignMlRegister : public TDesignRegister {
  PELMORA_CLASS(TDesignMlRegister, TDesignRegister);

 public:
  void MouseDown(TWinControl& sender, TControl& target, QPoint point, TShiftState shift) override;
  void MoseMove(TWinControl& sender, QPoint point, TShiftState shift) override;
  void MoseUp(TWinControl& sender, QPoint point, TShiftState shift) override;

 protected:
  void MouseDownMove(TWinControl& sender, TControl& target, QPoint point, TShiftState shift) override;
  void MouseMoveMove(TWinControl& sender, QPoint point, TShiftState shift) override;
  void MouseUpMove(TWinControl& sender, QPoint point, TShiftState shift) override;
  void RButtonDown(TControl& target) override;

 private:
  static std::unique_ptr<TMultiShape> CreateDotShape();
  void MouseUpCtrlKey(TWinControl& sender, QPoint point);
  bool IsBanding() const { return banding_ && Outline() && Container(); }

  bool banding_ = false;
};

/// Grey squares in the corners of a control, in place of handles.
class THandlerGrRect : public THandlerRect {
 public:
  using THandlerRect::THandlerRect;
  void CreateSmallRect() override;
  void SetControl() override;

 private:
  void PaintCanvas(QPainter& painter) const;

  Owned<DesignOverlay> marks_;
};

/// Handles for a single control, grey marks for several.
class TMultiGrHandler : public TMultiHandler {
 protected:
  void ShowAsSeveral() override;
};

using TMultiDpHandler = HandlerOf<THandler8Rect, TMultiGrHandler>;

class TDesignGrRegister : public TDesignMlRegister {
  PELMORA_CLASS(TDesignGrRegister, TDesignMlRegister);

 protected:
  std::unique_ptr<TMultiHandler> CreateHandler() override { return std::make_unique<TMultiGrHandler>(); }
};

/// A single control has eight handles.
class TDesignDpRegister : public TDesignGrRegister {
  PELMORA_CLASS(TDesignDpRegister, TDesignGrRegister);

 protected:
  std::unique_ptr<TMultiHandler> CreateHandler() override { return std::make_unique<TMultiDpHandler>(); }
};

}  // namespace pelmora
