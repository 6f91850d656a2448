// The root of the library's edits: an edit that can hold its text to a mask (see edit_mask.h).
#pragma once

#include "platform/core/edit_mask.h"
#include "platform/ui/edit.h"

namespace pelmora {

/// With a mask, the text is red while a required position is empty, and an edit that is left in that
/// state returns to what it held when it was entered.
class TkvCustomMaskEdit : public TCustomEdit {
  PELMORA_CLASS(TkvCustomMaskEdit, TCustomEdit);

 public:
  explicit TkvCustomMaskEdit(LineMode mode = LineMode::kOne) : TCustomEdit(mode) {}

  /// With a mask: without the blanks, and empty while a required position is.
  QString Text() const override;
  void SetText(const QString& text) override;
  QString GetText() const { return Text(); }
  /// What the user sees.
  QString EditText() const { return WindowText(); }

  const QString& EditMask() const { return mask_; }
  void SetEditMask(const QString& mask);
  bool IsMasked() const { return !mask_.isEmpty(); }

  virtual bool EditCanModify() { return !ReadOnly(); }
  /// Takes back what the user has changed since entering.
  virtual void Reset();
  /// False with the first required `position` that is empty.
  virtual bool Validate(const QString& edit_text, int& position) const;
  bool IsValid() const;
  /// Beeps and raises.
  virtual void ValidateError();
  /// Resets a changed text that is not valid, and keeps the focus.
  virtual void ValidateEdit();

  void KeyDown(int& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  bool WantsKey(int key, TShiftState shift) const override;
  void DoEnter() override;
  void DoExit() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;

 private:
  bool MoveCaret(int key);
  void TypeMasked(const QString& text);
  void EraseMasked(bool backwards);
  void ShowEdited(const QString& edit_text, int caret);
  void ShowValidity();

  QString mask_;
  MaskRules rules_;
  QString old_value_;
};

class TkvMaskEdit : public TkvCustomMaskEdit {
  PELMORA_CLASS(TkvMaskEdit, TkvCustomMaskEdit);
};

/// Many lines, and no binding.
class TkvCustomMemo : public TkvCustomMaskEdit {
  PELMORA_CLASS(TkvCustomMemo, TkvCustomMaskEdit);

 public:
  TkvCustomMemo();

  TStringList& Lines() { return LineList(); }
  QPoint GetCaretPos() const { return CaretPos(); }
};

class TkvMemo : public TkvCustomMemo {
  PELMORA_CLASS(TkvMemo, TkvCustomMemo);
};

}  // namespace pelmora
