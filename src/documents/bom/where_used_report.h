// The BOMs in which one material is used.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "controls/data/data_controls.h"
#include "reportbase/report_form.h"

namespace pelmora {

class TfbYZLInBomBiao : public TfbiaoBaseClass {
  PELMORA_CLASS(TfbYZLInBomBiao, TfbiaoBaseClass);

 public:
  void RefreshData() override;

  COMPONENT(TCDBInplaceGridComboBox, cPM);
  COMPONENT(TCDBEdit, edtPM);

 protected:
  void Construct() override;
  void Grid1CellDblClick(TObject* sender, int col, int row, bool valid) override;
};

}  // namespace pelmora
