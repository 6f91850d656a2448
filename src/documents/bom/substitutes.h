// The materials that may stand in for another when an analysis finds it short.
#pragma once

#include <map>

#include "controls/data/data_combo_boxes.h"
#include "reportbase/master_list.h"
#include "reportbase/record_editor.h"

namespace pelmora {

/// Edits all substitutes of one material as one record.
class TfAddBTH : public TbasedataForm {
  PELMORA_CLASS(TfAddBTH, TbasedataForm);

 public:
  COMPONENT(TCDBInplaceGridComboBox, cbxWL);
  COMPONENT(TkvGrid, Grid1);

 protected:
  void LoadData() override;
  bool SaveData() override;

 private:
  void cbxWLSetNewText(TObject* sender, const QString& material);
  void Grid1DataSave(TObject* sender, DataSet& line, int row);

  struct Creation {
    Variant creator;
    Variant created;
  };
  /// The stored lines by substitute, while they are written anew.
  std::map<QString, Creation> earlier_;
};

class TfBTHBiao : public TbasebiaoForm {
  PELMORA_CLASS(TfBTHBiao, TbasebiaoForm);

 protected:
  const TClass* DataFormClass() const override { return &TfAddBTH::Class(); }
};

}  // namespace pelmora
