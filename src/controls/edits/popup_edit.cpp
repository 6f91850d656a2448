/*
 * Opens and closes a popup window from a button at the right end of an edit, from the keyboard and
 * from the KVDropUp message. These ways meet in DoDropDown and DoDropUp, which check the state
 * before DropDown and DropUp run the hooks of the derived class. The memo at the end uses the
 * hooks to copy the edit's text into the popup before it opens and to write it back once it has
 * closed.
 */
#include "controls/edits/popup_edit.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/popups/painting.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kButtonWidth = 18;

}  // namespace

PELMORA_PUBLISH(TkvCustomPopupEdit) {
  PROPERTY(Style);
  PROPERTY(ShortCutKey);
  PROPERTY(PopupListWidth);
  PROPERTY(PopupListHeight);
  EVENT(OnLoadData);
  EVENT(OnNCClick);
  EVENT(OnNCRClick);
  EVENT(OnDropUp);
  EVENT(OnDropDown);
}

PELMORA_PUBLISH(TkvCDBInplaceGridComboBox) {}

TkvCustomPopupEdit::TkvCustomPopupEdit()
    : popup_(CreateOwned<TkvCustomPopupWindow>(this)), button_(new QWidget(Widget())) {
  // The button is a bare child widget that takes the mouse; its looks are drawn by Paint at its
  // geometry.
  button_->setCursor(Qt::ArrowCursor);
  SetSize(145, Height());
  PlaceButton();
}

void TkvCustomPopupEdit::BeforeDestruction() {
  // Closes the window directly rather than through DropUp, so that neither HidePopupForm nor
  // OnDropUp runs during destruction.
  popup_->CloseUp();
  Inherited::BeforeDestruction();
}

void TkvCustomPopupEdit::PlaceButton() {
  // The simple style gets a button of no width and no text margin. Otherwise the margin keeps the
  // text clear of the button: a width of 145 with a border puts it at 145 - 2 - 18 = 125.
  const int width = Style() == cskvSimple ? 0 : kButtonWidth;
  const int inset = BorderStyle() == bsNone ? 0 : 2;
  button_->setGeometry(Width() - inset - width, inset, width, Height() - 2 * inset);
  SetTextMargins({0, 0, width, 0});
  Invalidate();
}

void TkvCustomPopupEdit::Resize() {
  Inherited::Resize();
  PlaceButton();
}

void TkvCustomPopupEdit::Paint(QPainter& painter) {
  if (Style() != cskvSimple) DrawDownButton(painter);
}

void TkvCustomPopupEdit::DrawDownButton(QPainter& painter) const {
  const QRect place = button_->geometry();
  const bool enabled = Widget()->isEnabled();
  if (button_held_ || DroppedDown() || (enabled && button_->underMouse())) {
    painter.fillRect(place, ToQColor(clSoftHighlight));
  } else if (Style() == cskvButton) {
    painter.fillRect(place, ToQColor(clBtnFace));
  }
  const QColor color = ButtonSymbolColor(enabled ? TkvButtonState::kNormal : TkvButtonState::kDisabled);
  if (Style() != cskvButton) return DrawArrow(painter, place.adjusted(1, 0, -1, 0), adDown, color);
  painter.setPen(color);
  painter.drawText(place, Qt::AlignCenter, "...");
}

bool TkvCustomPopupEdit::WidgetEvent(QWidget& receiver, QEvent& event) {
  if (&receiver == button_ && Widget()->isEnabled() && !IsDesigning() && ButtonEvent(event)) return true;
  return Inherited::WidgetEvent(receiver, event);
}

bool TkvCustomPopupEdit::ButtonEvent(QEvent& event) {
  // The cast holds for mouse events alone, so this may be called only in the press and release
  // cases.
  const auto button = [&] { return static_cast<QMouseEvent&>(event).button(); };
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (button() == Qt::LeftButton) ButtonPressed();
      return true;
    case QEvent::MouseButtonRelease:
      Invalidate();
      if (button() == Qt::RightButton) {
        OnNCRClick(this);
      } else if (std::exchange(button_held_, false)) {
        OnNCClick(this);
      }
      return true;
    case QEvent::Enter:
    // A repaint for the hover colour; the event still goes on to the inherited handling.
    case QEvent::Leave: Invalidate(); return false;
    default: return event.type() == QEvent::MouseMove || event.type() == QEvent::ContextMenu;
  }
}

void TkvCustomPopupEdit::ButtonPressed() {
  const Weak<TkvCustomPopupEdit> alive = this;
  // Moving the focus can run exit handlers elsewhere that destroy this edit, hence the check that
  // follows.
  SetFocus();
  if (!alive) return;
  Invalidate();
  if (Style() == cskvButton) {
    button_held_ = true;
  } else {
    SetDroppedDown(!DroppedDown());
  }
}

void TkvCustomPopupEdit::DoDropDown() {
  // While the hooks run before the popup is visible, DroppedDown is still false; dropping_down_
  // stops a second opening from within them.
  if (DroppedDown() || dropping_down_ || !CanDropDown()) return;
  const ScopedValue dropping(dropping_down_, true);
  DropDown();
}

void TkvCustomPopupEdit::DoDropUp() {
  if (DroppedDown()) DropUp();
}

void TkvCustomPopupEdit::DropDown() {
  popup_->Widget()->setFont(Widget()->font());
  // The contents are filled in before the size is worked out, so that the size can depend on them.
  BeforeDropDown();
  InitPopupFormData();
  CalcPopupFormSize();
  popup_->Popup();
  Invalidate();
  OnDropDown(this);
  AfterDropDown();
}

void TkvCustomPopupEdit::DropUp() {
  // With the window closed first, a DoDropUp from the hook or the handler does nothing.
  // HidePopupForm precedes OnDropUp, so the handler already sees the text that the hook wrote
  // back.
  popup_->CloseUp();
  Invalidate();
  HidePopupForm();
  OnDropUp(this);
  SelectAll();
}

void TkvCustomPopupEdit::WndProc(TMessage& message) {
  if (message.Msg != KVDropUp) return Inherited::WndProc(message);
  // A press on the button closes the popup by itself; closing it here would have it reopened.
  const bool on_button = message.WParam.Number() == 1 && Style() != cskvButton &&
                         button_->geometry().contains(ScreenToClient(message.LParam.Point()));
  // In the style cskvButton a press on the button merely starts a click, so the popup has to be
  // closed here.
  if (!on_button) DoDropUp();
}

bool TkvCustomPopupEdit::WantsKey(int key, TShiftState shift) const {
  if (DroppedDown() && (key == Qt::Key_Return || key == Qt::Key_Escape)) return true;
  return ShortCutOf(key, shift) == ShortCutKey() || Inherited::WantsKey(key, shift);
}

void TkvCustomPopupEdit::KeyDown(int& key, TShiftState shift) {
  const Weak<TkvCustomPopupEdit> alive = this;
  if (!DroppedDown() && (key == Qt::Key_Down || key == Qt::Key_PageDown)) {
    DoDropDown();
  } else if (DroppedDown() && (key == Qt::Key_Return || key == Qt::Key_Escape)) {
    // Escape is used up by closing the popup, while Return goes on to the inherited handling after
    // it.
    if (key == Qt::Key_Escape) key = 0;
    DoDropUp();
  } else if (key != 0 && ShortCutOf(key, shift) == ShortCutKey()) {
    LoadData();
  }
  if (alive && key != 0) Inherited::KeyDown(key, shift);
}

void TkvCustomPopupEdit::DoExit() {
  // Closing first brings a memo's text back into the edit before the inherited exit handling looks
  // at it.
  DoDropUp();
  Inherited::DoExit();
}

void TkvCustomPopupEdit::EnabledChanged() {
  if (!Enabled()) DoDropUp();
  Inherited::EnabledChanged();
}

PELMORA_PUBLISH(TkvCustomPopupMemo) {}
PELMORA_PUBLISH(TkvPopupMemo) {}

void TkvCustomPopupMemo::AfterConstruction() {
  Inherited::AfterConstruction();
  memo_ = Create<TMemo>(this);
  memo_->SetScrollBars(ssBoth);
  memo_->SetParent(&PopupWindow());
  memo_->OnKeyDown = [this](TObject*, int& key, TShiftState shift) { MemoKeyDown(key, shift); };
  PopupWindow().SetCaptureFocus(true);
  PopupWindow().SetActiveControl(memo_);
  PopupWindow().SetColor(clWhite);
}

void TkvCustomPopupMemo::MemoKeyDown(int& key, TShiftState shift) {
  // Plain Enter is left to the memo as a line break. The two closing keys are emptied, so that the
  // memo does not act on them as well.
  if (key != Qt::Key_Escape && (key != Qt::Key_Return || !shift.Has(ssCtrl))) return;
  key = 0;
  DoDropUp();
}

void TkvCustomPopupMemo::InitPopupFormData() {
  memo_->SetReadOnly(ReadOnly());
  memo_->SetMaxLength(MaxLength());
  memo_->SetText(Text());
}

void TkvCustomPopupMemo::CalcPopupFormSize() {
  // Sizes of 10 or less count as not given: an edit 145 wide then gets a popup of 165 by 60.
  memo_->SetBounds(0, 0, PopupListWidth() > 10 ? PopupListWidth() : Width() + 20,
                   PopupListHeight() > 10 ? PopupListHeight() : 60);
  PopupWindow().SetSize(memo_->Width(), memo_->Height());
}

void TkvCustomPopupMemo::HidePopupForm() {
  // Text still being composed in an input method must be delivered before the memo is read.
  memo_->CommitPendingInput();
  if (!ReadOnly()) SetText(memo_->Text());
}

}  // namespace pelmora
