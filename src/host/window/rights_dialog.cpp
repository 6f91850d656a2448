#include "host/window/rights_dialog.h"

#include <QSet>
#include <map>

#include "host/database/users.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/list_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TRightsDialog) {
  DEFINITION("rights_dialog");
  HANDLER(lstUsersClick);
  HANDLER(btnSaveClick);
  HANDLER(chkOtherClick);
}

TRightsDialog::TRightsDialog(Host& host, TPageControl& rights_pages)
    : host_(host),
      pages_(rights_pages),
      pages_home_(rights_pages.Parent()),
      edited_user_setting_(host.Settings(), "XQUSER", {}) {}

void TRightsDialog::Construct() {
  Inherited::Construct();
  pages_.SetParent(palPages);
  pages_.SetAlign(alClient);
  pages_.Show();

  QStringList users = ListUsers(host_.Database());
  users.removeAll(kAdministrator);  // who always holds every right
  lstUsers->Items() = users;
  for (TControl* control : std::initializer_list<TControl*>{palPages, grpOther, btnSave})
    control->SetEnabled(!users.isEmpty());
  if (users.isEmpty()) return lblHint->SetCaption("还没有其他用户.请先用命令 pelmora user 姓名 添加.");
  lstUsers->SetItemIndex(0);
  ShowRightsOf(users.first());
}

void TRightsDialog::Destruct() {
  pages_.Hide();
  pages_.SetParent(pages_home_);
  Inherited::Destruct();
}

std::vector<TCheckBox*> TRightsDialog::Boxes() const {
  std::vector<TCheckBox*> boxes;
  for (TWinControl* control : TabOrderList()) {
    if (auto* box = dynamic_cast<TCheckBox*>(control)) boxes.push_back(box);
  }
  return boxes;
}

void TRightsDialog::ShowRightsOf(const QString& user) {
  user_ = user;
  host_.Settings().SetValue("XQUSER", user);
  const RightsString rights(ReadRights(host_.Database(), user));
  const auto tag_for = [&](const TCheckBox* box) {
    const int tag = RightsBoxTag::From(box->Tag()).rights_tag;
    return RightsBoxTag{tag, rights.Unit(tag)};
  };
  for (TCheckBox* box : Boxes()) {
    const quint16 unit = tag_for(box).unit;
    box->SetState(unit == 0 ? cbUnchecked : unit == RightsString::kEverySubRight ? cbChecked : cbGrayed);
  }
  // Only now, because a change of state rewrites the tags of a box and its twins.
  for (TCheckBox* box : Boxes()) box->SetTag(tag_for(box).Packed());
  stored_ = rights;
  stored_ = TickedRights();
}

RightsString TRightsDialog::TickedRights() const {
  RightsString rights = stored_;  // what no box decides stays as it is
  QSet<int> boxed_tags;
  for (const TCheckBox* box : Boxes()) {
    const RightsBoxTag tag = RightsBoxTag::From(box->Tag());
    rights.SetUnit(tag.rights_tag, tag.unit);
    boxed_tags += tag.rights_tag;
  }
  // A form whose tag no box grants goes with the action that opens it.
  std::map<int, quint16> unit_of_form;
  for (const int action_tag : std::as_const(boxed_tags)) {
    for (const int form_tag : host_.Settings().Slots().form_tags_of(action_tag)) {
      if (!boxed_tags.contains(form_tag)) unit_of_form[form_tag] |= rights.Unit(action_tag);
    }
  }
  for (const auto& [form_tag, unit] : unit_of_form) rights.SetUnit(form_tag, unit);
  return rights;
}

bool TRightsDialog::SettleChanges() {
  if (user_.isEmpty() || TickedRights().Bytes() == stored_.Bytes()) return true;
  const int answer = MessageDlg(user_ + " 的权限已修改,是否保存?", mtConfirmation, {mbYes, mbNo, mbCancel});
  if (answer == mrYes) btnSaveClick();
  return answer == mrYes || answer == mrNo;
}

void TRightsDialog::lstUsersClick() {
  const int chosen = lstUsers->ItemIndex();
  if (chosen < 0 || lstUsers->Items()[chosen] == user_) return;
  SettleChanges() ? ShowRightsOf(lstUsers->Items()[chosen]) : lstUsers->SetItemIndex(lstUsers->Items().IndexOf(user_));
}

void TRightsDialog::btnSaveClick() {
  const RightsString rights = TickedRights();
  StoreRights(host_.Database(), user_, rights.Bytes());
  stored_ = rights;
  lblHint->SetCaption(user_ + " 的权限已保存,下次登录时生效.");
}

void TRightsDialog::chkOtherClick(TObject* sender) {
  auto& box = dynamic_cast<TCheckBox&>(*sender);
  const quint16 unit = box.Checked() ? RightsString::kEverySubRight : 0;
  box.SetTag(RightsBoxTag{RightsBoxTag::From(box.Tag()).rights_tag, unit}.Packed());
}

}  // namespace pelmora
