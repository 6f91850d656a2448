// Other ways to show and resize the selection.
#pragma once

#include <QTimer>

#include "designer/stage/multiple_selection.h"

namespace pelmora {

using TMulti8Handler = HandlerOf<THandler8Rect>;

/// Eight handles on every selected control; with several they are grey.
class TDesign8Register : public TDesignMlRegister {
  PELMORA_CLASS(TDesign8Register, TDesignMlRegister);

 protected:
  std::unique_ptr<TMultiHandler> CreateHandler() override { return std::make_unique<TMulti8Handler>(); }
};

/// One handle, which works however many controls are selected.
class THandlerRSRect : public THandlerRect {
 public:
  using THandlerRect::THandlerRect;
  void CreateSmallRect() override;
};

using TMultiRSHandler = HandlerOf<THandlerRSRect>;

/// Resizing one selected control scales the others in proportion.
class TDesignRSRegister : public TDesignMlRegister {
  PELMORA_CLASS(TDesignRSRegister, TDesignMlRegister);

 protected:
  std::unique_ptr<TMultiHandler> CreateHandler() override { return std::make_unique<TMultiRSHandler>(); }
  void Resized(TControl& control, const QRect& old_bounds) override;
};

/// An outline that goes through five colours once it is shown.
class TClShape : public TFundamentalShape {
 public:
  TClShape();
  void SetBounds(int x, int y) override;
  void ChangeColorOnTimer();

 private:
  QTimer timer_;
  size_t step_ = 0;
};

class TMultiClShape : public TMultiShape {
 protected:
  std::unique_ptr<TFundamentalShape> CreateAddShape() override { return std::make_unique<TClShape>(); }
};

/// A handle whose outline changes colour.
template <class Handle>
class Cycling : public Handle {
 public:
  using Handle::Handle;

 protected:
  std::unique_ptr<TMultiShape> CreateRectShape() override { return std::make_unique<TMultiClShape>(); }
};

using TClBottomRightRect = Cycling<TBottomRightRect>;
using TClTopRightRect = Cycling<TTopRightRect>;
using TClTopLeftRect = Cycling<TTopLeftRect>;
using TClBottomLeftRect = Cycling<TBottomLeftRect>;
using TClTopMiddleRect = Cycling<TTopMiddleRect>;
using TClBottomMiddleRect = Cycling<TBottomMiddleRect>;
using TClRightMiddleRect = Cycling<TRightMiddleRect>;
using TClLeftMiddleRect = Cycling<TLeftMiddleRect>;

/// Eight handles with such outlines.
class THandlerClRect : public THandlerRect {
 public:
  using THandlerRect::THandlerRect;
  void CreateSmallRect() override;
};

using TMultiClHandler = HandlerOf<THandlerClRect>;

/// Selects one control at a time, and all its outlines change colour.
class TDesignClRegister : public TDesignRegister {
  PELMORA_CLASS(TDesignClRegister, TDesignRegister);

 protected:
  std::unique_ptr<TMultiHandler> CreateHandler() override { return std::make_unique<TMultiClHandler>(); }
  std::unique_ptr<TMultiShape> CreateCopyShape() override { return std::make_unique<TMultiClShape>(); }
  std::unique_ptr<TMultiShape> CreateMoveShape() override { return std::make_unique<TMultiClShape>(); }
};

}  // namespace pelmora
