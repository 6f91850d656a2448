// The lists of the lines of warehouse slips and reservations.
#pragma once

#include "reportbase/document_list.h"

namespace pelmora {

class TCDBInplaceGridComboBox;

/// Searches by department, warehouse and material.
class TfbCKBaseClass : public TfbillbiaoBaseClass {
  PELMORA_CLASS(TfbCKBaseClass, TfbillbiaoBaseClass);

 protected:
  void Construct() override;

 private:
  COMPONENT(TCDBInplaceGridComboBox, cPM);
};

/// Searches by the slip's source in place of the warehouse.
class TfbSlipBaseClass : public TfbCKBaseClass {
  PELMORA_CLASS(TfbSlipBaseClass, TfbCKBaseClass);
};

/// Requisitions.
class TfbLLB : public TfbSlipBaseClass {
  PELMORA_CLASS(TfbLLB, TfbSlipBaseClass);
  const TClass* DataFormClass() const override;
};

/// Replenishments.
class TfbBLB : public TfbSlipBaseClass {
  PELMORA_CLASS(TfbBLB, TfbSlipBaseClass);
  const TClass* DataFormClass() const override;
};

/// Returns.
class TfbTLB : public TfbSlipBaseClass {
  PELMORA_CLASS(TfbTLB, TfbSlipBaseClass);
  const TClass* DataFormClass() const override;
};

/// Receipts.
class TfbJCB : public TfbCKBaseClass {
  PELMORA_CLASS(TfbJCB, TfbCKBaseClass);
  const TClass* DataFormClass() const override;
};

/// Reservations.
class TfbZLB : public TfbCKBaseClass {
  PELMORA_CLASS(TfbZLB, TfbCKBaseClass);
  const TClass* DataFormClass() const override;
};

/// Requisitions, replenishments and returns together.
class TfbLLALLB : public TfbiaoBaseClass2 {
  PELMORA_CLASS(TfbLLALLB, TfbiaoBaseClass2);

 protected:
  void Construct() override;
  void Grid1CellDblClick(TObject* sender, int col, int row, bool valid) override;

 private:
  COMPONENT(TkvPopupCalendar, For1);
  COMPONENT(TkvPopupCalendar, To1);
};

}  // namespace pelmora
