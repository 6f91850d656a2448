// A product's process flow: its steps in order. The document's number is the product's code, so there is one at most.
#pragma once

#include "controls/edits/combo_box.h"
#include "docbase/document_form.h"

namespace pelmora {

class TfdSPFlow : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdSPFlow, TfdCustomBaseClass);

 public:
  COMPONENT(TkvComboBox, cPM);

 protected:
  void Construct() override;
  void AfterLoadBill(const QString& number) override;
  void AskLoadExistingBill() override;
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;

 private:
  void cPMChange();

  COMPONENT(TCDBEdit, ePM);
  COMPONENT(TCDBEdit, eDW);
};

}  // namespace pelmora
