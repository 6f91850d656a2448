// The rectangles that preview a drag, and what else is drawn over the designed controls.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/control.h"

namespace pelmora {

/// Lies over a container's controls without being one of them, so no layout, tab order or file knows of it.
class DesignMark : public TGraphicControl {
 public:
  /// Shows it in front, in the coordinates of the container's controls.
  void PlaceOver(const TWinControl& container, const QRect& bounds);
};

/// A mark that only paints, and lets the mouse through.
class DesignOverlay : public DesignMark {
 public:
  explicit DesignOverlay(std::function<void(QPainter&)> paint);

 protected:
  void Paint(QPainter& painter) override { paint_(painter); }

 private:
  std::function<void(QPainter&)> paint_;
};

struct OutlinePen {
  TColor color = clGray;
  int width = 2;
  Qt::PenStyle style = Qt::SolidLine;
};

/// Cuts towards zero to whole steps; a step of 0 or less leaves that coordinate alone.
QPoint SnapToGrid(QPoint point, QSize step);
/// The rectangle that starts at `corner`; a negative width or height reaches left or up from there.
QRect SpanFrom(QPoint corner, QSize size);

class TFundamentalShape {
 public:
  virtual ~TFundamentalShape() = default;

  /// Shows the outline `offset` away from that point of the screen.
  virtual void SetBounds(int x, int y);
  void Erase();
  /// On the screen; nothing while it is not shown.
  const std::optional<QRect>& Shown() const { return shown_; }

  OutlinePen pen;
  /// Negative while a drag has crossed the opposite edge.
  QSize size{0, 0};
  QPoint offset;
  std::function<void()> repaint = [] {};

 private:
  std::optional<QRect> shown_;
};

/// Outlines that move together, for the length of one drag.
class TMultiShape {
 public:
  virtual ~TMultiShape() = default;

  /// An outline that lies on the control while Drow gets `origin`.
  void Add(const TControl* control);
  /// Replaces all outlines by one without a size.
  void AddNew();
  // Of the first outline.
  void SetWidth(int width) { shapes_.front()->size.setWidth(width); }
  void SetHeight(int height) { shapes_.front()->size.setHeight(height); }
  const std::vector<std::unique_ptr<TFundamentalShape>>& Shapes() const { return shapes_; }

  /// The drag is shown in this container and stays inside it.
  void DrowOn(TWinControl& container);
  void Drow(QPoint screen_point);
  void DrowUp();
  /// The nearest point that lies in the container; both are points of `widget`.
  QPoint Confine(const QWidget& widget, QPoint point) const;

  // Set before Add.
  OutlinePen pen;
  QPoint origin;

 protected:
  virtual std::unique_ptr<TFundamentalShape> CreateAddShape() { return std::make_unique<TFundamentalShape>(); }
  virtual std::unique_ptr<TFundamentalShape> CreateAddNewShape() { return CreateAddShape(); }

 private:
  TFundamentalShape& Append(std::unique_ptr<TFundamentalShape> shape);
  void Paint(QPainter& painter) const;

  Weak<TWinControl> container_;
  Owned<DesignOverlay> overlay_;
  std::vector<std::unique_ptr<TFundamentalShape>> shapes_;
};

}  // namespace pelmora
