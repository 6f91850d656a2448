/*
 * Puts Qt's button widgets behind the controls and turns their clicked signal into Pressed, and
 * from there into Click. Speed buttons, check boxes and radio buttons keep their state in the
 * control and write it back to the widget, which has often toggled itself by then. Setting a check
 * box, radio button or radio group to the value it already has raises no Click, and this also ends
 * the calls that go back and forth between a group and its buttons.
 */
#include "platform/ui/button.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/ui/action.h"
#include "platform/ui/form.h"
#include "platform/ui/list_support.h"
#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// The least room for a button's text and icon; its own size hint is more generous.
QSize ContentSize(const QAbstractButton& button, bool icon_above = false) {
  const QSize text =
      button.text().isEmpty() ? QSize(0, 0) : button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
  const QSize icon = button.icon().isNull() ? QSize(0, 0) : button.iconSize();
  if (text.isEmpty()) return icon;
  if (icon_above) return {std::max(text.width(), icon.width()) + 4, text.height() + icon.height()};
  // A text of 40 by 16 with an icon of 16 by 16 needs 66 by 16; without the icon it needs 44 by
  // 16.
  return {text.width() + (icon.isEmpty() ? 4 : icon.width() + 10), std::max(text.height(), icon.height())};
}

QIcon NamedOrActionIcon(const QString& name, const TAction* action) {
  return name.isEmpty() && action ? action->Icon() : ThemeIcon(name);
}

template <class T>
std::vector<T*> SiblingsAndSelf(T& control) {
  // Without a parent, the control is alone in its group.
  return control.Parent() ? ChildrenOf<T>(*control.Parent()) : std::vector{&control};
}

}  // namespace

PELMORA_PUBLISH(TButtonControl) {
  PROPERTY(Action);
  PROPERTY(Caption);
}

TButtonControl::TButtonControl(std::unique_ptr<QWidget> button) : TWinControl(std::move(button)) {
  SetClicksByMouse(false);
  SetShowHint(true);
  // The lambda makes the virtual call at the time of the click, so it reaches the override of the
  // derived class.
  Connect(Button(), &QAbstractButton::clicked, [this] { Pressed(); });
}

QAbstractButton* TButtonControl::Button() const { return static_cast<QAbstractButton*>(Widget()); }

void TButtonControl::CaptionChanged() { Button()->setText(Caption()); }

std::optional<QSize> TButtonControl::CaptionSize() const {
  constexpr int kTickWidth = 16;
  return ContentSize(*Button()) + QSize(Button()->isCheckable() ? kTickWidth : 0, 0);
}

bool TButtonControl::Accelerate() {
  // Taking the focus can run handlers that free this button.
  const Weak self(this);
  SetFocus();
  if (self) Pressed();
  return true;
}

PELMORA_PUBLISH(TButton) {
  PROPERTY(Cancel);
  PROPERTY(Default);
  PROPERTY(IconName);
  PROPERTY(ModalResult);
}

PELMORA_PUBLISH(TBitBtn) {}

TButton::TButton() : TButtonControl(std::make_unique<QPushButton>()) { SetSize(80, 28); }

void TButton::Click() {
  // Set first, so an OnClick handler can still change the form's result.
  if (TForm* form = ParentForm(); form && ModalResult() != mrNone) form->SetModalResult(ModalResult());
  Inherited::Click();
}

void TButton::ActionChanged(const TAction& action, const ActionState& before) {
  Inherited::ActionChanged(action, before);
  UpdateLook();
}

void TButton::UpdateLook() {
  static_cast<QPushButton*>(Widget())->setDefault(Default());
  Button()->setIcon(NamedOrActionIcon(IconName(), Action()));
}

PELMORA_PUBLISH(TSpeedButton) {
  PROPERTY(Action);
  PROPERTY(AllowAllUp);
  PROPERTY(Caption);
  PROPERTY(GroupIndex);
  PROPERTY(Down);
  PROPERTY(Flat);
  PROPERTY(IconName);
  PROPERTY(Layout);
}

TSpeedButton::TSpeedButton() : TGraphicControl(std::make_unique<QToolButton>()) {
  SetSize(kEditorHeight, kEditorHeight);
  SetClicksByMouse(false);
  SetShowHint(true);
  Button()->setFocusPolicy(Qt::NoFocus);
  Connect(Button(), &QAbstractButton::clicked, [this] { Pressed(); });
}

QToolButton* TSpeedButton::Button() const { return static_cast<QToolButton*>(Widget()); }

void TSpeedButton::SetDown(bool down) {
  // Only a button in a group can stay down. While loading, Down is accepted without one, as
  // GroupIndex may still follow.
  down_ = down && (GroupIndex() != 0 || IsLoading());
  if (down_ && GroupIndex() != 0) {
    for (TSpeedButton* other : SiblingsAndSelf(*this))
      if (other != this && other->GroupIndex() == GroupIndex()) other->SetDown(false);
  }
  UpdateLook();
}

void TSpeedButton::SetGlyph(const QIcon& glyph) {
  glyph_ = glyph;
  UpdateLook();
}

void TSpeedButton::Pressed() {
  // A button that is down comes up only with AllowAllUp; otherwise it is set down again, which
  // also undoes the widget's own toggling.
  SetDown(!down_ || !AllowAllUp());
  Click();
}

bool TSpeedButton::Accelerate() {
  Pressed();
  return true;
}

std::optional<QSize> TSpeedButton::CaptionSize() const { return ContentSize(*Button(), Layout() == blGlyphTop); }

void TSpeedButton::ActionChanged(const TAction& action, const ActionState& before) {
  Inherited::ActionChanged(action, before);
  // Down follows the action only when Checked itself has changed. A new caption or hint must not
  // release a button that the user has pressed.
  action.Checked() != before.checked ? SetDown(action.Checked()) : UpdateLook();
}

void TSpeedButton::UpdateLook() {
  QToolButton* button = Button();
  button->setText(Caption());
  button->setIcon(glyph_.isNull() ? NamedOrActionIcon(IconName(), Action()) : glyph_);
  button->setAutoRaise(Flat());
  // Must come before setChecked, which Qt ignores on a button that is not checkable.
  button->setCheckable(GroupIndex() != 0);
  button->setChecked(down_);
  button->setToolButtonStyle(Caption().isEmpty()       ? Qt::ToolButtonIconOnly
                             : button->icon().isNull() ? Qt::ToolButtonTextOnly
                             : Layout() == blGlyphTop  ? Qt::ToolButtonTextUnderIcon
                                                       : Qt::ToolButtonTextBesideIcon);
}

PELMORA_PUBLISH(TCustomCheckBox) {
  PROPERTY(Alignment);
  PROPERTY(AllowGrayed);
  PROPERTY(Checked);
  PROPERTY(State);
}

PELMORA_PUBLISH(TCheckBox) {}

TCustomCheckBox::TCustomCheckBox() : TButtonControl(std::make_unique<QCheckBox>()) { SetSize(100, kEditorHeight); }

void TCustomCheckBox::SetState(TCheckBoxState state) {
  // Stores the new state and compares the old one in a single step, so Click handlers already read
  // the new state.
  if (std::exchange(state_, state) == state) return;
  ShowState();
  if (!IsLoading()) Click();
}

void TCustomCheckBox::Toggle() {
  // With AllowGrayed the round is unchecked, grayed, checked; without it, grayed is skipped,
  // though a grayed box still turns to checked.
  SetState(state_ == cbChecked ? cbUnchecked : state_ == cbUnchecked && AllowGrayed() ? cbGrayed : cbChecked);
}

void TCustomCheckBox::Pressed() {
  ShowState();  // The widget has gone ahead by itself.
  Toggle();
}

void TCustomCheckBox::ShowState() {
  Button()->setLayoutDirection(Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  // Indexed by TCheckBoxState, so the order must match that enum.
  static constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
  static_cast<QCheckBox*>(Widget())->setCheckState(kStates[state_]);
}

PELMORA_PUBLISH(TRadioButton) { PROPERTY(Checked); }

TRadioButton::TRadioButton() : TButtonControl(std::make_unique<QRadioButton>()) {
  SetSize(100, kEditorHeight);
  // Qt would otherwise uncheck siblings by itself, and their checked_ would no longer match the
  // widget.
  Button()->setAutoExclusive(false);
}

void TRadioButton::SetChecked(bool checked) {
  // Done even when nothing changes: a click on a checked button has just unchecked the widget, and
  // this checks it again.
  Button()->setChecked(checked);
  if (std::exchange(checked_, checked) == checked || !checked) return;
  // Siblings go off before Click, so its handlers find one button checked. Unchecking returns
  // early above and raises no Click.
  for (TRadioButton* other : SiblingsAndSelf(*this))
    if (other != this) other->SetChecked(false);
  if (!IsLoading()) Click();
}

void TRadioButton::DefaultKeyDown(int& key, TShiftState) {
  const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
  if (!back && key != Qt::Key_Down && key != Qt::Key_Right) return;
  key = 0;
  std::vector<TRadioButton*> group = SiblingsAndSelf(*this);
  // This button stays in the list even if it cannot take the focus, as its index is needed next.
  std::erase_if(group, [this](const TRadioButton* each) { return each != this && !each->CanFocus(); });
  // Wraps round at both ends: of 3 buttons, going back from 0 gives (0 + 2) % 3 = 2. Adding size -
  // 1 avoids a negative index.
  group[(IndexIn(group, this) + (back ? group.size() - 1 : 1)) % group.size()]->Accelerate();
}

PELMORA_PUBLISH(TRadioGroup) {
  PROPERTY(Columns);
  PART(Items);
  PROPERTY(ItemIndex);
}

TRadioGroup::TRadioGroup() {
  SetClicksByMouse(false);
  items_.SetOnChange([this] { ItemsChanged(); });
}

void TRadioGroup::SetItemIndex(int index) {
  // With 3 items, 5 becomes 2. With none, only -1 is left.
  index = std::clamp(index, -1, items_.Count() - 1);
  if (std::exchange(item_index_, index) == index) return;
  // Checking the button raises its OnClick, which calls SetItemIndex again with the same index and
  // returns at once.
  ShowChoice();
  if (!IsLoading()) Click();
}

void TRadioGroup::ItemsChanged() {
  // buttons_ is emptied before the old buttons are freed, so it never holds a freed one.
  for (TRadioButton* button : std::exchange(buttons_, {})) button->Free();
  for (int i = 0; i < items_.Count(); ++i) {
    auto* button = Create<TRadioButton>(this);
    button->SetCaption(items_[i]);
    button->OnClick = [this, i](TObject*) { SetItemIndex(i); };
    buttons_.push_back(button);
    button->SetParent(this);
  }
  // If the list became shorter, the choice moves to the last item, or to -1 when none are left.
  // The group raises no Click for this.
  item_index_ = std::min(item_index_, items_.Count() - 1);
  ShowChoice();
}

void TRadioGroup::ShowChoice() {
  for (int i = 0; i < int(buttons_.size()); ++i) {
    buttons_[i]->SetChecked(i == item_index_);
    // The group has a single tab stop: the chosen button, or the first one when nothing is chosen.
    buttons_[i]->SetTabStop(i == std::max(item_index_, 0));
  }
}

void TRadioGroup::AlignControls() {
  if (buttons_.empty()) return;
  const QRect area = AlignArea().adjusted(8, 0, 0, 0);
  const int columns = std::max(1, Columns());
  // Rounded up, and filled column by column: 5 buttons in 2 columns give 3 rows, and button 4
  // lands in column 1, row 1.
  const int rows = (int(buttons_.size()) + columns - 1) / columns;
  const QSize cell(area.width() / columns, area.height() / rows);
  for (int i = 0; i < int(buttons_.size()); ++i)
    buttons_[i]->SetBoundsRect({area.topLeft() + QPoint(i / rows * cell.width(), i % rows * cell.height()), cell});
}

}  // namespace pelmora
