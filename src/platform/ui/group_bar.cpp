/*
 * Lays out, paints and runs foldable groups of commands that stack in a scrolling side bar.
 * Painting, hit testing, hints and a group's height all start from Rows(), which works out the
 * boxes afresh on each call, so there is no stored layout to keep up to date. Changes to the
 * collection, to the fold state or to an item's action end in ItemsChanged(), which sets the
 * height and repaints. A left press remembers the item under the mouse, and a release over the
 * same item runs its own handler or else its action.
 */
#include "platform/ui/group_bar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "platform/ui/action.h"
#include "platform/ui/list_support.h"
#include "platform/ui/look.h"
#include "platform/ui/menu.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kHeadingHeight = 36;
constexpr int kItemHeight = 26;
constexpr int kLineHeight = 9;
constexpr int kMargin = 4;
constexpr int kIconSize = 16;
constexpr int kTextLeft = 30;

}  // namespace

PELMORA_PUBLISH(TGroupItem) {
  PROPERTY(Action);
  PROPERTY(Caption);
  PROPERTY(Enabled);
  PROPERTY(FontColor);
  PROPERTY(IconName);
  PROPERTY(Tag);
  PROPERTY(Visible);
  EVENT(OnClick);
}

// The group, not the item, registers with the action, and it is found through the collection's
// owner, so an item outside a TGroup gets no such registration. The callback redoes the whole
// layout because an action that hides or shows itself adds or removes a row.
void TGroupItem::SetAction(TAction* action) {
  action_ = action;
  auto* group = Collection() ? dynamic_cast<TGroup*>(Collection()->Owner()) : nullptr;
  if (action && group) action->AddUser(*group, [group](const ActionState&) { group->ItemsChanged(); });
  Changed();
}

QString TGroupItem::Caption() const { return caption_.isEmpty() && action_ ? action_->Caption() : caption_; }

void TGroupItem::SetCaption(const QString& caption) {
  caption_ = caption;
  Changed();
}

bool TGroupItem::Enabled() const { return enabled_ && (!action_ || action_->Enabled()); }

void TGroupItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed();
}

bool TGroupItem::Visible() const { return visible_ && (!action_ || action_->Visible()); }

void TGroupItem::SetVisible(bool visible) {
  visible_ = visible;
  Changed();
}

void TGroupItem::Click() {
  if (!Enabled()) return;
  // A handler of the item's own replaces the action's execution; the two do not both run.
  if (OnClick || !action_) return OnClick(this);
  action_->Execute();
}

PELMORA_PUBLISH(TGroup) {
  PROPERTY(Caption);
  PART(Items);
  PROPERTY(LinkedControl);
  PROPERTY(Opened);
  EVENT(OnOpen);
}

TGroup::TGroup() {
  SetAlign(alTop);
  items_.OnChange = [this] { ItemsChanged(); };
  ItemsChanged();
}

/// A separator shows only between two items that show.
std::vector<TGroup::Row> TGroup::Rows() const {
  std::vector<Row> rows;
  if (!Opened()) return rows;
  // Two items with a separator between them get the tops 40, 66 and 75. The last box ends before
  // 101, and ItemsChanged() then makes the group 105 high.
  int top = kHeadingHeight + kMargin;
  const auto add = [&](TGroupItem* item, int height) {
    rows.push_back({item, {kMargin, top, Width() - 2 * kMargin, height}});
    top += height;
  };
  // A separator waits here until a visible item follows it. One at the start is dropped because
  // there are no rows yet, one at the end is never added, and of several in a row only the last
  // remains.
  TGroupItem* line = nullptr;
  for (TGroupItem* item : items_.Items()) {
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      if (!rows.empty()) line = item;
      continue;
    }
    if (line) add(std::exchange(line, nullptr), kLineHeight);
    add(item, kItemHeight);
  }
  return rows;
}

void TGroup::ItemsChanged() {
  const std::vector<Row> rows = Rows();
  // QRect::bottom() is the last row of pixels inside the box, hence the 1. A folded group, or one
  // with nothing to show, shrinks to its heading.
  SetHeight(rows.empty() ? kHeadingHeight : rows.back().box.bottom() + 1 + kMargin);
  Invalidate();
}

QRect TGroup::ItemRect(const TGroupItem& item) const {
  for (const Row& row : Rows())
    if (row.item == &item) return row.box;
  return {};
}

// Separators are no hits, so they take neither the hover box nor a click.
TGroupItem* TGroup::ItemAt(QPoint position) const {
  for (const Row& row : Rows())
    if (row.box.contains(position) && !row.item->IsLine()) return row.item;
  return nullptr;
}

std::optional<QSize> TGroup::CaptionSize() const {
  int widest = 0;
  for (const Row& row : Rows())
    widest = std::max(widest, Widget()->fontMetrics().horizontalAdvance(StripHotkey(row.item->Caption())));
  // An item's text starts 30 pixels into a box that is 8 narrower than the group, so a text of 100
  // pixels needs a group 138 wide.
  return QSize(widest + kTextLeft + 2 * kMargin, kHeadingHeight);
}

void TGroup::Paint(QPainter& painter) {
  // The rows come before the heading because the bold font set below stays on the painter and
  // would carry over to them.
  for (const Row& row : Rows()) PaintRow(painter, row);

  const QRect heading(0, 0, Width(), kHeadingHeight);
  painter.fillRect(heading, ToQColor(clSoftHighlight));
  painter.fillRect(0, 0, 3, kHeadingHeight, ToQColor(clHighlight));
  DrawChevron(painter, {Width() - 16.0, kHeadingHeight / 2.0}, Opened() ? Qt::DownArrow : Qt::RightArrow,
              ToQColor(clHighlight));
  QFont bold = painter.font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(ToQColor(clHighlight).darker(130));
  // The text stops 28 pixels short of the right edge, which leaves room for the chevron centred 16
  // pixels from it.
  painter.drawText(heading.adjusted(14, 0, -28, 0), Qt::AlignVCenter, Caption());
}

void TGroup::PaintRow(QPainter& painter, const Row& row) const {
  const TGroupItem& item = *row.item;
  if (item.IsLine())
    return painter.fillRect(row.box.left() + 8, row.box.center().y(), row.box.width() - 16, 1, ToQColor(clSoftLine));

  // A disabled item gets no box under the mouse. The outline marks the pressed item only while the
  // mouse is still over it.
  if (&item == hovered_ && item.Enabled())
    DrawRoundedBox(painter, row.box, clSoftHighlight, &item == pressed_ ? clHighlight : clNone);
  // The item's own icon name wins; the action's icon serves only when that name is empty.
  const QIcon icon = item.IconName().isEmpty() && item.Action() ? item.Action()->Icon() : ThemeIcon(item.IconName());
  icon.paint(&painter, {row.box.left() + 8, row.box.top() + (kItemHeight - kIconSize) / 2, kIconSize, kIconSize},
             Qt::AlignCenter, item.Enabled() ? QIcon::Normal : QIcon::Disabled);
  painter.setPen(ToQColor(!item.Enabled()                 ? clGrayText
                          : item.FontColor() == clDefault ? clWindowText
                                                          : item.FontColor()));
  const QRect text_box = row.box.adjusted(kTextLeft, 0, 0, 0);
  painter.drawText(text_box, Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(StripHotkey(item.Caption()), Qt::ElideRight, text_box.width()));
}

QString TGroup::HintAt(QPoint position) const {
  const TGroupItem* item = ItemAt(position);
  if (!item) return {};
  const QString caption = StripHotkey(item->Caption());
  // The limit is the width of the text box in PaintRow(), so a caption that is elided there
  // appears in full as the hint, ahead of the action's own hint.
  if (Widget()->fontMetrics().horizontalAdvance(caption) > ItemRect(*item).width() - kTextLeft) return caption;
  return item->Action() ? item->Action()->Hint() : QString();
}

void TGroup::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  // The second click of a double click must not open a second window.
  pressed_ = shift.Has(ssDouble) ? nullptr : ItemAt({x, y});
  Invalidate();
  if (y >= kHeadingHeight) return;
  SetOpened(!Opened());
  // Raised only after a click has unfolded the group; SetOpened() by itself does not raise it.
  if (Opened()) OnOpen(this);
}

void TGroup::MouseMove(TShiftState shift, int x, int y) {
  TGroupItem* item = ItemAt({x, y});
  SetCursor(y < kHeadingHeight || (item && item->Enabled()) ? crHandPoint : crDefault);
  // Repaints only when the mouse has crossed to another item, not on each move.
  if (std::exchange(hovered_, item) != item) Invalidate();
  Inherited::MouseMove(shift, x, y);
}

void TGroup::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Inherited::MouseUp(button, shift, x, y);
  TGroupItem* item = std::exchange(pressed_, nullptr);
  Invalidate();
  // Releasing over another place cancels the click. Click() comes last, when pressed_ is already
  // cleared, because its handler may change the items or the group.
  if (item && item == ItemAt({x, y})) item->Click();
}

void TGroup::MouseLeave() {
  hovered_ = nullptr;
  Invalidate();
}

PELMORA_PUBLISH(TGroupBar) {}

TGroupBar::TGroupBar() {
  // A slim scroll bar leaves the captions their room.
  static_cast<QAbstractScrollArea*>(Widget())->verticalScrollBar()->setStyleSheet(
      "QScrollBar { width: 8px; background: white; }"
      "QScrollBar::handle { background: #C9D1DC; border-radius: 3px; margin: 1px; min-height: 24px; }"
      "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
      "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
  SetWidth(200);
  SetAlign(alLeft);
  SetBorderStyle(bsNone);
  SetColor(clWindow);
}

std::vector<TGroup*> TGroupBar::Groups() const { return ChildrenOf<TGroup>(*this); }

}  // namespace pelmora
