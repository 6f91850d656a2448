/*
 * Runs the dialog that previews, prints, adds, edits, renames, deletes and selects the default
 * among one owner's print formats. Manage lends it the caller's PrintFormats and print function
 * for as long as it is open. Rows in listPrint stand in the same order as in PrintFormats, so a
 * row's index is passed straight on to its operations, and ShowList rebuilds the rows after a
 * change to keep the two in step.
 */
#include "frame/printing/format_dialog.h"

#include "controls/popups/message_dialog.h"
#include "frame/data/queries.h"
#include "frame/windows/messages.h"
#include "frame/windows/panel_popup.h"
#include "platform/core/text.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_view.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfrmPrintFormats) {
  DEFINITION("format_dialog");
  HANDLER(aprinterPreviewExecute);
  HANDLER(aprinterAddExecute);
  HANDLER(aprinterEditExecute);
  HANDLER(aprinterRenameExecute);
  HANDLER(aprinterClearExecute);
  HANDLER(aprinterDefaultExecute);
  HANDLER(aprintWriteScriptExecute);
  HANDLER(listPrintKeyDown);
  HANDLER(listPrintDblClick);
}

QString PrintScriptOf(const QString& owner) {
  return GetSQLValue({"SELECT SCRIPT FROM PRINTSCRIPT WHERE OWNER=?", {owner}});
}

void TfrmPrintFormats::Manage(PrintFormats& formats, PrintFunction print, const QString& script_owner) {
  const Owned<TfrmPrintFormats> dialog = CreateOwned<TfrmPrintFormats>();
  dialog->formats_ = &formats;
  dialog->print_ = std::move(print);
  dialog->script_owner_ = script_owner;
  dialog->btnfrfScript->SetVisible(!script_owner.isEmpty());
  // The list is filled from formats_, which must therefore be set by now.
  dialog->ShowList(0);
  dialog->ShowModal();
}

void TfrmPrintFormats::ShowList(int selected) {
  listPrint->Clear();
  for (const PrintFormats::Format& format : formats_->List()) listPrint->Items().Add(format.name, format.is_default);
  // The index is capped at the last row: after deleting row 3 of rows 0 to 3, row 2 is selected.
  // An empty list is left without a selection.
  if (const int count = listPrint->Items().Count()) listPrint->SetItemIndex(std::min(selected, count - 1));
}

bool TfrmPrintFormats::AskNewName(const QString& prompt, QString& name) {
  if (!InputQuery("提示", prompt, name)) return false;
  name = Trim(name);
  const bool is_taken =
      std::ranges::any_of(formats_->List(), [&](const auto& format) { return SameText(format.name, name); });
  if (is_taken) MessageDlg2("格式已存在", mtInformation, {mbOK});
  return !is_taken && !name.isEmpty();
}

void TfrmPrintFormats::aprinterPreviewExecute(TObject* sender) {
  // The components that share this handler choose between preview and print by their own Tag.
  const auto mode = PrintMode(dynamic_cast<TComponent&>(*sender).Tag());
  // With no row selected an empty name is passed on, which PrintFormats::Load takes as the first
  // format.
  print_(listPrint->Selected() ? listPrint->Selected()->Caption() : QString(), mode);
  if (mode == PrintMode::kPrint) return SetModalResult(mrOk);
  // A report without any format has stored its standard one meanwhile.
  if (listPrint->Items().Count() != formats_->List().size()) ShowList(0);
}

void TfrmPrintFormats::aprinterAddExecute() {
  QString name = "打印格式";
  if (!AskNewName("请录入名称", name)) return;
  formats_->Add(name);
  // Add appends, so the old row count is the new format's index: with three rows shown it is 3.
  // Selecting it here makes the edit below open the new format.
  ShowList(listPrint->Items().Count());
  aprinterEditExecute();
}

void TfrmPrintFormats::aprinterEditExecute() {
  if (formats_->List().isEmpty()) return ShowInfoMessage("没有可供编辑打印格式");
  if (!listPrint->Selected()) listPrint->SetItemIndex(0);
  formats_->Design(listPrint->ItemIndex());
}

void TfrmPrintFormats::aprinterRenameExecute() {
  if (!listPrint->Selected()) return;
  const int index = listPrint->ItemIndex();
  QString name = listPrint->Selected()->Caption();
  if (AskNewName("请录入新格式名称", name)) formats_->Rename(index, name);
  ShowList(index);
}

void TfrmPrintFormats::aprinterClearExecute() {
  const TListItem* item = listPrint->Selected();
  if (!item || !ConfirmLoss("确认要清除报表格式 '" + item->Caption() + "'吗?")) return;
  formats_->Delete(item->Index());
  // The item remains until ShowList clears the rows, and its index is read before that. The
  // selection then falls on the row that moved up.
  ShowList(item->Index());
}

void TfrmPrintFormats::aprinterDefaultExecute() {
  if (!listPrint->Selected()) return ShowInfoMessage("请先选择打印格式名称");
  formats_->MakeDefault(listPrint->ItemIndex());
  // Making a format the default does not reorder the list, so the same index still selects it.
  ShowList(listPrint->ItemIndex());
}

void TfrmPrintFormats::aprintWriteScriptExecute() {
  meoPrintScript->SetText(PrintScriptOf(script_owner_));
  if (ShowPanelInPopup(*palPrintScript, this, "打印脚本", meoPrintScript) == mrOk)
    WriteRow("PRINTSCRIPT", {{"OWNER", script_owner_}}, {{"SCRIPT", Trim(meoPrintScript->Text())}});
}

void TfrmPrintFormats::listPrintKeyDown(TObject*, int& key, TShiftState) {
  if (key == Qt::Key_Delete) aprinterClearExecute();
}

}  // namespace pelmora
