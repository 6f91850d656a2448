#include "reportbase/master_list.h"

#include "controls/popups/message_dialog.h"
#include "frame/data/sql_filters.h"
#include "frame/grids/column_choice.h"
#include "frame/host_objects.h"
#include "frame/windows/record_editors.h"
#include "platform/ui/button.h"
#include "platform/ui/publish.h"
#include "reportbase/import_wizard.h"
#include "reportbase/record_keys.h"

namespace pelmora {

PELMORA_PUBLISH(TbasebiaoForm) {
  DEFINITION("master_list");
  HANDLER(aAddExecute);
  HANDLER(aEditExecute);
  HANDLER(aDeleteExecute);
  HANDLER(aImportExecute);
}

void TbasebiaoForm::Construct() {
  Inherited::Construct();
  aAdd->SetEnabled(HasRight(ListRight::kEntry));
  aEdit->SetEnabled(HasRight(ListRight::kModify));
  aDelete->SetEnabled(HasRight(ListRight::kDelete));
  aImport->SetEnabled(aAdd->Enabled() && aEdit->Enabled());
}

Sql TbasebiaoForm::GetRightsFilter() { return BuildVisibleUserFilter(CurrentUser(), Tag(), " AND "); }

QString TbasebiaoForm::GetTableName() {
  return FILEINFO2->TableName().isEmpty() ? FILEINFO->TableName() : FILEINFO2->TableName();
}

bool TbasebiaoForm::EditRecord(const QString& key_values) {
  return DataFormClass() && ShowDataEditForm(*DataFormClass(), key_values, {}, Grid1, Tag());
}

bool TbasebiaoForm::DeleteRecord(const Sql& condition) {
  return HostDB->ExecSQL(Sql("DELETE FROM " + GetTableName() + " WHERE ") + condition);
}

void TbasebiaoForm::ChooseColumns() {
  QString shown = Grid1->GetSQLDATA();
  if (!ChooseGridColumns(FILEINFO->TableName(), shown, HiddenColumns)) return;
  Grid1->SetSQLDATA(shown);
  RefreshData();
}

bool TbasebiaoForm::HasKeyColumns() {
  return std::ranges::all_of(KeyFieldList, [this](const QString& field) { return Grid1->FindColumn(field) >= 0; });
}

QStringList TbasebiaoForm::CurrentKeyCells() {
  if (!HasKeyColumns() || !IsDataRow(Grid1->Row())) return {};
  QStringList cells;
  for (const QString& field : KeyFieldList) cells += Grid1->GetValueCell(field, Grid1->Row());
  return cells;
}

QString TbasebiaoForm::GetKeyValues() { return JoinKeyValues(CurrentKeyCells()); }

Sql TbasebiaoForm::GetKeyCondition() {
  return GetKeyValues().isEmpty() ? Sql() : KeyCondition(KeyFieldList, CurrentKeyCells());
}

void TbasebiaoForm::aAddExecute() {
  if (AddRecord()) RefreshData();
}

void TbasebiaoForm::aEditExecute() {
  const QString key_values = GetKeyValues();
  if (!key_values.isEmpty() && EditRecord(key_values)) RefreshData();
}

void TbasebiaoForm::aDeleteExecute() {
  const Sql condition = GetKeyCondition();
  if (condition.IsEmpty() || !ConfirmLoss("真的要删除吗?")) return;
  DeleteRecord(condition);
  RefreshData();
}

void TbasebiaoForm::aImportExecute() {
  const auto wizard = TfrmImportData::CreateForTable(GetTableName(), FILEINFO->KeyFieldName());
  wizard->chkClearOld->SetEnabled(aDelete->Enabled());
  wizard->ShowModal();
  RefreshData();
}

}  // namespace pelmora
