#include "designer/stage/outlines.h"

#include <QPainter>

namespace pelmora {

void DesignMark::PlaceOver(const TWinControl& container, const QRect& bounds) {
  if (!Widget()) return;  // It went with its container.
  if (Widget()->parentWidget() != container.ClientWidget()) Widget()->setParent(container.ClientWidget());
  SetBoundsRect(bounds);
  Widget()->show();
  Widget()->raise();
}

DesignOverlay::DesignOverlay(std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {
  Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPoint SnapToGrid(QPoint point, QSize step) {
  const auto snap = [](int value, int by) { return by > 0 ? value / by * by : value; };
  return {snap(point.x(), step.width()), snap(point.y(), step.height())};
}

QRect SpanFrom(QPoint corner, QSize size) {
  return {corner.x() + std::min(size.width(), 0), corner.y() + std::min(size.height(), 0), std::abs(size.width()),
          std::abs(size.height())};
}

void TFundamentalShape::SetBounds(int x, int y) {
  shown_ = SpanFrom(QPoint(x, y) + offset, size);
  repaint();
}

void TFundamentalShape::Erase() {
  shown_.reset();
  repaint();
}

TFundamentalShape& TMultiShape::Append(std::unique_ptr<TFundamentalShape> shape) {
  shape->pen = pen;
  shape->repaint = [this] {
    if (overlay_ && overlay_->Widget()) overlay_->Invalidate();
  };
  return *shapes_.emplace_back(std::move(shape));
}

void TMultiShape::Add(const TControl* control) {
  if (!control) return;
  TFundamentalShape& shape = Append(CreateAddShape());
  shape.size = control->BoundsRect().size();
  shape.offset = control->Widget()->mapToGlobal(QPoint()) - origin;
}

void TMultiShape::AddNew() {
  shapes_.clear();
  Append(CreateAddNewShape());
}

void TMultiShape::DrowOn(TWinControl& container) {
  container_ = &container;
  overlay_ = CreateOwned<DesignOverlay>([this](QPainter& painter) { Paint(painter); });
  overlay_->PlaceOver(container, container.ClientWidget()->rect());
}

void TMultiShape::Drow(QPoint screen_point) {
  for (const auto& shape : shapes_) shape->SetBounds(screen_point.x(), screen_point.y());
}

void TMultiShape::DrowUp() {
  for (const auto& shape : shapes_) shape->Erase();
  overlay_.reset();
  container_ = nullptr;
}

QPoint TMultiShape::Confine(const QWidget& widget, QPoint point) const {
  if (!container_) return point;
  const QWidget& area = *container_->ClientWidget();
  const QPoint corner = widget.mapFromGlobal(area.mapToGlobal(QPoint()));
  return {std::clamp(point.x(), corner.x(), corner.x() + std::max(area.width() - 1, 0)),
          std::clamp(point.y(), corner.y(), corner.y() + std::max(area.height() - 1, 0))};
}

void TMultiShape::Paint(QPainter& painter) const {
  painter.translate(overlay_->ScreenToClient({}));
  for (const auto& shape : shapes_) {
    if (!shape->Shown()) continue;
    painter.setPen(QPen(ToQColor(shape->pen.color), shape->pen.width, shape->pen.style, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(*shape->Shown());
  }
}

}  // namespace pelmora
