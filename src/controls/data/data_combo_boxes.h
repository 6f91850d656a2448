// The bound combo boxes of the forms. Both are TkvCustomComboBoxes: row 0 of List() is the hidden
// title row, and the list script, stale mark and after-text event are those of TkvCustomEdit.
#pragma once

#include "controls/edits/combo_box.h"

namespace pelmora {

/// Raises OnSetNewText for what the user chooses, but not for what is loaded from a record.
class TCDBCustomInplaceComboGrid : public TkvCustomComboBox {
  PELMORA_CLASS(TCDBCustomInplaceComboGrid, TkvCustomComboBox);

 public:
  TCDBCustomInplaceComboGrid() { SetAutoNewText(true); }

 protected:
  void ReadField(Field& field) override;
};

class TCDBInplaceGridComboBox : public TCDBCustomInplaceComboGrid {
  PELMORA_CLASS(TCDBInplaceGridComboBox, TCDBCustomInplaceComboGrid);
};

/// A plain list of choices that also takes free text.
class TCDBComboBox : public TkvCustomComboBox {
  PELMORA_CLASS(TCDBComboBox, TkvCustomComboBox);

 public:
  TCDBComboBox();

  /// Without a title line: here the first item is 0.
  TStringList& Items() { return GivenItems(); }
  int ItemIndex();
  void SetItemIndex(int index);

  void KeyPress(QChar& key) override;
};

}  // namespace pelmora
