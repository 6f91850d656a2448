// Replaces one component by another in the BOMs that the user ticks.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "controls/grid/data_grid.h"
#include "platform/ui/form.h"

namespace pelmora {

class TfChangYZLInBom : public TForm {
  PELMORA_CLASS(TfChangYZLInBom, TForm);

 public:
  /// The material that goes, and the one that comes.
  COMPONENT(TCDBInplaceGridComboBox, cPM);
  COMPONENT(TCDBInplaceGridComboBox, cPM2);
  COMPONENT(TkvGrid, Grid1);

 protected:
  void Construct() override;

 private:
  void BitBtn3Click();
  void BitBtn1Click();
  void cPMKeyDown(TObject* sender, int& key, TShiftState shift);
  void aCloseExecute() { Close(); }
};

}  // namespace pelmora
