// Two look-ups for planners: where one material stands, and who has reserved what.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "reportbase/condition_report.h"

namespace pelmora {

/// 物料状况表
class TfWLStatus : public TForm {
  PELMORA_CLASS(TfWLStatus, TForm);

 public:
  COMPONENT(TCDBInplaceGridComboBox, cPM);
  COMPONENT(TEdit, edtKC);
  COMPONENT(TEdit, edtXDD);
  COMPONENT(TEdit, edtCDD);
  COMPONENT(TEdit, edtZZ);

 protected:
  void Construct() override;

 private:
  void ShowMaterialStatus();
  void cPMKeyDown(TObject* sender, int& key, TShiftState shift);
};

/// 物料占用状况表
class TfWLZLList : public TfbiaoBaseClass2 {
  PELMORA_CLASS(TfWLZLList, TfbiaoBaseClass2);
};

}  // namespace pelmora
