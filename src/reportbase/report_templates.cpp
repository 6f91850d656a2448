// The conditions that users keep under a name, for each report: their menu and their editor.
#include "controls/data/data_controls.h"
#include "controls/popups/message_dialog.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/panel_popup.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "reportbase/parameter_dialog.h"
#include "reportbase/report_form.h"

namespace pelmora {
namespace {

// The fixed items of the menu are marked by a negative Tag.
bool IsTemplate(const TMenuItem& item) { return item.Tag() >= 0; }

void ShowFixedItems(TPopupMenu& menu, bool shown) {
  for (TMenuItem* item : menu.Items()->Items()) {
    if (!IsTemplate(*item)) item->SetVisible(shown);
  }
}

}  // namespace

// The common tail of the statements that find one template, with both values bound as parameters.
// The form's name is part of the key, so two reports can use the same template name.
Sql TfbiaoBaseClass::TemplateCalled(const QString& name) const {
  return {" FROM BILLBIAOQRYB WHERE owner=? AND modalname=?", {Name(), name}};
}

void TfbiaoBaseClass::LoadTemplateMenu() {
  TMenuItem& menu = *popmenuQryFilter->Items();
  // Goes through a copy of the list, because freeing an item changes the menu's own list.
  for (TMenuItem* item : std::vector(menu.Items())) {
    if (IsTemplate(*item)) item->Free();
  }
  const PooledQuery templates =
      HostDB->OpenSQL("SELECT modalname,modalfilter FROM BILLBIAOQRYB WHERE owner=?", {Name()});
  for (; !templates->Eof(); templates->Next()) {
    TMenuItem* item = menu.Add(templates[0].AsString(), [this](TObject* sender) { QfrMenuItemClick(sender); });
    // The hint carries the condition, so a click needs no further query.
    item->SetHint(templates[1].AsString());
  }
}

// The same menu applies a template in normal use and picks the one to edit while the editor is
// open.
void TfbiaoBaseClass::QfrMenuItemClick(TObject* sender) {
  const auto& item = dynamic_cast<const TMenuItem&>(*sender);
  if (!template_editor_open_) return ApplyTemplate(item.Hint());
  // Keeps the name as stored; saving and deleting find the row by it even after the user has typed
  // another one.
  EditingTemplate = item.Caption();
  edtflrmdlName->SetText(item.Caption());
  meoflrmdlFilter->SetText(item.Hint());
}

void TfbiaoBaseClass::ApplyTemplate(const QString& text) {
  // A running query keeps its condition.
  if (load_) return;
  // On one line: the quote repair takes no line break for the end of a literal.
  const std::optional<QString> condition = AskTemplateValues(*this, SplitLines(text).join(u' '));
  // Without an answer to the questions the current condition stays as it is.
  if (!condition) return;
  meoLogic->SetText(*condition);
  RefreshData();
}

void TfbiaoBaseClass::qfrmenuitemSaveClick() {
  meoflrmdlFilter->SetText(meoLogic->Text());
  menuitemEditQryModalClick();
}

void TfbiaoBaseClass::menuitemEditQryModalClick() {
  // The flag and the hidden fixed items hold just as long as the popup is open, and both are
  // undone even if it throws. Until then a click in the menu picks a template instead of applying
  // it.
  const ScopedValue editing(template_editor_open_, true);
  ShowFixedItems(*popmenuQryFilter, false);
  const ScopeExit show_again([this] { ShowFixedItems(*popmenuQryFilter, true); });
  ShowPanelInPopup(*qrymdlPanel, this, "编辑条件模板", edtflrmdlName);
}

void TfbiaoBaseClass::btnEditMdlClick(TObject* sender) {
  const auto& button = dynamic_cast<const TControl&>(*sender);
  popmenuQryFilter->Popup(button.ClientToScreen({0, button.Height()}));
}

void TfbiaoBaseClass::btnAddMdlClick() {
  // An empty EditingTemplate means a new template. Deleting and saving end here too, so the next
  // entry does not touch the row just handled.
  EditingTemplate.clear();
  edtflrmdlName->Clear();
  meoflrmdlFilter->Clear();
}

void TfbiaoBaseClass::btnDelMdlClick() {
  if (EditingTemplate.isEmpty()) return;
  if (!ConfirmLoss("确认要要删除条件模板 " + EditingTemplate + " 吗?")) return;
  // If the deletion fails, the fields and the menu stay as they are.
  if (!HostDB->ExecSQL("DELETE" + TemplateCalled(EditingTemplate))) return;
  btnAddMdlClick();
  LoadTemplateMenu();
}

bool TfbiaoBaseClass::CheckTemplate() {
  const auto refuse = [](const QString& message, TWinControl& field) {
    ShowInfoMessage(message);
    field.SetFocus();
    return false;
  };
  const QString name = Trim(edtflrmdlName->Text());
  if (name.isEmpty()) return refuse("模板名称不能为空", *edtflrmdlName);
  if (Trim(meoflrmdlFilter->Text()).isEmpty()) return refuse("模板的查询条件不能为空", *meoflrmdlFilter);
  // A template that keeps its name is not looked up, since its own row would count as a duplicate.
  // Case makes no difference: "a" may replace "A".
  if (!SameText(name, EditingTemplate) && SQLHasRecord("SELECT modalname" + TemplateCalled(name)))
    return refuse("查询模板名 " + name + " 已经存在,请更改成新的模板名", *edtflrmdlName);
  return true;
}

void TfbiaoBaseClass::btnmdlSaveAndExitClick() {
  if (!CheckTemplate()) return;
  // Looked up by the old name, so that a rename changes the same row. For a new template no row
  // matches, which is why owner is filled in as well.
  DataSet row(*HostDB, "SELECT *" + TemplateCalled(EditingTemplate));
  row.Edit();
  row["owner"].SetAsString(Name());
  row["modalname"].SetAsString(Trim(edtflrmdlName->Text()));
  row["modalfilter"].SetAsString(meoflrmdlFilter->Text());
  row.Post();
  btnAddMdlClick();
  LoadTemplateMenu();
  // Closes the popup that holds the panel at this moment, which ends menuitemEditQryModalClick.
  qrymdlPanel->ParentForm()->SetModalResult(mrOk);
}

}  // namespace pelmora
