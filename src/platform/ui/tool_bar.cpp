/*
 * Measures, paints and operates tool buttons, and lays them out in rows on a bar. MeasureFace is
 * the common source for a button's preferred size and its painting; the bar's AlignControls reads
 * that size and sets the bounds. When something that affects the size changes, LookChanged
 * repaints the button and has the bar align again. Mouse, keyboard and accelerator all end in
 * Press, which settles Down, clicks and then opens the menu if there is one to open.
 */
#include "platform/ui/tool_bar.h"

#include <QStyle>

#include "platform/ui/action.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_support.h"
#include "platform/ui/look.h"
#include "platform/ui/menu.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kArrowWidth = 16;
constexpr int kSeparatorWidth = 11;
constexpr int kSmallIconSize = 16;
constexpr int kIconGap = 6;
constexpr int kBarMargin = 4;
constexpr int kBarSpacing = 2;

bool IsSeparator(const TControl* control) {
  const auto* button = dynamic_cast<const TToolButton*>(control);
  return button && button->Style() == tbsSeparator;
}

// Tool buttons are measured afresh; other controls keep the size they have.
QSize SizeInBar(const TControl& control) {
  const auto* button = dynamic_cast<const TToolButton*>(&control);
  return button ? button->PreferredSize() : control.BoundsRect().size();
}

void DrawBadge(QPainter& painter, const QRect& box, const QIcon& icon, TColor color) {
  constexpr QSize kGlyphSize(22, 22);
  DrawRoundedBox(painter, box, color, clNone, 8);
  QPixmap glyph = icon.pixmap(kGlyphSize, painter.device()->devicePixelRatio());
  if (glyph.isNull()) return;
  QPainter tint(&glyph);
  // SourceIn keeps the glyph's transparency and replaces its colours, so the fill turns the icon's
  // shape white.
  tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
  tint.fillRect(glyph.rect(), Qt::white);
  // The pixmap must have no active painter when it is drawn below.
  tint.end();
  painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kGlyphSize, box), glyph);
}

}  // namespace

PELMORA_PUBLISH(TToolButton) {
  PROPERTY(Action);
  PROPERTY(Alignment);
  PROPERTY(Caption);
  PROPERTY(DropdownMenu);
  PROPERTY(Flat);
  PROPERTY(GroupIndex);
  PROPERTY(Down);
  PROPERTY(IconName);
  PROPERTY(BadgeColor);
  PROPERTY(IconSize);
  PROPERTY(ImageIndex);
  PROPERTY(Images);
  PROPERTY(Layout);
  PROPERTY(ShowCaption);
  PROPERTY(Style);
}

TToolButton::TToolButton() {
  SetSize(56, 50);
  SetClicksByMouse(false);
  SetShowHint(true);
}

void TToolButton::SetImages(TImageList* images) {
  images_ = images;
  LookChanged();
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu) {
  menu_ = menu;
  LookChanged();
}

void TToolButton::SetDown(bool down) {
  down_ = down;
  Invalidate();
  // Lowering a button ends here, so the calls to the siblings go no deeper. It also raises no
  // other button in its place, so a whole group can be up.
  if (!down || GroupIndex() == 0 || !Parent()) return;
  for (TToolButton* other : ChildrenOf<TToolButton>(*Parent()))
    if (other != this && other->GroupIndex() == GroupIndex()) other->SetDown(false);
}

void TToolButton::ActionChanged(const TAction& action, const ActionState& before) {
  Inherited::ActionChanged(action, before);
  // Only a change of Checked is carried over; another change to the action leaves Down as it was.
  if (action.Checked() != before.checked) SetDown(action.Checked());
  LookChanged();
}

void TToolButton::LookChanged() {
  Invalidate();
  // AlignControls does nothing during loading, so the call is spared. Outside a tool bar the
  // button keeps its size.
  if (dynamic_cast<TToolBar*>(Parent()) && !Parent()->IsLoading()) Parent()->Realign();
}

QIcon TToolButton::Icon() const {
  const auto* bar = dynamic_cast<TToolBar*>(Parent());
  // The button's own image list comes before the bar's. The action's icon is used only if neither
  // a name nor an image gives one.
  const QIcon own = ChooseIcon(IconName(), images_ || !bar ? images_.get() : bar->Images(), ImageIndex());
  return own.isNull() && Action() ? Action()->Icon() : own;
}

// With an icon of 22 and a text of 40 by 15, the whole is 68 by 22 side by side (gap 6) and 40 by
// 39 stacked (gap 22 / 8 = 2). On a List bar the icon is 16 whatever IconSize says.
TToolButton::Face TToolButton::MeasureFace() const {
  const auto* bar = dynamic_cast<TToolBar*>(Parent());
  const bool low = bar && bar->List();
  const int icon = Icon().isNull() ? 0 : low ? kSmallIconSize : IconSize();
  const bool has_text = ShowCaption() && !Caption().trimmed().isEmpty();
  const QSize text = has_text ? Widget()->fontMetrics().size(Qt::TextShowMnemonic, Caption()) : QSize(0, 0);
  const bool beside = low || Layout() == blGlyphLeft;
  const int gap = icon == 0 || !has_text ? 0 : beside ? kIconGap : icon / 8;
  const QSize all = beside ? QSize(icon + gap + text.width(), std::max(icon, text.height()))
                           : QSize(std::max(icon, text.width()), icon + gap + text.height());
  return {icon, text, all, beside};
}

int TToolButton::ArrowWidth() const { return Style() == tbsDropDown ? kArrowWidth : menu_ ? kArrowWidth - 4 : 0; }

std::optional<QSize> TToolButton::CaptionSize() const {
  return Style() == tbsSeparator ? std::nullopt : std::optional(MeasureFace().all + QSize(ArrowWidth(), 0));
}

QSize TToolButton::PreferredSize() const {
  // No height, so that a separator does not affect the row height.
  if (Style() == tbsSeparator) return {kSeparatorWidth, 0};
  const Face face = MeasureFace();
  const int least_width = face.beside || face.text.isEmpty() ? 0 : 46;
  // The 14 is the 7 pixels that PaintFace leaves at either side. A stacked face of 40 by 39 gives
  // 54 by 47; with a short caption the width is at least 46, before the arrow.
  return {std::max(face.all.width() + 14, least_width) + ArrowWidth(), std::max(face.all.height() + 8, 28)};
}

void TToolButton::Paint(QPainter& painter) {
  if (Style() == tbsSeparator)
    return painter.fillRect(Width() / 2, Height() / 6, 1, Height() * 2 / 3, ToQColor(clSoftLine));

  const bool enabled = Widget()->isEnabled();
  const bool hot = enabled && Widget()->underMouse();
  const bool marked = down_ || pressed_ || Widget()->hasFocus();
  // The first match wins: hot or down, then flat, then the card, which turns grey when disabled.
  // Focus shows in the outline only.
  const TColor fill = hot || down_ || pressed_ ? clSoftHighlight : Flat() ? clNone : enabled ? clWindow : clBtnFace;
  const TColor line = marked || (hot && !Flat()) ? clHighlight : Flat() ? clNone : clSoftLine;
  DrawRoundedBox(painter, ClientRect(), fill, line, Flat() ? 4 : 8);

  const int face_width = Width() - ArrowWidth();
  PaintFace(painter, {0, 0, face_width, Height()});
  if (ArrowWidth() == 0) return;
  if (hot && Style() == tbsDropDown) painter.fillRect(face_width, 4, 1, Height() - 8, ToQColor(clWindow));
  DrawChevron(painter, {Width() - kArrowWidth / 2.0, Height() / 2.0}, Qt::DownArrow,
              ToQColor(enabled ? clWindowFrame : clBtnShadow));
}

void TToolButton::PaintFace(QPainter& painter, const QRect& area) const {
  const Face face = MeasureFace();
  const Qt::Alignment place = (face.beside ? ToQtAlignment(Alignment()) : Qt::AlignHCenter) | Qt::AlignVCenter;
  const QRect content = QStyle::alignedRect(Qt::LeftToRight, place, face.all, area.adjusted(7, 0, -7, 0));
  // Puts icon and text at opposite ends of the content box. As face.all includes the gap, it is
  // left between them.
  const auto part = [&](QSize size, Qt::Alignment beside, Qt::Alignment above) {
    return QStyle::alignedRect(Qt::LeftToRight, face.beside ? beside | Qt::AlignVCenter : above | Qt::AlignHCenter,
                               size, content);
  };
  const QRect icon_box = part({face.icon, face.icon}, Qt::AlignLeft, Qt::AlignTop);
  if (BadgeColor() == clNone) {
    Icon().paint(&painter, icon_box, Qt::AlignCenter, Widget()->isEnabled() ? QIcon::Normal : QIcon::Disabled);
  } else {
    DrawBadge(painter, icon_box, Icon(), Widget()->isEnabled() ? BadgeColor() : clBtnShadow);
  }
  if (face.text.isEmpty()) return;
  painter.drawText(part(face.text, Qt::AlignRight, Qt::AlignBottom),
                   Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip, Caption());
}

QString TToolButton::HintAt(QPoint position) const {
  const QString keys = Action() ? Action()->ShortCut().toString() : QString();
  QString hint = Inherited::HintAt(position);
  // The caption stands in for a missing hint when there is a shortcut to show or the caption
  // itself is hidden, giving for example "Save (Ctrl+S)".
  if (hint.isEmpty() && (!keys.isEmpty() || !ShowCaption())) hint = StripHotkey(Caption());
  return keys.isEmpty() ? hint : QString("%1 (%2)").arg(hint, keys).trimmed();
}

void TToolButton::OpenMenu() {
  if (!menu_) return;
  menu_->SetPopupComponent(this);
  menu_->Popup(ClientToScreen({0, Height()}));
}

void TToolButton::Press() {
  if (Style() == tbsSeparator) return;
  // A tbsCheck without a group flips; a grouped button goes down and stays down when pressed
  // again. This comes before Click, so handlers read the new state.
  if (Style() == tbsCheck || GroupIndex() != 0) SetDown(!down_ || GroupIndex() != 0);
  // A click handler may destroy the button, so self is tested before any member is used again.
  const Weak self(this);
  // A tbsDropDown keeps its menu for the arrow, unless it has neither a handler nor an action to
  // run.
  const bool only_menu = Style() != tbsDropDown || (!OnClick && !Action());
  Click();
  if (self && only_menu) OpenMenu();
}

bool TToolButton::Accelerate() {
  Press();
  return true;
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const bool on_arrow = Style() == tbsDropDown && x >= Width() - ArrowWidth();
  pressed_ = button == mbLeft && !on_arrow;
  Invalidate();
  if (button == mbLeft && on_arrow) return OpenMenu();
  Inherited::MouseDown(button, shift, x, y);
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const Weak self(this);
  Invalidate();
  // Cleared whether or not it clicks: releasing the mouse outside the button cancels the press.
  if (std::exchange(pressed_, false) && ClientRect().contains(x, y)) Press();
  if (self) Inherited::MouseUp(button, shift, x, y);
}

bool TToolButton::WantsKey(int key, TShiftState shift) const { return key == Qt::Key_Return && shift.IsEmpty(); }

void TToolButton::DefaultKeyDown(int& key, TShiftState shift) {
  // With a modifier the key is left alone; without one it is set to 0 even if it does not click.
  if (!shift.IsEmpty()) return;
  const bool clicks = key == Qt::Key_Return || key == Qt::Key_Space;
  key = 0;
  if (clicks) Press();
}

PELMORA_PUBLISH(TToolBar) {
  PROPERTY(Images);
  PROPERTY(List);
}

TToolBar::TToolBar() {
  SetAlign(alTop);
  SetEdgeBorders({ebBottom});
  SetColor(clWindow);
}

void TToolBar::SetImages(TImageList* images) {
  images_ = images;
  Realign();
}

// Finds one row height for all visible controls, places those with alRight from the right end,
// then fills rows from the left in the space that remains. The height is set last, from the final
// row.
void TToolBar::AlignControls() {
  // The captions and icons of the buttons come from their actions only when all is read.
  if (IsLoading()) return;
  std::vector<TControl*> shown;
  int row_height = 0;
  for (TControl* control : Controls()) {
    if (!control->Visible()) continue;
    shown.push_back(control);
    row_height = std::max(row_height, SizeInBar(*control).height());
  }
  if (shown.empty()) return;

  const auto put = [&](TControl& control, int x, int y, int width) {
    // Tool buttons are stretched to the row height; other controls keep theirs and are centred in
    // the row.
    const int height = dynamic_cast<TToolButton*>(&control) ? row_height : control.Height();
    control.SetBounds(x, y + (row_height - height) / 2, width, height);
  };
  int right = Width() - 3 * kBarMargin;
  for (TControl* control : shown) {
    if (control->Align() != alRight) continue;
    // Afterwards right is where the left-hand controls must end. On a bar of 400, a control of 50
    // moves it from 388 to 336 and stands at 338.
    right -= SizeInBar(*control).width() + kBarSpacing;
    put(*control, right + kBarSpacing, kBarMargin, SizeInBar(*control).width());
  }

  QPoint next(kBarMargin, kBarMargin);
  // True from the start, so a leading separator gets no width either.
  bool after_gap = true;
  for (TControl* control : shown) {
    if (control->Align() == alRight) continue;
    // Separators around hidden buttons fall together.
    const int width = IsSeparator(control) && after_gap ? 0 : SizeInBar(*control).width();
    // The second condition keeps a control wider than the bar from leaving an empty row before it.
    if (next.x() + width > right && next.x() > kBarMargin) next = {kBarMargin, next.y() + row_height + kBarSpacing};
    put(*control, next.x(), next.y(), width);
    next.rx() += width > 0 ? width + kBarSpacing : 0;
    after_gap = IsSeparator(control);
  }
  // Only at the top or bottom does the height follow the rows. One row of 47 gives 4 + 47 + 4 + 1
  // = 56.
  if (Align() == alTop || Align() == alBottom) SetHeight(next.y() + row_height + kBarMargin + 1);
}

}  // namespace pelmora
