/*
 * Steps a whole number up and down with a pair of arrow buttons that repeat while held, or with
 * the arrow keys. A press travels from the arrow's OnStep through the button pair's Step to
 * OnUpClick or OnDownClick, where the edit adds or subtracts its Increment. The edit keeps its
 * number as text alone and parses it at each reading, so what the user types can be out of range
 * until the edit is left.
 */
#include "controls/edits/spin_edit.h"

#include <QToolButton>
#include <limits>

#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kButtonWidth = 17;

}  // namespace

TkvTimerSpeedButton::TkvTimerSpeedButton(TkvArrowDirection arrow) : arrow_(arrow) {
  SetFlat(true);
  SetCursor(crArrow);
  Button()->setAutoRepeat(true);
  Button()->setAutoRepeatDelay(400);
  Button()->setAutoRepeatInterval(100);
  // Auto-repeat emits pressed again and again, at first after 400 ms and then every 100 ms.
  Connect(Button(), &QToolButton::pressed, [this] {
    // Should OnStep throw, the button is let up, which ends the repeating; after a normal return
    // the guard is dismissed.
    ScopeExit stop_repeating([this] { Button()->setDown(false); });
    OnStep(this);
    stop_repeating.Dismiss();
  });
}

void TkvTimerSpeedButton::Paint(QPainter& painter) {
  const auto state = Widget()->isEnabled() ? TkvButtonState::kNormal : TkvButtonState::kDisabled;
  DrawArrow(painter, ClientRect().adjusted(0, -2, 0, 2), arrow_, ButtonSymbolColor(state));
}

PELMORA_PUBLISH(TkvSpinButton) {
  PROPERTY(FocusControl);
  EVENT(OnUpClick);
  EVENT(OnDownClick);
}

void TkvSpinButton::AfterConstruction() {
  Inherited::AfterConstruction();
  const auto make = [this](TkvArrowDirection arrow) {
    auto* button = Create<TkvTimerSpeedButton>(this, arrow);
    button->SetParent(this);
    button->OnStep = [this, arrow](TObject*) {
      TWinControl* target = FocusControl() ? FocusControl() : this;
      if (target->TabStop()) target->SetFocus();
      Step(arrow == adUp);
    };
    return button;
  };
  up_ = make(adUp);
  down_ = make(adDown);
  SetSize(20, 25);
}

void TkvSpinButton::Resize() {
  Inherited::Resize();
  // A resize can arrive before the arrows exist. down_ is made last, so testing it covers both.
  if (!down_) return;
  const int half = Height() / 2;
  up_->SetBounds(0, 0, Width(), half);
  // The lower arrow takes the odd pixel: a height of 25 is split into 12 and 13.
  down_->SetBounds(0, half, Width(), Height() - half);
}

void TkvSpinButton::Step(bool up) {
  // Remembered for the space bar, which repeats the latest direction, whether that came from a key
  // or an arrow.
  last_was_up_ = up;
  up ? OnUpClick(this) : OnDownClick(this);
}

void TkvSpinButton::KeyDown(int& key, TShiftState shift) {
  if (key == Qt::Key_Up || key == Qt::Key_Down) Step(key == Qt::Key_Up);
  if (key == Qt::Key_Space) Step(last_was_up_);
  Inherited::KeyDown(key, shift);
}

PELMORA_PUBLISH(TkvSpinEdit) {
  PROPERTY(MinValue);
  PROPERTY(MaxValue);
  PROPERTY(Increment);
  PROPERTY(EditorEnabled);
  PROPERTY(Value);
}

void TkvSpinEdit::AfterConstruction() {
  Inherited::AfterConstruction();
  button_ = Create<TkvSpinButton>(this);
  button_->SetParent(this);
  button_->SetFocusControl(this);
  button_->OnUpClick = [this](TObject* sender) { UpClick(sender); };
  button_->OnDownClick = [this](TObject* sender) { DownClick(sender); };
  SetTextMargins({0, 0, kButtonWidth, 0});
  SetText("0");
  // Resize skips the button until it exists, so it is placed now.
  Resize();
}

void TkvSpinEdit::Resize() {
  Inherited::Resize();
  if (button_) button_->SetBounds(Width() - kButtonWidth - 1, 1, kButtonWidth, Height() - 2);
}

// A text that is no number reads as MinValue.
int TkvSpinEdit::Value() const { return StrToIntDef(Text(), MinValue()); }

void TkvSpinEdit::SetValue(int value) { SetText(IntToStr(Clamped(value))); }

int TkvSpinEdit::Clamped(qint64 value) const {
  using Limits = std::numeric_limits<int>;
  // Equal bounds mean no bounds, and the value is then held to the range of int alone.
  if (MinValue() == MaxValue()) return int(std::clamp<qint64>(value, Limits::min(), Limits::max()));
  return int(value < MinValue() ? MinValue() : std::min<qint64>(value, MaxValue()));
}

// The sum is made in 64 bits, so it cannot overflow before it is clamped. With bounds 0 and 100, a
// step of 10 from 95 gives 105, which becomes 100.
void TkvSpinEdit::Step(qint64 step) { ReadOnly() ? Beep() : SetValue(Clamped(Value() + step)); }

void TkvSpinEdit::UpClick(TObject*) { Step(Increment()); }

// Widened before the sign changes, since the lowest int has no positive counterpart.
void TkvSpinEdit::DownClick(TObject*) { Step(-qint64(Increment())); }

bool TkvSpinEdit::IsValidChar(QChar key) const {
  // Control characters pass, except Return. Backspace is left to the next line, because it edits
  // the text and so needs EditorEnabled.
  if (key < u' ' && key != u'\b') return key != u'\r';
  return EditorEnabled() && (IsDigit(key) || QStringView(u".+-\b").contains(key));
}

void TkvSpinEdit::KeyDown(int& key, TShiftState shift) {
  if (key == Qt::Key_Up) UpClick(this);
  if (key == Qt::Key_Down) DownClick(this);
  // Delete is stopped here, as Backspace is in IsValidChar.
  if (key == Qt::Key_Delete && !EditorEnabled()) key = 0;
  Inherited::KeyDown(key, shift);
}

void TkvSpinEdit::KeyPress(QChar& key) {
  if (IsValidChar(key)) return Inherited::KeyPress(key);
  key = QChar();
  Beep();
}

void TkvSpinEdit::DoExit() {
  Inherited::DoExit();
  // Brings a typed number into range: with bounds 1 and 10, a typed 50 becomes 10.
  if (Clamped(Value()) != Value()) SetValue(Value());
}

void TkvSpinEdit::CutToClipboard() {
  // Cutting changes the text without passing IsValidChar, so EditorEnabled is checked again.
  if (EditorEnabled() && !ReadOnly()) Inherited::CutToClipboard();
}

void TkvSpinEdit::PasteFromClipboard() {
  if (EditorEnabled() && !ReadOnly()) Inherited::PasteFromClipboard();
}

}  // namespace pelmora
