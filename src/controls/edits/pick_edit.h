// What the combo box and the combo tree share: a text that is picked in the popup, which can have a
// row of buttons below it.
#pragma once

#include "controls/edits/popup_edit.h"

namespace pelmora {

class TPanel;
class TSpeedButton;

using TSetNewTextEvent = Event<void(TObject* sender, const QString& new_text)>;
using TSetNewItemIndexEvent = Event<void(TObject* sender, int new_item_index)>;
/// The sender is the button; the first has the index 0.
using TItemClickEvent = Event<void(TObject* sender, int& item_index)>;

class PickEdit : public TkvCustomPopupEdit {
  PELMORA_CLASS(PickEdit, TkvCustomPopupEdit);

 public:
  /// Sets the text as the user's choice, which the form hears of. SetText tells nobody.
  virtual void SetNewText(const QString& text) = 0;
  QString GetNewText() const { return Text(); }
  QString NewText() const { return Text(); }
  /// SetNewText with AutoNewText, else SetText.
  void SetText2(const QString& text);

  /// Texts from the popup, from a record and from CDBSetText go through SetNewText.
  PLAIN_PROPERTY(bool, AutoNewText, false);
  /// A typed text that matches nothing stays.
  PLAIN_PROPERTY(bool, CanInput, false);
  /// The captions of the buttons, as a comma text.
  NOTIFYING_PROPERTY(QString, ButtonText, MakeButtons);
  const std::vector<TSpeedButton*>& Buttons() const { return buttons_; }
  /// The most rows of the open list, its hidden title row counted.
  PLAIN_PROPERTY(int, DropDownCount, 8);
  // Kept in form files, without effect.
  PLAIN_PROPERTY(bool, ItemDrag, true);
  PLAIN_PROPERTY(bool, AutoScroll, true);
  TSetNewItemIndexEvent OnSetItemIndex;
  TNotifyEvent OnDrawItem;
  TNotifyEvent OnMeasureItem;

  TSetNewTextEvent OnSetNewText;
  TItemClickEvent OnItemClick;

  /// Does not raise OnDataGet.
  int GetFieldData(DataSet* data_set) override;
  void SetText(const QString& text) override;

 protected:
  void AfterConstruction() override;
  void SetBoundText(const QString& text) override { SetText2(text); }

  /// PopupListWidth or the edit's width, and at least that of the buttons.
  int WantedPopupWidth() const;
  /// Frames `content` and the buttons in a popup of that width.
  void LayOutPopup(TControl& content, int popup_width, int content_height);
  /// The text before the selection, and the one behind it.
  QString TextBeforeCaret() const { return EditText().left(SelStart()); }
  QString TextAfterSelection() const { return EditText().mid(SelStart() + SelLength()); }
  /// Puts the caret there and selects the rest.
  void SelectFrom(int position);
  bool TakesFreeText() const { return CanInput() && Style() != cskvDropDownList; }
  static bool IsStepKey(int key);

 private:
  void MakeButtons();
  void ItemClickEvent(TSpeedButton* button);

  TPanel* button_panel_ = nullptr;
  std::vector<TSpeedButton*> buttons_;
};

}  // namespace pelmora
