// Telling and asking the user.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/modal.h"

namespace pelmora {

class TBitBtn;
class TImage;
class TLabel;

void ShowInfoMessage(const QString& text);

/// The numbers are bit masks that the question box tests.
enum class QuestionButtons { kYesNoCancel = 3, kYesNo = 4 };

/// mrYes, mrNo, or mrCancel, also when the box is closed. Tests answer it like any message.
/// A question whose yes throws work away gives mbNo as `default_button`, so that Enter keeps the work.
int AskYesNoCancel(const QString& text, const QString& caption = "提示",
                   QuestionButtons buttons = QuestionButtons::kYesNoCancel, TMsgDlgBtn default_button = mbYes);

/// While it lives, plain messages, such as those of a refused save, wait until Show: other desks wait for a writer's
/// turn, and should not wait for a message box. Questions are asked at once.
class HeldMessages final : public ModalPresenter {
 public:
  HeldMessages() : shown_by_(Modals()) { SetModalPresenter(this); }
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;
  /// Shows what is still held, unless an error is on its way to the user.
  ~HeldMessages() override;

  /// Shows what was held, and from now on lets every message through.
  void Show();

  void RunForm(TForm& form) override { shown_by_.RunForm(form); }
  int RunMessage(const MessageRequest& request) override;
  std::optional<QString> RunInput(const InputRequest& request) override { return shown_by_.RunInput(request); }
  FileAnswer RunFileDialog(const FileRequest& request) override { return shown_by_.RunFileDialog(request); }
  std::optional<QColor> RunColorDialog(const QColor& color) override { return shown_by_.RunColorDialog(color); }
  std::optional<QFont> RunFontDialog(const QFont& font) override { return shown_by_.RunFontDialog(font); }
  bool RunOther(const QString& name, const std::function<bool()>& show) override {
    return shown_by_.RunOther(name, show);
  }

 private:
  ModalPresenter& shown_by_;
  std::vector<MessageRequest> held_;
  bool holds_ = true;
};

/// Signals a wrong entry.
void ShakeControl(TControl& control);

/// The question box.
class TMsg2 : public TForm {
  PELMORA_CLASS(TMsg2, TForm);

 public:
  PLAIN_PROPERTY(QuestionButtons, ButtonStyle, QuestionButtons::kYesNoCancel);
  /// The modal result of the button that Enter presses.
  PLAIN_PROPERTY(int, DefaultResult, mrYes);

  COMPONENT(TLabel, Label1);
  COMPONENT(TImage, Image1);
  COMPONENT(TBitBtn, BitBtn1);
  COMPONENT(TBitBtn, BitBtn2);
  COMPONENT(TBitBtn, BitBtn3);

 protected:
  void KeyDown(int& key, TShiftState shift) override;

 private:
  void FormShow();
};

}  // namespace pelmora
