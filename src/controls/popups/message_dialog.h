// The module's message box, with Chinese captions.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/modal.h"

namespace pelmora {

class TLabel;

/// Answers the modal result of the button pressed, or mrNone when the window was closed.
int MessageDlg2(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int help_context = 0);
/// The same at a place on the screen; a negative coordinate stays centred.
int MessageDlgPosHelp2(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int help_context, int x, int y,
                       const QString& help_file = {});
/// Asks a question whose yes throws work away, with 否 as the default button, so that Enter keeps the work.
bool ConfirmLoss(const QString& question);

/// The window itself. Ctrl+C copies all that it shows.
class TMessageForm : public TForm {
 public:
  TMessageForm(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
               std::optional<TMsgDlgBtn> default_button = {})
      : text_(text), type_(type), buttons_(buttons), default_button_(default_button) {}

  /// The result of the button that was pressed.
  int Answer() const { return answer_; }
  void KeyDown(int& key, TShiftState shift) override;

  TLabel* Message = nullptr;

 protected:
  void Construct() override;
  void Paint(QPainter& painter) override;

 private:
  void AddButtons(QRect place, int step);
  QString ClipboardText() const;

  QString text_;
  TMsgDlgType type_;
  TMsgDlgButtons buttons_;
  std::optional<TMsgDlgBtn> default_button_;
  QRect icon_place_;
  int answer_ = mrNone;
};

}  // namespace pelmora
