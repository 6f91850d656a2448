#include "designer/inspector/editor_dialogs.h"

#include "designer/inspector/property_list.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfrmEdit) { DEFINITION("lines_property_editor"); }
PELMORA_PUBLISH(TfrmStringEditor) { DEFINITION("text_property_editor"); }

PELMORA_PUBLISH(TfrmCollectionEditor) {
  DEFINITION("collection_editor");
  HANDLER(FormShow);
  HANDLER(FormClose);
  HANDLER(ListBox1Click);
  HANDLER(btnUpClick);
  HANDLER(btnDownClick);
  HANDLER(btnAddClick);
  HANDLER(btnDeleteClick);
}

void TfrmCollectionEditor::FormShow() {
  PropList->OnGetRoot = [this] { return root_; };
  while (ListBox1->Count() < collection_.Count()) AddLabel();
}

void TfrmCollectionEditor::FormClose() { PropList->SetCurObj(nullptr); }

void TfrmCollectionEditor::AddLabel() {
  ListBox1->Items().Add(QString("%1-%2").arg(ListBox1->Count()).arg(collection_.ItemClass().Name()));
}

void TfrmCollectionEditor::ListBox1Click() {
  const int index = ListBox1->ItemIndex();
  PropList->SetCurObj(index < 0 ? nullptr : collection_.Item(index));
}

void TfrmCollectionEditor::MoveItem(int by) {
  const int from = ListBox1->ItemIndex();
  if (from < 0 || from + by < 0 || from + by >= collection_.Count()) return;
  collection_.Move(from, from + by);
  ListBox1->SetItemIndex(from + by);
}

void TfrmCollectionEditor::btnAddClick() {
  collection_.Add();
  AddLabel();
}

void TfrmCollectionEditor::btnDeleteClick() {
  const int index = ListBox1->ItemIndex();
  if (index < 0) return;
  PropList->SetCurObj(nullptr);
  collection_.Delete(index);
  // A grid always keeps one column.
  if (collection_.Count() < ListBox1->Count()) ListBox1->Items().Delete(index);
  ListBox1Click();
}

}  // namespace pelmora
