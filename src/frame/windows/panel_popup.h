// Shows a panel of a form in a window of its own.
#pragma once

#include "platform/ui/form.h"

namespace pelmora {

enum class PopupMode {
  kModal = 0,      ///< waits, and then puts the panel back
  kStayOnTop = 1,  ///< returns at once; the panel goes back when the window is closed
};

/// Answers the modal result. A button on the panel gives it, or code does through `panel.ParentForm()`.
int ShowPanelInPopup(TControl& panel, TWinControl* home_parent, const QString& caption, TWinControl* focus = nullptr,
                     PopupMode mode = PopupMode::kModal);

/// The window. It takes its size from its one control, which then follows it.
class TfrmPopForm : public TForm {
  PELMORA_CLASS(TfrmPopForm, TForm);

 public:
  /// Takes the panel until this form is freed.
  void Borrow(TControl& panel, TWinControl* home_parent);

 protected:
  void Destruct() override;

 private:
  void FormShow();
  void Action1Execute() { Close(); }

  Weak<TControl> panel_;
  Weak<TWinControl> home_parent_;
  QRect home_bounds_;
  TAlign home_align_ = alNone;
  bool home_visible_ = false;
};

}  // namespace pelmora
