// Buttons that are pressed, and those that are ticked.
#pragma once

#include <QIcon>
#include <vector>

#include "platform/core/string_list.h"
#include "platform/ui/control.h"
#include "platform/ui/panel.h"

class QAbstractButton;
class QToolButton;

namespace pelmora {

class TImageList;

/// A windowed control on a QAbstractButton.
class TButtonControl : public TWinControl {
  PELMORA_CLASS(TButtonControl, TWinControl);

 public:
  std::optional<QSize> CaptionSize() const override;
  bool Accelerate() override;

 protected:
  explicit TButtonControl(std::unique_ptr<QWidget> button);

  QAbstractButton* Button() const;
  /// The user has pressed it.
  virtual void Pressed() { Click(); }
  void CaptionChanged() override;
};

class TButton : public TButtonControl {
  PELMORA_CLASS(TButton, TButtonControl);

 public:
  TButton();

  /// Enter presses it, unless another button has the focus.
  NOTIFYING_PROPERTY(bool, Default, UpdateLook, false);
  /// Escape presses it.
  PLAIN_PROPERTY(bool, Cancel, false);
  /// Given to the form before OnClick is raised. In a form file: `ModalResult = mrOk`, or the number.
  PLAIN_PROPERTY(int, ModalResult, 0);
  /// A name in the icon theme; without one, the action's icon shows.
  NOTIFYING_PROPERTY(QString, IconName, UpdateLook);

  void Click() override;

 protected:
  void ActionChanged(const TAction& action, const ActionState& before) override;

 private:
  void UpdateLook();
};

class TBitBtn : public TButton {
  PELMORA_CLASS(TBitBtn, TButton);
};

PELMORA_ENUM(TButtonLayout, blGlyphLeft, blGlyphTop);

/// A button that never takes the focus and can stay down.
class TSpeedButton : public TGraphicControl {
  PELMORA_CLASS(TSpeedButton, TGraphicControl);

 public:
  TSpeedButton();

  /// Of the siblings with the same index above 0, one is down.
  NOTIFYING_PROPERTY(int, GroupIndex, UpdateLook, 0);
  PLAIN_PROPERTY(bool, AllowAllUp, false);
  bool Down() const { return down_; }
  void SetDown(bool down);
  NOTIFYING_PROPERTY(bool, Flat, UpdateLook, false);
  NOTIFYING_PROPERTY(TButtonLayout, Layout, UpdateLook, blGlyphLeft);
  NOTIFYING_PROPERTY(QString, IconName, UpdateLook);
  /// A picture from code, in place of a named icon.
  void SetGlyph(const QIcon& glyph);

  std::optional<QSize> CaptionSize() const override;
  bool Accelerate() override;

 protected:
  QToolButton* Button() const;
  void CaptionChanged() override { UpdateLook(); }
  void ActionChanged(const TAction& action, const ActionState& before) override;

 private:
  void Pressed();
  void UpdateLook();

  QIcon glyph_;
  bool down_ = false;
};

PELMORA_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed);

/// Every change of state, from code too, is a Click.
class TCustomCheckBox : public TButtonControl {
  PELMORA_CLASS(TCustomCheckBox, TButtonControl);

 public:
  TCustomCheckBox();

  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState state);
  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
  /// Whether the user's clicks pass through the grayed state.
  PLAIN_PROPERTY(bool, AllowGrayed, false);
  /// Where the caption stands: taLeftJustify puts it to the left of the box.
  NOTIFYING_PROPERTY(TAlignment, Alignment, ShowState, taRightJustify);

  /// What the user's click does.
  virtual void Toggle();

 protected:
  void Pressed() override;

 private:
  void ShowState();

  TCheckBoxState state_ = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
  PELMORA_CLASS(TCheckBox, TCustomCheckBox);
};

/// Checking one, from code too, unchecks its siblings and is a Click.
class TRadioButton : public TButtonControl {
  PELMORA_CLASS(TRadioButton, TButtonControl);

 public:
  TRadioButton();

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 protected:
  void Pressed() override { SetChecked(true); }
  void DefaultKeyDown(int& key, TShiftState shift) override;

 private:
  bool checked_ = false;
};

/// A group box with a radio button for each item. Every change of ItemIndex is a Click.
class TRadioGroup : public TGroupBox {
  PELMORA_CLASS(TRadioGroup, TGroupBox);

 public:
  TRadioGroup();

  TStringList& Items() { return items_; }
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  NOTIFYING_PROPERTY(int, Columns, Realign, 1);

  bool AcceptsControls() const override { return false; }

 protected:
  void AlignControls() override;

 private:
  void ItemsChanged();
  void ShowChoice();

  TStringList items_;
  std::vector<TRadioButton*> buttons_;
  int item_index_ = -1;
};

}  // namespace pelmora
