// Finds out who is at the desk.
#pragma once

#include <optional>

#include "platform/db/connection.h"
#include "platform/ui/form.h"

namespace pelmora {

class TComboBox;
class TEdit;
class TLabel;

/// `wanted_user` may be empty. No dialog shows when that user, or the only one, has no password. Nothing
/// when the dialog is cancelled; an unknown `wanted_user` raises.
std::optional<QString> AskWhoSignsIn(Connection& database, const QString& wanted_user);

class TSignInDialog : public TForm {
  PELMORA_CLASS(TSignInDialog, TForm);

 public:
  explicit TSignInDialog(Connection& database) : database_(database) {}

  COMPONENT(TComboBox, cbxUser);
  COMPONENT(TEdit, edtPassword);

 private:
  void btnOkClick();

  COMPONENT(TLabel, lblRefusal);
  Connection& database_;
};

}  // namespace pelmora
