/*
 * Draws a print format as bands stacked down a page and turns mouse and keys into changes of the
 * format itself, without a copy to apply later. Places on the canvas are worked out from the band
 * heights whenever they are needed, while the bounds of an object count from the corner of its
 * band; PlaceOf links the two. A press fills grip_ and selects what it hit, moves work from the
 * state kept there, and the release completes the change. SetFormat has to come before any mouse
 * input, which reads format_ without a test.
 */
#include "host/formats/format_canvas.h"

#include <QPainter>

#include "platform/report/prepared_report.h"
#include "platform/report/text_fitting.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kBorder = 16;
constexpr int kStripHeight = 24;
constexpr int kReach = 3;
constexpr int kGridStep = 2;
constexpr int kSmallestView = 2;

// Rounds the distance and not the place, so an object that starts at an odd position is moved in
// steps of two from there. A pull of 3 gives 1.5, rounded to 2, and so 4 pixels.
int Snapped(int distance) { return qRound(distance / double{kGridStep}) * kGridStep; }

// Right and bottom are tested first, so they win where an object is too small to tell its sides
// apart: with x from 10 to 13, a point at 11 is near both sides and counts as right.
Qt::Edges EdgesNear(const QRect& place, QPoint point) {
  Qt::Edges edges;
  if (!place.adjusted(-kReach, -kReach, kReach, kReach).contains(point)) return edges;
  if (point.x() > place.right() - kReach)
    edges |= Qt::RightEdge;
  else if (point.x() < place.left() + kReach)
    edges |= Qt::LeftEdge;
  if (point.y() > place.bottom() - kReach)
    edges |= Qt::BottomEdge;
  else if (point.y() < place.top() + kReach)
    edges |= Qt::TopEdge;
  return edges;
}

TCursor CursorFor(Qt::Edges edges) {
  const bool across = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool down = edges & (Qt::TopEdge | Qt::BottomEdge);
  // Left with top, or neither of them, which means right with bottom, lies on the same diagonal.
  if (across && down) return edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge) ? crSizeNWSE : crSizeNESW;
  return across ? crSizeWE : down ? crSizeNS : crDefault;
}

// Callers use this as the least height of the band; it is 0 for a band without objects.
int LowestBottom(const TfrBand& band) {
  int bottom = 0;
  for (const TfrView* view : band.Views()) bottom = std::max(bottom, view->Top() + view->Height());
  return bottom;
}

}  // namespace

const QStringList& BandTypeNames() {
  // The order matters: PaintBand indexes it by band type, and the property editor writes the
  // position in this list as the ordinal.
  static const QStringList names = {"标题",   "页眉", "表头", "分组头", "数据",
                                    "分组尾", "表尾", "总结", "页脚",   "横向列"};
  return names;
}

PELMORA_PUBLISH(TFormatCanvas) {
  EVENT(OnSelect);
  EVENT(OnChange);
}

void TFormatCanvas::SetFormat(TfrTemplate& format) {
  format_ = &format;
  Refresh();
  Select(nullptr);
}

void TFormatCanvas::Select(TComponent* component) {
  selected_ = component;
  Invalidate();
  OnSelect(this);
}

TfrBand* TFormatCanvas::SelectedBand() const {
  const auto* view = dynamic_cast<TfrView*>(selected_.get());
  return view ? view->Band() : dynamic_cast<TfrBand*>(selected_.get());
}

// Adds up the bands above with their strips. The first band starts at 16 + 24 = 40; if it is 50
// high, the second starts at 40 + 50 + 24 = 114.
QRect TFormatCanvas::PlaceOf(const TfrBand& band) const {
  int top = kBorder + kStripHeight;
  for (const TfrBand* above : format_->Bands()) {
    if (above == &band) break;
    top += above->Height() + kStripHeight;
  }
  return {kBorder, top, format_->BodySize().width(), band.Height()};
}

void TFormatCanvas::Refresh() {
  const int bottom = format_->Bands().empty() ? 0 : PlaceOf(*format_->Bands().back()).bottom();
  SetSize(format_->BodySize().width() + 2 * kBorder, bottom + 8 * kBorder);
  Invalidate();
}

void TFormatCanvas::Changed() {
  Refresh();
  OnChange(this);
  // The selection may be the same as before, but its values are not, so those who show it are told
  // again.
  OnSelect(this);
}

void TFormatCanvas::DeleteSelected() {
  if (!selected_) return;
  // Found before the object is freed, since SelectedBand() reads it. Deleting an object leaves its
  // band selected, deleting a band leaves the page.
  TfrBand* band = SelectedBand() == selected_.get() ? nullptr : SelectedBand();
  selected_->Free();
  selected_ = band;
  Changed();
}

// A strip counts with the band under it. Points above the first band give the first, points below
// the last give the last. Without bands the result is still 0, so a caller needs a band before it
// indexes.
int TFormatCanvas::BandIndexAt(int y) const {
  int index = 0;
  while (index + 1 < std::ssize(format_->Bands()) && y > PlaceOf(*format_->Bands()[index]).bottom()) ++index;
  return index;
}

TFormatCanvas::Grip TFormatCanvas::GripAt(QPoint point) const {
  // The edges of the selected object come before everything else, even where another object lies
  // over them. Other objects can only be held whole.
  if (auto* view = dynamic_cast<TfrView*>(selected_.get())) {
    if (const Qt::Edges edges = EdgesNear(PlaceOf(*view), point)) return {view, edges, point, PlaceOf(*view)};
  }
  for (TfrBand* band : format_->Bands()) {
    const QRect place = PlaceOf(*band);
    // Backwards, because PaintBand draws in list order and the last object lies on top.
    for (auto view = band->Views().rbegin(); view != band->Views().rend(); ++view) {
      if (PlaceOf(**view).contains(point)) return {*view, {}, point, PlaceOf(**view)};
    }
    // Tested before the next band has its turn, so the upper four pixels of the strip below still
    // size this band.
    if (std::abs(point.y() - place.bottom()) <= kReach + 1) return {band, Qt::BottomEdge, point, place};
    if (place.adjusted(0, -kStripHeight, 0, 0).contains(point)) return {band, {}, point, place};
  }
  return {};
}

void TFormatCanvas::MouseDown(TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft) return;
  SetFocus();
  grip_ = GripAt({x, y});
  Select(grip_.component);
}

void TFormatCanvas::MouseMove(TShiftState, int x, int y) {
  if (!grip_.component) return SetCursor(CursorFor(GripAt({x, y}).edges));
  // Measured from the press and not from the last move, so that rounding does not add up.
  const QPoint distance(Snapped(x - grip_.from.x()), Snapped(y - grip_.from.y()));
  // Keeps a shaky click from changing the format: 2 pixels across stay a click, 3 snap to 4 and
  // start the drag.
  if (!grip_.moved && distance.manhattanLength() <= kReach) return;
  grip_.moved = true;
  if (auto* view = dynamic_cast<TfrView*>(grip_.component.get())) {
    DragView(*view, distance);
  } else if (grip_.edges) {
    // A band cannot be made to cut off its objects: 60 high and pulled up by 30, with an object
    // reaching down to 45, it stops at 45.
    SelectedBand()->SetHeight(std::max(grip_.place.height() + distance.y(), LowestBottom(*SelectedBand())));
  } else {
    SetCursor(crDrag);
  }
  Refresh();
}

void TFormatCanvas::MouseUp(TMouseButton, TShiftState, int, int y) {
  // Emptied first, so that handlers called from Changed() find no drag under way.
  const Grip grip = std::exchange(grip_, {});
  if (!grip.component || !grip.moved) return;
  TfrBand& band = *SelectedBand();
  if (grip.component == &band && !grip.edges) band.SetNestedIndex(BandIndexAt(y));
  band.SetHeight(std::max(band.Height(), LowestBottom(band)));
  Changed();
}

void TFormatCanvas::DragView(TfrView& view, QPoint distance) {
  QRect place = grip_.place;
  const QPoint corner = PlaceOf(*view.Band()).topLeft();
  // Left and top stop two pixels short of the opposite edge. Otherwise PutView would widen the
  // object again and shift the edge that has to stay: with right at 50 and left pulled to 60, left
  // stops at 48.
  if (grip_.edges & Qt::LeftEdge)
    place.setLeft(std::max(corner.x(), std::min(place.left() + distance.x(), place.right() - kSmallestView)));
  if (grip_.edges & Qt::TopEdge)
    place.setTop(std::max(corner.y(), std::min(place.top() + distance.y(), place.bottom() - kSmallestView)));
  if (grip_.edges & Qt::RightEdge) place.setWidth(place.width() + distance.x());
  if (grip_.edges & Qt::BottomEdge) place.setHeight(place.height() + distance.y());
  if (!grip_.edges) {
    place.translate(distance);
    TfrBand& band = *format_->Bands()[BandIndexAt(grip_.from.y() + distance.y())];
    // A columns band takes in no object from another band. NestIn comes before the lines below,
    // which ask for the object's band again.
    if (&band != view.Band() && band.BandType() != btColumns) view.NestIn(band);
    // An object taller than the band gets a top above it here; PutView sets that to 0, and MouseUp
    // raises the band.
    place.moveBottom(std::min(place.bottom(), PlaceOf(*view.Band()).bottom()));
  }
  PutView(view, place.translated(-PlaceOf(*view.Band()).topLeft()));
}

void TFormatCanvas::PutView(TfrView& view, QRect bounds) {
  const QSize body = format_->BodySize();
  // The size is settled before the place, since std::clamp needs an upper limit that is not below
  // 0. With a body 700 wide and an object of 100, x runs from 0 to 600.
  bounds.setSize(bounds.size().expandedTo({kSmallestView, kSmallestView}).boundedTo(body));
  bounds.moveTo(std::clamp(bounds.x(), 0, body.width() - bounds.width()), std::max(bounds.y(), 0));
  view.SetBounds(bounds);
}

void TFormatCanvas::KeyDown(int& key, TShiftState shift) {
  if (key == Qt::Key_Delete) return key = 0, DeleteSelected();
  // The comparisons count as 0 or 1, so Right gives 1, Left -1, and a key that is no arrow a null
  // step, which leaves the key as it was.
  const QPoint step((key == Qt::Key_Right) - (key == Qt::Key_Left), (key == Qt::Key_Down) - (key == Qt::Key_Up));
  auto* view = dynamic_cast<TfrView*>(selected_.get());
  if (!view || step.isNull()) return;
  key = 0;
  const QRect bounds = view->Bounds();
  PutView(*view, shift.Has(ssShift) ? bounds.adjusted(0, 0, step.x(), step.y()) : bounds.translated(step));
  view->Band()->SetHeight(std::max(view->Band()->Height(), LowestBottom(*view->Band())));
  Changed();
}

void TFormatCanvas::Paint(QPainter& painter) {
  if (!format_) return;
  painter.fillRect(ClientRect(), Qt::white);
  if (format_->Bands().empty()) painter.drawText(ClientRect(), Qt::AlignCenter, "先添加区域,再在区域中添加文字和图片");
  for (const TfrBand* band : format_->Bands()) PaintBand(painter, *band);
  // Drawn after the bands, so that the frame and its corner squares lie over them.
  const auto* view = dynamic_cast<TfrView*>(selected_.get());
  if (!view) return;
  const QRect place = PlaceOf(*view);
  painter.setPen(ToQColor(clHighlight));
  painter.drawRect(place);
  for (const int x : {place.x(), place.x() + place.width()}) {
    for (const int y : {place.y(), place.y() + place.height()})
      painter.fillRect(x - 2, y - 2, 5, 5, ToQColor(clHighlight));
  }
}

void TFormatCanvas::PaintBand(QPainter& painter, const TfrBand& band) const {
  const QRect place = PlaceOf(band);
  const QRect strip(place.x(), place.y() - kStripHeight + 2, place.width(), kStripHeight - 2);
  const bool selected = selected_.get() == &band;
  painter.fillRect(strip, ToQColor(selected ? clHighlight : clSoftHighlight));
  painter.setPen(ToQColor(selected ? clHighlightText : clWindowText));
  painter.drawText(strip.adjusted(6, 0, 0, 0), Qt::AlignVCenter,
                   BandTypeNames()[band.BandType()] + "  " + band.DataSetName() + band.Condition());
  painter.setPen(ToQColor(clSoftLine));
  painter.drawRect(place);
  for (const TfrView* view : band.Views()) PaintView(painter, *view);
}

void TFormatCanvas::PaintView(QPainter& painter, const TfrView& view) const {
  const PrintStyle style = PrintStyle::Of(view);
  const QRect place = PlaceOf(view);
  const auto* picture = dynamic_cast<const TfrPictureView*>(&view);
  const FittedText text = TextFitter(style.font).Fit(view.Text(), place.size(), 1, false);
  painter.setPen(QPen(Qt::gray, 1, picture ? Qt::DashLine : Qt::DotLine));
  painter.drawRect(place);
  DrawItem(painter, {place, text.text, picture ? picture->Picture() : QImage(), 0, static_cast<float>(text.scale)},
           style);
}

}  // namespace pelmora
