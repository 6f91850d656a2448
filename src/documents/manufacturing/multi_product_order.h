// The manufacturing order for several products. Its lines are products; planning works out their materials.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "docbase/document_form.h"

namespace pelmora {

class TCheckListBox;

class TfdZZ3D : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdZZ3D, TfdCustomBaseClass);

 public:
  bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr) override;

  COMPONENT(TCDBInplaceGridComboBox, cbxLYLX);
  COMPONENT(TCDBInplaceGridComboBox, cbxLYD);
  COMPONENT(TCDBEdit, edtKH);
  COMPONENT(TCDBMemo, eMark);

 protected:
  void Construct() override;
  void InitNewBill() override;
  void AfterLoadBill(const QString&) override { cbxLYLXSetNewText(); }

 private:
  void cbxLYLXSetNewText();
  void cbxLYDSetNewText(TObject* sender, const QString& order);

  COMPONENT(TCheckListBox, chklstFGLB);
};

}  // namespace pelmora
