/*
 * Tells and asks the user, with questions going through the current modal presenter; HeldMessages
 * can take that place for a while and delay requests with a lone OK button. A question travels as
 * a request whose callback builds and runs TMsg2, so a presenter may answer it without the box.
 * TMsg2 lays itself out when it is shown, from the caption, style and default result set before.
 */
#include "frame/windows/messages.h"

#include <QFontMetrics>
#include <QThread>

#include "controls/popups/message_dialog.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kMargin = 18;
constexpr int kButtonGap = 8;
constexpr int kWidestQuestion = 520;

int ShowQuestionBox(const QString& text, const QString& caption, QuestionButtons buttons, TMsgDlgBtn default_button) {
  try {
    const Owned<TMsg2> box(Create<TMsg2>(Application().MainForm()));
    box->SetCaption(caption);
    box->Label1->SetCaption(text);
    box->SetButtonStyle(buttons);
    box->SetDefaultResult(ModalResultOf(default_button));
    return box->ShowModal();
  } catch (const Exception&) {
    // An error while the box is made or shown counts as a cancel, even when the box offers no
    // Cancel button.
    return mrCancel;
  }
}

}  // namespace

void ShowInfoMessage(const QString& text) { MessageDlg2(text, mtInformation, {mbOK}); }

HeldMessages::~HeldMessages() {
  // The former presenter goes back first, so that boxes shown from here on no longer pass through
  // this dying object.
  SetModalPresenter(&shown_by_);
  if (std::uncaught_exceptions() > 0) return;
  try {
    Show();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor cannot pass it on, and the message was only news
  }
}

void HeldMessages::Show() {
  // Holding ends and the list is emptied before the first box appears, so a message raised
  // meanwhile goes straight through and none is shown twice.
  holds_ = false;
  for (const MessageRequest& request : std::exchange(held_, {})) shown_by_.RunMessage(request);
}

int HeldMessages::RunMessage(const MessageRequest& request) {
  if (!holds_ || request.buttons != TMsgDlgButtons{mbOK}) return shown_by_.RunMessage(request);
  held_.push_back(request);
  return mrOk;
}

int AskYesNoCancel(const QString& text, const QString& caption, QuestionButtons buttons, TMsgDlgBtn default_button) {
  const bool can_cancel = buttons == QuestionButtons::kYesNoCancel;
  // The callback captures the arguments by reference, so it must run before this returns.
  // HeldMessages keeps to that, as it never holds a question.
  return Modals().RunMessage(
      {.text = text,
       .type = mtConfirmation,
       .buttons = can_cancel ? TMsgDlgButtons{mbYes, mbNo, mbCancel} : TMsgDlgButtons{mbYes, mbNo},
       .caption = caption,
       .show = [&] { return ShowQuestionBox(text, caption, buttons, default_button); },
       .default_button = default_button});
}

void ShakeControl(TControl& control) {
  // The steps add up to zero, -7 + 14 - 7 across and -5 + 10 - 5 down, so the widget ends where it
  // began.
  const struct {
    QPoint step;
    int pause_ms;
  } moves[] = {{{-7, -5}, 30}, {{14, 10}, 20}, {{-7, -5}, 0}};
  // The widget alone moves, so that neither Align nor Anchors take the shake for a new place.
  QWidget& widget = *control.Widget();
  for (const auto& move : moves) {
    widget.move(widget.pos() + move.step);
    widget.window()->repaint();
    QThread::msleep(move.pause_ms);
  }
}

PELMORA_PUBLISH(TMsg2) {
  DEFINITION("question_box");
  PROPERTY(DefaultResult);
  HANDLER(FormShow);
}

void TMsg2::KeyDown(int& key, TShiftState shift) {
  Inherited::KeyDown(key, shift);
  if (!shift.IsEmpty() || key < Qt::Key_A || key > Qt::Key_Z) return;
  // There is nothing to type here, so the letters work without Alt, as in the message box.
  for (TBitBtn* button : {BitBtn1.get(), BitBtn2.get(), BitBtn3.get()}) {
    if (!button->Visible() || QKeySequence::mnemonic(button->Caption()) != ShortCutOf(key, {ssAlt})) continue;
    key = 0;
    return button->Click();
  }
}

void TMsg2::FormShow() {
  const QRect text =
      Label1->Widget()->fontMetrics().boundingRect(0, 0, kWidestQuestion, 0, Qt::TextWordWrap, Label1->Caption());
  Label1->SetSize(text.width() + 2, std::max(text.height(), Label1->Height()));

  const int buttons_top = Label1->Top() + Label1->Height() + kMargin;
  // Starting one gap to the left puts the first visible button exactly at the label's left edge.
  // Hidden buttons take no space.
  int right = Label1->Left() - kButtonGap;
  // With the usual mrCancel 2, mrYes 6 and mrNo 7, style 3 shares a bit with all three, while
  // style 4 shares none with 2 and so hides Cancel.
  for (TBitBtn* button : {BitBtn1.get(), BitBtn2.get(), BitBtn3.get()}) {
    // A button shows when the style shares a bit with its modal result.
    button->SetVisible(int(ButtonStyle()) & button->ModalResult());
    if (!button->Visible()) continue;
    button->SetDefault(button->ModalResult() == DefaultResult());
    if (button->Default()) SetActiveControl(button);
    button->SetBounds(right + kButtonGap, buttons_top, button->Width(), button->Height());
    right = button->Left() + button->Width();
  }
  SetSize(std::max(right, Label1->Left() + Label1->Width()) + kMargin, buttons_top + BitBtn1->Height() + kMargin);
}

}  // namespace pelmora
