/*
 * Lists one owner's templates and lets the user add, edit, rename and delete them, with the
 * captions in the list serving as keys to the rows. Adding and editing share EditMailTemplate,
 * which lends the edit panel to a popup; the panel's OK button checks the name and ends that
 * popup, and only then is the row posted. The list is filled once, so each action updates its own
 * item after the database call has succeeded.
 */
#include "frame/windows/mail_templates.h"

#include "controls/data/data_controls.h"
#include "controls/data/protocol.h"
#include "controls/popups/message_dialog.h"
#include "frame/binding/bound_controls.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/panel_popup.h"
#include "platform/core/text.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_view.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfrmSetMail) {
  DEFINITION("mail_templates");
  HANDLER(amailAddExecute);
  HANDLER(btnmailEditClick);
  HANDLER(btnedtMailOkClick);
  HANDLER(amailClearExecute);
  HANDLER(amailRenameExecute);
  HANDLER(amailExitExecute);
  HANDLER(edtNameKeyDown);
}

void TfrmSetMail::Construct() {
  Inherited::Construct();
  LoadMailList();
}

void TfrmSetMail::LoadMailList() {
  const PooledQuery templates =
      HostDB->OpenSQL("SELECT Name, DEFT FROM MAILMODELB WHERE owner=? ORDER BY DEFT DESC, ID", {MailOwner});
  for (; !templates->Eof(); templates->Next())
    listMail->Items().Add(templates[0].AsString(), !templates[1].AsString().isEmpty());
}

// The leading space lets this be appended to a statement, and its parameters follow those already
// there: a rename binds the new name, the owner, then the old name.
Sql TfrmSetMail::IsTemplate(const QString& name) const { return {" WHERE owner=? AND Name=?", {MailOwner, name}}; }

// The own name is exempt whatever its letter case, so "abc" may become "ABC" without colliding
// with its own row.
bool TfrmSetMail::IsNameTaken(const QString& name, const QString& own_name) const {
  return !SameText(name, own_name) && SQLHasRecord("SELECT ID FROM MAILMODELB" + IsTemplate(name));
}

bool TfrmSetMail::EditMailTemplate(const QString& name) {
  const PooledQuery record = HostDB->OpenSQL("SELECT * FROM MAILMODELB" + IsTemplate(name));
  if (!record->Active()) return false;
  SendMessageToControls(palMail, CDBGetData, record.get(), 0, kDataFailed, false);
  // Set before the popup opens, because the name check behind the OK button reads it.
  edited_name_ = name;
  if (ShowPanelInPopup(*palMail, this, "编辑邮件模板") != mrOk) return false;

  record->Edit();
  // A new row has no owner yet, and without one LoadMailList would not find it.
  record["owner"].SetAsString(MailOwner);
  if (SendMessageToControls(palMail, CDBSaveData, record.get(), 0, kDataFailed, false) == kDataFailed) return false;
  record->Post();
  return true;
}

void TfrmSetMail::btnedtMailOkClick() {
  const QString name = Trim(edtName->Text());
  if (name.isEmpty()) return ShowInfoMessage("请录入模板名称");
  if (IsNameTaken(name, edited_name_)) return ShowInfoMessage("格式已存在");
  // While the panel is lent out, its parent form is the popup, so this ends the popup and not this
  // window.
  palMail->ParentForm()->SetModalResult(mrOk);
}

void TfrmSetMail::amailAddExecute() {
  if (EditMailTemplate({})) listMail->Items().Add(Trim(edtName->Text()));
}

void TfrmSetMail::btnmailEditClick() {
  if (listMail->Items().Count() == 0) return;
  if (!listMail->Selected()) listMail->SetItemIndex(0);
  if (EditMailTemplate(listMail->Selected()->Caption())) listMail->Selected()->SetCaption(Trim(edtName->Text()));
}

void TfrmSetMail::amailClearExecute() {
  TListItem* item = listMail->Selected();
  if (!item || !ConfirmLoss("确认要清除邮件格式 '" + item->Caption() + "'吗?")) return;
  if (HostDB->ExecSQL("DELETE FROM MAILMODELB" + IsTemplate(item->Caption()))) item->Delete();
}

void TfrmSetMail::amailRenameExecute() {
  TListItem* item = listMail->Selected();
  QString name = item ? item->Caption() : QString();
  if (!item || !InputQuery("提示", "请录入新格式名称", name)) return;
  name = Trim(name);
  if (name.isEmpty()) return ShowInfoMessage("请录入模板名称");
  if (name == item->Caption() || IsNameTaken(name, item->Caption())) return ShowInfoMessage("格式已存在");
  if (HostDB->ExecSQL(Sql("UPDATE MAILMODELB SET Name=?", {name}) + IsTemplate(item->Caption())))
    item->SetCaption(name);
}

void TfrmSetMail::edtNameKeyDown(TObject* sender, int& key, TShiftState) {
  if (key == Qt::Key_Return) palMail->SelectNext(dynamic_cast<TWinControl*>(sender));
}

}  // namespace pelmora
