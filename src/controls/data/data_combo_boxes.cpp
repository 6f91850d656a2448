/*
 * Adapts the bound combo boxes to record loading, free text and an item index without the title
 * row.
 */
#include "controls/data/data_combo_boxes.h"

#include "platform/db/field.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TCDBCustomInplaceComboGrid) {}
PELMORA_PUBLISH(TCDBInplaceGridComboBox) {}

void TCDBCustomInplaceComboGrid::ReadField(Field& field) { SetText(field.AsString()); }

PELMORA_PUBLISH(TCDBComboBox) { PROPERTY(ItemIndex).NotStored(); }

TCDBComboBox::TCDBComboBox() {
  SetCanInput(true);
  SetAutoDropDown(false);
}

// List row 3 becomes item 2; the title row and no selection both become -1.
int TCDBComboBox::ItemIndex() { return std::max(GetItemIndex(), 0) - 1; }

// An index outside the list, such as -1, empties the text.
void TCDBComboBox::SetItemIndex(int index) { SetText(Items().Lines().value(index)); }

void TCDBComboBox::KeyPress(QChar& key) {
  // Skips the combo box's own handling, so that backspace edits free text as in a plain edit.
  if (key == u'\b' && TakesFreeText()) {
    TkvCustomEdit::KeyPress(key);
  } else {
    Inherited::KeyPress(key);
  }
}

}  // namespace pelmora
