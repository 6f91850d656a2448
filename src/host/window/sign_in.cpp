#include "host/window/sign_in.h"

#include "host/database/users.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/publish.h"

namespace pelmora {

std::optional<QString> AskWhoSignsIn(Connection& database, const QString& wanted_user) {
  const TStringList users = ListUsers(database);
  const int chosen = wanted_user.isEmpty() ? 0 : users.IndexOf(wanted_user);
  if (chosen < 0 || users.IsEmpty()) throw Exception("没有这个用户: " + wanted_user);
  const bool is_settled = !wanted_user.isEmpty() || users.Count() == 1;
  if (is_settled && CheckPassword(database, users[chosen], {})) return users[chosen];

  const Owned<TSignInDialog> dialog = CreateOwned<TSignInDialog>(database);
  dialog->cbxUser->Items() = users;
  dialog->cbxUser->SetItemIndex(chosen);
  // A user stands in the box already, most often the one who signs in.
  dialog->SetActiveControl(dialog->edtPassword);
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  return dialog->cbxUser->Text();
}

PELMORA_PUBLISH(TSignInDialog) {
  DEFINITION("sign_in");
  HANDLER(btnOkClick);
}

void TSignInDialog::btnOkClick() {
  if (CheckPassword(database_, cbxUser->Text(), edtPassword->Text())) return SetModalResult(mrOk);
  lblRefusal->SetCaption("密码不正确,请重新输入.");
  edtPassword->SetText({});
  edtPassword->SetFocus();
}

}  // namespace pelmora
