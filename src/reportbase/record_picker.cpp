#include "reportbase/record_picker.h"

#include "controls/data/data_combo_boxes.h"
#include "controls/grid/data_grid.h"
#include "frame/grids/grid_loading.h"
#include "frame/windows/record_editors.h"
#include "platform/core/text.h"
#include "platform/ui/action.h"
#include "platform/ui/application.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfrmSelectDataForm) {
  DEFINITION("record_picker");
  HANDLER(QueryData);
  HANDLER(aNewExecute);
  HANDLER(aEditExecute);
  HANDLER(aAddToExecute);
  HANDLER(aEscExecute);
  HANDLER(Grid1KeyDown);
  HANDLER(Grid1CellDblClick);
  HANDLER(cbxSelectChange);
  HANDLER(cbxSelectKeyDown);
}

Owned<TfrmSelectDataForm> TfrmSelectDataForm::CreateFor(const TClass* add_form, const PickerSettings& settings) {
  // Owned by the application, so that it hears of changed master data.
  Owned<TfrmSelectDataForm> picker(Application().CreateForm<TfrmSelectDataForm>());
  picker->settings_ = settings;
  picker->add_form_ = add_form;
  picker->SetCaption(settings.title);
  picker->aNew->SetVisible(add_form);
  picker->aEdit->SetVisible(add_form);
  return picker;
}

Owned<TfrmSelectDataForm> TfrmSelectDataForm::CreateForAdd(TControl& target, const TClass* add_form,
                                                           const PickerSettings& settings) {
  Owned<TfrmSelectDataForm> picker = CreateFor(add_form, settings);
  picker->target_ = &target;
  picker->Grid1->SetMultiSelect(true);
  picker->btnAddTo->SetCaption("增加到(F5)");
  return picker;
}

Owned<TfrmSelectDataForm> TfrmSelectDataForm::CreateForSelect(const TClass* add_form, const PickerSettings& settings) {
  Owned<TfrmSelectDataForm> picker = CreateFor(add_form, settings);
  picker->btnAddTo->SetCaption("选取到(F5)");
  return picker;
}

void TfrmSelectDataForm::QueryData() {
  if (settings_.table.isEmpty()) return;
  const QString current = GetSelectedValue().isEmpty() ? settings_.initial_value : GetSelectedValue();
  const QString order = settings_.order.isEmpty() ? settings_.key_field : settings_.order;
  Grid1->ClearSelectedRows();
  OpenQueryToGrid(Sql("SELECT " + settings_.fields + " FROM " + settings_.table) +
                      settings_.condition.Enclosed(" WHERE ") + Sql(" ORDER BY " + order),
                  *Grid1);
  for (int col = 0; col < Grid1->ColCount(); ++col) Grid1->WideCell(col);
  Grid1->UpdateFirstColSize();
  cbxSelect->Items().Assign(Grid1->GetCols(SearchedCol()).Lines().mid(1));
  cbxSelect->SetText(settings_.initial_value);
  cbxSelect->SelectAll();
  GoToRowWith(Grid1->FindColumn(settings_.key_field), current);
}

QString TfrmSelectDataForm::GetSelectedValue() const { return KeyOf(Grid1->Row()); }

QString TfrmSelectDataForm::KeyOf(int row) const {
  return row >= 1 && row < Grid1->RowCount() ? Grid1->GetValueCells(settings_.key_field, row) : QString();
}

int TfrmSelectDataForm::SearchedCol() const { return Grid1->GetColStyle(0) == cdSequence ? 1 : 0; }

bool TfrmSelectDataForm::GoToRowWith(int col, const QString& text) {
  for (int row = 1; !text.isEmpty() && row < Grid1->RowCount(); ++row) {
    if (!SameText(Grid1->GetCells(col, row), text)) continue;
    Grid1->ClearSelectedRows();
    Grid1->SetRow(row);
    return true;
  }
  return false;
}

void TfrmSelectDataForm::SendKeyOf(int row) {
  constexpr int kKeyColumn = -1;
  if (target_) target_->Perform(CDBSetText, KeyOf(row), kKeyColumn);
}

void TfrmSelectDataForm::EditRecord(const QString& key) {
  if (add_form_ && ShowDataEditForm(*add_form_, key)) QueryData();
}

void TfrmSelectDataForm::aNewExecute() { EditRecord({}); }
void TfrmSelectDataForm::aEditExecute() { EditRecord(GetSelectedValue()); }

void TfrmSelectDataForm::aAddToExecute() {
  if (GetSelectedValue().isEmpty()) return;
  if (!target_) return SetModalResult(mrOk);
  for (int row = 1; row < Grid1->RowCount(); ++row) {
    if (Grid1->IsSelected(row)) SendKeyOf(row);
  }
}

void TfrmSelectDataForm::Grid1KeyDown(TObject*, int& key, TShiftState shift) {
  if (key != Qt::Key_Return && (key != Qt::Key_A || shift.Has(ssCtrl))) return;
  aAddToExecute();
  if (std::exchange(key, 0) == Qt::Key_Return) SetModalResult(mrOk);
}

void TfrmSelectDataForm::Grid1CellDblClick(TObject*, int, int row, bool) {
  if (KeyOf(row).isEmpty()) return;
  SendKeyOf(row);
  SetModalResult(mrOk);
}

void TfrmSelectDataForm::cbxSelectChange() { GoToRowWith(SearchedCol(), cbxSelect->Text()); }

void TfrmSelectDataForm::cbxSelectKeyDown(TObject*, int& key, TShiftState) {
  if (key != Qt::Key_Return || !GoToRowWith(SearchedCol(), cbxSelect->Text())) return;
  aAddToExecute();
  cbxSelect->SelectAll();
}

void TfrmSelectDataForm::WndProc(TMessage& message) {
  message.Msg == kMasterDataChanged ? QueryData() : Inherited::WndProc(message);
}

}  // namespace pelmora
