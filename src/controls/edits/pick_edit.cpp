/*
 * Adds a row of buttons to the popup of an edit and shares out the room between them and the
 * content of a derived class. The buttons follow the comma text of ButtonText, and the right edge
 * of the last one sets the least popup width. Bound text arrives through SetText2, which chooses
 * between telling the form and staying silent.
 */
#include "controls/edits/pick_edit.h"

#include "platform/core/text.h"
#include "platform/ui/button.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kPanelHeight = 26;
constexpr int kLeastButtonWidth = 36;
constexpr int kButtonGap = 2;

}  // namespace

PELMORA_PUBLISH(PickEdit) {
  PROPERTY(AutoNewText);
  PROPERTY(CanInput);
  PROPERTY(ButtonText);
  PROPERTY(DropDownCount);
  PROPERTY(ItemDrag);
  PROPERTY(AutoScroll);
  PROPERTY(NewText).NotStored();
  EVENT(OnSetNewText);
  EVENT(OnItemClick);
  EVENT(OnSetItemIndex);
  EVENT(OnDrawItem);
  EVENT(OnMeasureItem);
}

void PickEdit::AfterConstruction() {
  Inherited::AfterConstruction();
  // This colour shows as a frame in the one-pixel gaps that LayOutPopup leaves.
  PopupWindow().SetColor(clWindowFrame);
  button_panel_ = Create<TPanel>(this);
  button_panel_->SetColor(clWhite);
  button_panel_->SetParent(&PopupWindow());
}

void PickEdit::SetText(const QString& text) {
  if (text != Text()) Inherited::SetText(text);
}

void PickEdit::SetText2(const QString& text) { AutoNewText() ? SetNewText(text) : SetText(text); }

int PickEdit::GetFieldData(DataSet* data_set) {
  return ReportingLoadFailure([&] { LoadFrom(data_set); });
}

void PickEdit::SelectFrom(int position) {
  const int length = int(EditText().size());
  position = std::min(position, length);
  // The negative length selects backwards, which leaves the caret at the front: 5 characters and
  // position 2 give Select(5, -3).
  Select(length, position - length);
}

bool PickEdit::IsStepKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

void PickEdit::MakeButtons() {
  const QStringList captions = SplitCommaText(ButtonText());
  // Buttons are reused and surplus ones go from the back, so a Tag stays equal to the button's
  // index.
  for (; std::ssize(buttons_) > captions.size(); buttons_.pop_back()) buttons_.back()->Free();
  while (std::ssize(buttons_) < captions.size()) {
    auto* button = Create<TSpeedButton>(button_panel_);
    button->SetTag(int(buttons_.size()));
    button->SetFlat(true);
    button->SetParent(button_panel_);
    button->OnClick = [this, button](TObject*) { ItemClickEvent(button); };
    buttons_.push_back(button);
  }
  int left = 0;
  for (TSpeedButton* button : buttons_) {
    button->SetCaption(captions[button->Tag()]);
    const int width = std::max(kLeastButtonWidth, button->CaptionSize().value_or(QSize()).width());
    button->SetBounds(left, 1, width, kPanelHeight - 2);
    left += width + kButtonGap;
  }
}

void PickEdit::ItemClickEvent(TSpeedButton* button) {
  // A copy, because the handler gets it by reference and could otherwise change more than its own
  // argument.
  int index = button->Tag();
  DoDropUp();
  OnItemClick(button, index);
}

int PickEdit::WantedPopupWidth() const {
  // Two buttons of the least width end at 38 + 36 - 1 = 73, which asks for 77.
  const int buttons = buttons_.empty() ? 0 : buttons_.back()->BoundsRect().right() + 4;
  return std::max(PopupListWidth() > 0 ? PopupListWidth() : Width(), buttons);
}

void PickEdit::LayOutPopup(TControl& content, int popup_width, int content_height) {
  content.SetBounds(1, 1, popup_width - 2, content_height);
  button_panel_->SetVisible(!buttons_.empty());
  button_panel_->SetBounds(1, content_height + 2, popup_width - 2, kPanelHeight);
  // A content height of 100 gives 102 without buttons; with them the panel starts at 102 and the
  // popup is 129 high.
  PopupWindow().SetSize(popup_width, content_height + 2 + (buttons_.empty() ? 0 : kPanelHeight + 1));
}

}  // namespace pelmora
