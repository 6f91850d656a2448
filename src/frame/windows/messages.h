// Telling and asking the user.
#pragma once

#include "platform/ui/form.h"

namespace pelmora {

class TBitBtn;
class TImage;
class TLabel;

void ShowInfoMessage(const QString& text);

/// The numbers are bit masks that the question box tests.
enum class QuestionButtons { kYesNoCancel = 3, kYesNo = 4 };

/// mrYes, mrNo, or mrCancel, also when the box is closed. Tests answer it like any message.
int AskYesNoCancel(const QString& text, const QString& caption = "提示",
                   QuestionButtons buttons = QuestionButtons::kYesNoCancel);

/// Signals a wrong entry.
void ShakeControl(TControl& control);

/// The question box.
class TMsg2 : public TForm {
  PELMORA_CLASS(TMsg2, TForm);

 public:
  PLAIN_PROPERTY(QuestionButtons, ButtonStyle, QuestionButtons::kYesNoCancel);

  COMPONENT(TLabel, Label1);
  COMPONENT(TImage, Image1);
  COMPONENT(TBitBtn, BitBtn1);
  COMPONENT(TBitBtn, BitBtn2);
  COMPONENT(TBitBtn, BitBtn3);

 private:
  void FormShow();
};

}  // namespace pelmora
