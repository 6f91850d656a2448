// The bound edit with a button that opens a popup window, and the simplest such edit: the memo.
#pragma once

#include <QKeySequence>

#include "controls/edits/data_edit.h"
#include "controls/popups/popup_window.h"

namespace pelmora {

// cskvSimple has no button; the button of cskvButton shows "..." and raises OnNCClick instead.
PELMORA_ENUM(TkvComboBoxStyle, cskvDropDown, cskvSimple, cskvButton, cskvDropDownList);

class TkvCustomPopupEdit : public TkvCustomEdit {
  PELMORA_CLASS(TkvCustomPopupEdit, TkvCustomEdit);

 public:
  TkvCustomPopupEdit();

  NOTIFYING_PROPERTY(TkvComboBoxStyle, Style, PlaceButton, cskvDropDown);
  /// Raises OnLoadData.
  PLAIN_PROPERTY(QKeySequence, ShortCutKey);
  /// The size asked for the popup; 0 leaves it to the class.
  PLAIN_PROPERTY(int, PopupListWidth, 0);
  PLAIN_PROPERTY(int, PopupListHeight, 0);

  bool DroppedDown() const { return popup_->Visible(); }
  void SetDroppedDown(bool open) { open ? DoDropDown() : DoDropUp(); }
  /// Does nothing when the popup is open.
  void DoDropDown();
  /// Does nothing when it is closed.
  void DoDropUp();
  TkvCustomPopupWindow& PopupWindow() const { return *popup_; }
  void LoadData() { OnLoadData(this); }

  TNotifyEvent OnLoadData;
  /// The button was clicked, in the style cskvButton.
  TNotifyEvent OnNCClick;
  /// The button was clicked with the right mouse button.
  TNotifyEvent OnNCRClick;
  TNotifyEvent OnDropUp;
  TNotifyEvent OnDropDown;

  void WndProc(TMessage& message) override;
  void KeyDown(int& key, TShiftState shift) override;
  bool WantsKey(int key, TShiftState shift) const override;
  void DoExit() override;

 protected:
  /// A read-only edit offers no choice.
  virtual bool CanDropDown() const { return !ReadOnly(); }
  /// Runs the four hooks below, in their order, and opens the popup before the last.
  virtual void DropDown();
  virtual void BeforeDropDown() {}
  virtual void InitPopupFormData() {}
  virtual void CalcPopupFormSize() {}
  virtual void AfterDropDown() {}
  virtual void DropUp();
  /// The popup has closed.
  virtual void HidePopupForm() {}
  bool IsDroppingDown() const { return dropping_down_; }

  bool WidgetEvent(QWidget& receiver, QEvent& event) override;
  void Paint(QPainter& painter) override;
  void Resize() override;
  void EnabledChanged() override;
  void BeforeDestruction() override;

 private:
  void PlaceButton();
  void DrawDownButton(QPainter& painter) const;
  bool ButtonEvent(QEvent& event);
  void ButtonPressed();

  Owned<TkvCustomPopupWindow> popup_;
  QWidget* button_;
  bool button_held_ = false;
  bool dropping_down_ = false;
};

class TkvCDBInplaceGridComboBox : public TkvCustomPopupEdit {
  PELMORA_CLASS(TkvCDBInplaceGridComboBox, TkvCustomPopupEdit);
};

/// For a long text in little room. However the memo is closed, its text is kept; Ctrl+Enter closes.
class TkvCustomPopupMemo : public TkvCustomPopupEdit {
  PELMORA_CLASS(TkvCustomPopupMemo, TkvCustomPopupEdit);

 public:
  TMemo& Memo() const { return *memo_; }

 protected:
  void AfterConstruction() override;
  /// A read-only text can still be read.
  bool CanDropDown() const override { return true; }
  void InitPopupFormData() override;
  void CalcPopupFormSize() override;
  void HidePopupForm() override;

 private:
  void MemoKeyDown(int& key, TShiftState shift);

  TMemo* memo_ = nullptr;
};

class TkvPopupMemo : public TkvCustomPopupMemo {
  PELMORA_CLASS(TkvPopupMemo, TkvCustomPopupMemo);
};

}  // namespace pelmora
