#include "platform/ui/panel.h"

#include <QScrollArea>
#include <QScrollBar>

#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kGroupCaptionHeight = 22;
constexpr int kGroupCaptionIndent = 10;

}  // namespace

PELMORA_PUBLISH(TCustomPanel) {
  PROPERTY(Alignment);
  PROPERTY(BevelOuter);
  PROPERTY(BorderStyle);
  PROPERTY(BorderWidth);
  PROPERTY(Caption);
  PROPERTY(EdgeBorders);
}

PELMORA_PUBLISH(TPanel) {}

TCustomPanel::TCustomPanel() { SetSize(185, 41); }

TEdgeBorders TCustomPanel::Edges() const {
  return BevelOuter() != bvNone || BorderStyle() != bsNone ? TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom}
                                                           : EdgeBorders();
}

void TCustomPanel::FrameChanged() {
  Realign();
  Invalidate();
}

QRect TCustomPanel::AlignArea() const {
  const auto inset = [this](TEdgeBorder edge) { return BorderWidth() + (Edges().Has(edge) ? 1 : 0); };
  return ClientRect().adjusted(inset(ebLeft), inset(ebTop), -inset(ebRight), -inset(ebBottom));
}

std::optional<QSize> TCustomPanel::CaptionSize() const {
  return Caption().isEmpty() ? std::nullopt : std::optional(Widget()->fontMetrics().size(0, Caption()));
}

void TCustomPanel::Paint(QPainter& painter) {
  const QColor line = ToQColor(clSoftLine);
  if (Edges().Has(ebLeft)) painter.fillRect(0, 0, 1, Height(), line);
  if (Edges().Has(ebTop)) painter.fillRect(0, 0, Width(), 1, line);
  if (Edges().Has(ebRight)) painter.fillRect(Width() - 1, 0, 1, Height(), line);
  if (Edges().Has(ebBottom)) painter.fillRect(0, Height() - 1, Width(), 1, line);
  const int margin = Alignment() == taCenter ? 0 : 6;
  painter.drawText(ClientRect().adjusted(margin, 0, -margin, 0), ToQtAlignment(Alignment()) | Qt::AlignVCenter,
                   Caption());
}

PELMORA_PUBLISH(TGroupBox) { PROPERTY(Caption); }

TGroupBox::TGroupBox() { SetSize(185, 105); }

QRect TGroupBox::AlignArea() const { return ClientRect().adjusted(4, kGroupCaptionHeight, -4, -4); }

std::optional<QSize> TGroupBox::CaptionSize() const {
  return Widget()->fontMetrics().size(Qt::TextShowMnemonic, Caption()) + QSize(2 * kGroupCaptionIndent, 0);
}

void TGroupBox::Paint(QPainter& painter) {
  const int width = Caption().isEmpty() ? 0 : CaptionSize()->width() - kGroupCaptionIndent;
  const QRect caption(kGroupCaptionIndent / 2 + 1, 0, width, kGroupCaptionHeight - 2);
  painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, Caption());
  painter.setClipRegion(QRegion(ClientRect()) - caption);
  DrawRoundedBox(painter, ClientRect().adjusted(0, caption.height() / 2, 0, 0), clNone, clSoftLine);
}

PELMORA_PUBLISH(TScrollBox) { PROPERTY(BorderStyle); }

TScrollBox::TScrollBox() : TWinControl(std::make_unique<QScrollArea>()) {
  Area()->setWidget(new QWidget(Area()));
  Area()->setFocusPolicy(Qt::NoFocus);
  SetTabStop(false);
  SetSize(185, 105);
}

QScrollArea* TScrollBox::Area() const { return static_cast<QScrollArea*>(Widget()); }
QWidget* TScrollBox::ClientWidget() const { return Area()->widget(); }

void TScrollBox::FrameChanged() {
  ShowFrame(*Area(), BorderStyle() != bsNone);
  Realign();
}

QPoint TScrollBox::ScrollPosition() const {
  return {Area()->horizontalScrollBar()->value(), Area()->verticalScrollBar()->value()};
}

void TScrollBox::SetScrollPosition(QPoint position) {
  Area()->horizontalScrollBar()->setValue(position.x());
  Area()->verticalScrollBar()->setValue(position.y());
}

void TScrollBox::ScrollInView(const TControl& control) {
  const QRect box(control.Widget()->mapTo(ClientWidget(), QPoint()), control.BoundsRect().size());
  if (box.contains(QRect(ScrollPosition(), ClientRect().size()))) return;
  Area()->ensureVisible(box.right(), box.bottom(), 0, 0);
  Area()->ensureVisible(box.left(), box.top(), 0, 0);
}

void TScrollBox::AlignControls() {
  if (!ClientWidget()) return;
  QSize placed(0, 0);
  QSize stacked(0, 0);
  for (const TControl* child : Controls()) {
    if (!child->Visible()) continue;
    const TAlign align = child->Align();
    if (align == alNone) placed = placed.expandedTo({child->Left() + child->Width(), child->Top() + child->Height()});
    if (align == alTop || align == alBottom) stacked.rheight() += child->Height();
    if (align == alLeft || align == alRight) stacked.rwidth() += child->Width();
  }
  const QSize needed = placed.expandedTo(stacked);
  QSize room = Area()->maximumViewportSize();
  if (needed.height() > room.height()) room.rwidth() -= Area()->verticalScrollBar()->sizeHint().width();
  if (needed.width() > room.width()) room.rheight() -= Area()->horizontalScrollBar()->sizeHint().height();
  ClientWidget()->resize(needed.expandedTo(room));
  Inherited::AlignControls();
}

}  // namespace pelmora
