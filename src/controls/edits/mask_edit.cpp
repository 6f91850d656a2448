/*
 * Holds typed, deleted and pasted text to a mask, and leaves the work to the inherited edit while
 * there is no mask. Masked input changes a copy of the window text through rules_, and ShowEdited
 * then puts the copy back with the caret and the modified flag. old_value_ is the text that Reset
 * restores; both SetText and DoEnter renew it. Leaving the edit runs ValidateEdit, which takes
 * back a changed text that still has gaps.
 */
#include "controls/edits/mask_edit.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/ui/application.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr QChar kEscape = QChar(27);

bool IsClipboardCharacter(QChar key) { return key == QChar(3) || key == QChar(22) || key == QChar(24); }

}  // namespace

PELMORA_PUBLISH(TkvCustomMaskEdit) { PROPERTY(EditMask); }
PELMORA_PUBLISH(TkvMaskEdit) {}

QString TkvCustomMaskEdit::Text() const { return IsMasked() ? rules_.Value(EditText()) : EditText(); }

void TkvCustomMaskEdit::SetText(const QString& text) {
  old_value_ = IsMasked() ? rules_.Format(text, rules_.Blank()) : text;
  SetWindowText(old_value_);
}

void TkvCustomMaskEdit::SetEditMask(const QString& mask) {
  if (mask == mask_) return;
  // The value has to be read by the old rules, before mask_ and rules_ are replaced.
  const QString value = IsMasked() ? rules_.WithoutLiterals(EditText()).trimmed() : EditText();
  mask_ = mask;
  rules_ = MaskRules(mask);
  // IsMasked answers for the new mask here. The qualified call bypasses overrides of SetText in
  // derived classes.
  TkvCustomMaskEdit::SetText(IsDesigning() && !IsLoading() && IsMasked() ? QString() : value);
}

bool TkvCustomMaskEdit::Validate(const QString& edit_text, int& position) const {
  const std::optional<int> gap = rules_.FirstGap(edit_text);
  if (gap) position = *gap;
  return !gap;
}

bool TkvCustomMaskEdit::IsValid() const {
  int position = 0;
  return Validate(EditText(), position);
}

void TkvCustomMaskEdit::Reset() {
  if (!Modified()) return;
  SetWindowText(old_value_);
  SetModified(false);
  SetSelStart(rules_.NextEditable(0));
}

void TkvCustomMaskEdit::ValidateError() {
  Beep();
  throw Exception(QString("输入的内容不符合格式 %1").arg(mask_));
}

void TkvCustomMaskEdit::ValidateEdit() {
  if (!IsMasked() || !Modified() || IsValid()) return;
  // Reset also clears the modified flag, so the next attempt to leave passes even if the restored
  // text has a gap.
  Reset();
  if (!IsDesigning()) SetFocus();
}

void TkvCustomMaskEdit::ShowEdited(const QString& edit_text, int caret) {
  SetWindowText(edit_text);
  SetModified(true);
  SetSelStart(caret);
}

void TkvCustomMaskEdit::ShowValidity() { Font().SetColor(IsValid() ? clBlack : clRed); }

// Characters that the rules refuse are skipped and the rest still go in: if the "a" of "1a2" is
// refused, the caret stays behind the 1 and the 2 is tried there. If nothing fits, the copy is
// dropped, so the selected text survives.
void TkvCustomMaskEdit::TypeMasked(const QString& text) {
  if (!EditCanModify()) return;
  QString edited = EditText();
  int caret = SelStart();
  rules_.Erase(edited, caret, caret + SelLength());
  bool fitted = false;
  for (const QChar character : text) {
    const std::optional<int> next = rules_.Type(edited, caret, character);
    fitted = fitted || next;
    caret = next.value_or(caret);
  }
  fitted ? ShowEdited(edited, caret) : Beep();
}

void TkvCustomMaskEdit::EraseMasked(bool backwards) {
  if (!EditCanModify()) return;
  int start = SelStart();
  int stop = start + SelLength();
  // Without a selection, Backspace erases from the previous editable position up to the caret, and
  // Delete erases one position. With the caret at 3, Backspace erases 1 to 3 if the previous
  // editable position is 1; Delete erases 4 to 5 if the next one is 4.
  if (start == stop) {
    start = backwards ? rules_.PreviousEditable(start) : rules_.NextEditable(start);
    if (!backwards) stop = start + 1;
  }
  QString edited = EditText();
  rules_.Erase(edited, start, stop);
  ShowEdited(edited, rules_.NextEditable(start));
  ShowValidity();
}

void TkvCustomMaskEdit::KeyDown(int& key, TShiftState shift) {
  // Handlers that run in the inherited call may destroy the edit.
  const Weak<TkvCustomMaskEdit> alive = this;
  Inherited::KeyDown(key, shift);
  if (!alive || !IsMasked()) return;
  if (key == Qt::Key_Backspace || (key == Qt::Key_Delete && !shift.Has(ssShift))) {
    // MoveCaret comes last in the condition below, because it moves the caret as it answers; with
    // Shift or Alt it must not run.
    EraseMasked(key == Qt::Key_Backspace);
  } else if (shift.HasAny({ssShift, ssAlt}) || !MoveCaret(key)) {
    return;
  }
  key = 0;
}

/// The caret stops at editable positions only. False for a key that is no movement.
bool TkvCustomMaskEdit::MoveCaret(int key) {
  switch (key) {
    case Qt::Key_Left: SetSelStart(rules_.PreviousEditable(SelStart())); return true;
    // A selection is jumped over: start 2 and length 3 search from 5, no selection from 3.
    case Qt::Key_Right: SetSelStart(rules_.NextEditable(SelStart() + std::max(SelLength(), 1))); return true;
    case Qt::Key_Home: SetSelStart(rules_.NextEditable(0)); return true;
    case Qt::Key_End: SetSelStart(rules_.Length()); return true;
    // Up and Down count as handled although the caret stays, so KeyDown swallows them.
    default: return key == Qt::Key_Up || key == Qt::Key_Down;
  }
}

void TkvCustomMaskEdit::KeyPress(QChar& key) {
  const Weak<TkvCustomMaskEdit> alive = this;
  Inherited::KeyPress(key);
  if (!alive || !IsMasked() || key.isNull() || IsClipboardCharacter(key)) return;
  // The key is emptied so that the edit does not insert the character a second time, past the
  // mask.
  const QChar typed = std::exchange(key, QChar());
  if (typed == kEscape) {
    Reset();
  } else if (typed == u'\r') {
    ValidateEdit();
  } else {
    TypeMasked(typed);
  }
  ShowValidity();
}

bool TkvCustomMaskEdit::WantsKey(int key, TShiftState shift) const {
  return (key == Qt::Key_Escape && IsMasked() && Modified()) || Inherited::WantsKey(key, shift);
}

void TkvCustomMaskEdit::DoEnter() {
  old_value_ = EditText();
  Inherited::DoEnter();
}

void TkvCustomMaskEdit::DoExit() {
  // Comes first, so that the inherited exit handling meets the restored text.
  ValidateEdit();
  Inherited::DoExit();
}

void TkvCustomMaskEdit::CutToClipboard() {
  if (!IsMasked()) return Inherited::CutToClipboard();
  CopyToClipboard();
  EraseMasked(false);
}

void TkvCustomMaskEdit::PasteFromClipboard() {
  if (!IsMasked()) return Inherited::PasteFromClipboard();
  TypeMasked(QGuiApplication::clipboard()->text());
  // TypeMasked, unlike EraseMasked, leaves the colour to its callers.
  ShowValidity();
}

PELMORA_PUBLISH(TkvCustomMemo) {
  PART(Lines).NotStored();
  PROPERTY(ScrollBars);
  PROPERTY(WordWrap);
  PROPERTY(WantReturns);
  PROPERTY(WantTabs);
}

PELMORA_PUBLISH(TkvMemo) {}

TkvCustomMemo::TkvCustomMemo() : TkvCustomMaskEdit(LineMode::kMany) { SetSize(185, 89); }

}  // namespace pelmora
