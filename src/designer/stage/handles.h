// The small squares by which a selected control is resized.
#pragma once

#include "designer/stage/outlines.h"
#include "designer/stage/selection.h"

namespace pelmora {

class THandlerRect;

struct HandleSettings {
  int size = 6;
  QSize grid{6, 6};
  /// A handle works only while it has this colour.
  TColor single_color = clBlack;
  TColor multi_color = clGray;
  OutlinePen outline;
  /// A handle was let go, also when nothing has changed.
  std::function<void(TControl& control, const QRect& old_bounds)> on_resized = [](TControl&, const QRect&) {};
};

/// One handle. It drags the edges at which it lies.
class TSmallRect : public DesignMark {
 public:
  TSmallRect(THandlerRect& set, Qt::Edges edges);

  /// Goes to its place on the control.
  void SetControl();
  void ChangeColorMulti();
  bool IsActive() const;
  QPoint Cutting(QPoint point) const;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  virtual std::unique_ptr<TMultiShape> CreateRectShape() { return std::make_unique<TMultiShape>(); }
  void Paint(QPainter& painter) override;

 private:
  TCursor SizingCursor() const;
  QRect DraggedBounds(QPoint pointer) const;

  THandlerRect& set_;
  Qt::Edges edges_;
  std::unique_ptr<TMultiShape> outline_;
  QPoint press_;
};

template <Qt::Edge... kEdges>
class HandleAt : public TSmallRect {
 public:
  explicit HandleAt(THandlerRect& set) : TSmallRect(set, {kEdges...}) {}
};

using TBottomRightRect = HandleAt<Qt::BottomEdge, Qt::RightEdge>;
using TTopRightRect = HandleAt<Qt::TopEdge, Qt::RightEdge>;
using TTopLeftRect = HandleAt<Qt::TopEdge, Qt::LeftEdge>;
using TBottomLeftRect = HandleAt<Qt::BottomEdge, Qt::LeftEdge>;
using TTopMiddleRect = HandleAt<Qt::TopEdge>;
using TBottomMiddleRect = HandleAt<Qt::BottomEdge>;
using TRightMiddleRect = HandleAt<Qt::RightEdge>;
using TLeftMiddleRect = HandleAt<Qt::LeftEdge>;

/// The handles of one control: here those at its corners.
class THandlerRect {
 public:
  THandlerRect(TControl& control, HandleSettings settings) : control_(&control), settings_(std::move(settings)) {}
  virtual ~THandlerRect() = default;

  /// Called once, by the handler that has made the set.
  virtual void CreateSmallRect() { AddHandles<TBottomRightRect, TTopRightRect, TTopLeftRect, TBottomLeftRect>(); }
  virtual void SetControl();
  void ChangeColorMulti();

  /// Null once the control is being destroyed.
  TControl* Control() const { return control_; }
  void ForgetControl() { control_ = nullptr; }
  const HandleSettings& Settings() const { return settings_; }

 protected:
  template <class... Handles>
  void AddHandles() {
    (handles_.push_back(CreateOwned<Handles>(*this)), ...);
  }

  Weak<TControl> control_;
  HandleSettings settings_;

 private:
  std::vector<Owned<TSmallRect>> handles_;
};

class THandler8Rect : public THandlerRect {
 public:
  using THandlerRect::THandlerRect;
  void CreateSmallRect() override;
};

/// Keeps a set of handles for each selected control. With several, all of them are grey and do nothing.
class TMultiHandler : public TReceiveTargets {
 public:
  void ItemDeath(int index) override { sets_.at(index)->ForgetControl(); }
  void Add(TControl* item) override;
  void Clear() override { sets_.clear(); }
  void Delete(int index) override;
  void SetPosition() override;

  HandleSettings settings;

 protected:
  virtual std::unique_ptr<THandlerRect> CreateHandlerRect(TControl& control);
  /// A second or later control was added, as the last of the sets.
  virtual void ShowAsSeveral();

  std::vector<std::unique_ptr<THandlerRect>> sets_;
};

/// A handler that makes another kind of set.
template <class Set, class Base = TMultiHandler>
class HandlerOf : public Base {
 protected:
  std::unique_ptr<THandlerRect> CreateHandlerRect(TControl& control) override {
    return std::make_unique<Set>(control, this->settings);
  }
};

}  // namespace pelmora
