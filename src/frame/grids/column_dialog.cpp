#include "frame/grids/column_dialog.h"

#include "frame/binding/lists.h"
#include "frame/data/queries.h"
#include "platform/core/text.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

void RemoveCurrentItem(TListBox& list) {
  if (list.ItemIndex() >= 0) list.Items().Delete(list.ItemIndex());
}

}  // namespace

PELMORA_PUBLISH(TfSetColum) {
  DEFINITION("column_dialog");
  HANDLER(lstFieldClickCheck);
  HANDLER(SpeedButton1Click);
  HANDLER(SpeedButton2Click);
  HANDLER(SpeedButton3Click);
  HANDLER(SpeedButton4Click);
  HANDLER(lstOrderDragOver);
  HANDLER(lstGroupDragDrop);
  HANDLER(lstOrderDragDrop);
}

Owned<TfSetColum> TfSetColum::CreateForColumns(const QString& table, const QString& shown, const QString& excluded) {
  Owned<TfSetColum> dialog = CreateOwned<TfSetColum>();
  dialog->LoadFields(table, shown, excluded);
  dialog->palReport->Hide();
  dialog->SetWidth(2 * dialog->grpField->Left() + dialog->grpField->Width());
  return dialog;
}

Owned<TfSetColum> TfSetColum::CreateForReport(const QString& table, const QString& shown, const QString& grouped,
                                              const QString& totalled, const QString& sorted, const QString& excluded) {
  Owned<TfSetColum> dialog = CreateOwned<TfSetColum>();
  dialog->LoadFields(table, shown, excluded);
  dialog->SetUpReport(grouped, totalled);
  dialog->lstOrder->Items().SetCommaText(sorted);
  return dialog;
}

Owned<TfSetColum> TfSetColum::CreateForFields(const TStringList& fields, const QString& shown, const QString& grouped,
                                              const QString& totalled) {
  Owned<TfSetColum> dialog = CreateOwned<TfSetColum>();
  dialog->lstField->Items() = fields;
  dialog->CheckFields(shown);
  dialog->SetUpReport(grouped, totalled);
  for (const char* sorting : {"grpOrder", "SpeedButton3", "SpeedButton4"})
    dialog->FindComponent<TControl>(sorting)->SetEnabled(false);
  return dialog;
}

void TfSetColum::SetUpReport(const QString& grouped, const QString& totalled) {
  sets_up_report_ = true;
  for (int field = 0; field < lstField->Items().Count(); ++field) OfferTotal(field);
  CheckItems(*lstTotal, SplitCommaText(totalled));
  lstGroup->Items().SetCommaText(grouped);
}

void TfSetColum::LoadFields(const QString& table, const QString& shown, const QString& excluded) {
  TStringList fields;
  GetTableFieldNames(fields, table, true, excluded);
  for (int i = fields.Count() - 1; i >= 0; --i) {
    // Our databases have one type for pictures and all other blobs, so the name must tell them apart.
    const bool is_picture = fields[i].contains("图") || fields[i].contains("片");
    if (fields.ObjectAs<FieldType>(i) == FieldType::kBlob && !is_picture) fields.Delete(i);
  }
  lstField->Items() = fields;
  CheckFields(shown);
}

bool TfSetColum::HasFields() const { return !lstField->Items().IsEmpty(); }

FieldType TfSetColum::TypeOf(const QString& field) const {
  const int index = lstField->Items().IndexOf(field);
  return index < 0 ? FieldType::kUnknown : lstField->Items().ObjectAs<FieldType>(index);
}

void TfSetColum::CheckFields(const QString& names) { CheckItems(*lstField, SplitCommaText(names)); }

QString TfSetColum::GetCheckedFields() const { return GetCheckedItemsText(*lstField, ","); }
QString TfSetColum::GetTotalFields() const { return GetCheckedItemsText(*lstTotal, ","); }
QString TfSetColum::GetGroupFields() const { return lstGroup->Items().CommaText(); }
QString TfSetColum::GetOrderFields() const { return lstOrder->Items().Lines().join(u','); }

/// Keeps the field in the list of totals just while it is a ticked number.
void TfSetColum::OfferTotal(int field) {
  const QString name = lstField->Items()[field];
  const bool can_be_summed =
      lstField->Checked(field) && IsNumberType(TypeOf(name)) && TypeOf(name) != FieldType::kAutoInc;
  const int listed_at = lstTotal->Items().IndexOf(name);
  if (can_be_summed && listed_at < 0) lstTotal->Items().Add(name);
  if (!can_be_summed && listed_at >= 0) lstTotal->Items().Delete(listed_at);
}

void TfSetColum::TakeCurrentField(TListBox& list, int index) {
  if (lstField->ItemIndex() < 0) return;
  const QString name = lstField->Items()[lstField->ItemIndex()];
  if (list.Items().IndexOf(name) < 0) list.Items().Insert(index < 0 ? list.Items().Count() : index, name);
}

void TfSetColum::lstFieldClickCheck() {
  if (sets_up_report_ && lstField->ItemIndex() >= 0) OfferTotal(lstField->ItemIndex());
}

void TfSetColum::SpeedButton1Click() {
  if (lstField->ItemIndex() >= 0 && lstField->Checked(lstField->ItemIndex())) TakeCurrentField(*lstGroup);
}

void TfSetColum::SpeedButton2Click() { RemoveCurrentItem(*lstGroup); }
void TfSetColum::SpeedButton3Click() { TakeCurrentField(*lstOrder); }
void TfSetColum::SpeedButton4Click() { RemoveCurrentItem(*lstOrder); }

void TfSetColum::lstOrderDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept) {
  accept = source == lstField.get() && lstField->ItemIndex() >= 0;
}

void TfSetColum::lstGroupDragDrop(TObject*, TObject*, int x, int y) {
  TakeCurrentField(*lstGroup, lstGroup->ItemAtPos({x, y}));
}
void TfSetColum::lstOrderDragDrop(TObject*, TObject*, int x, int y) {
  TakeCurrentField(*lstOrder, lstOrder->ItemAtPos({x, y}));
}

}  // namespace pelmora
