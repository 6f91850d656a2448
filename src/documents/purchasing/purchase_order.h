// The purchase order: materials ordered from one supplier, perhaps from an inquiry or a purchase request.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "documents/purchasing/purchase_document.h"

namespace pelmora {

class TfdCDD : public TfdCBaseClass {
  PELMORA_CLASS(TfdCDD, TfdCBaseClass);

 public:
  /// From code it also takes kinds that it does not list, such as planning's "订单".
  COMPONENT(TkvComboBox, cbxLYLX);
  COMPONENT(TCDBInplaceGridComboBox, cbxLYD);

 protected:
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
  SaveResult CheckBillData() override;
  bool CanDeleteBill() override;

 private:
  /// Shows a message for each material of which more has been delivered than is now ordered.
  bool CheckDeliveredQuantities() const;
  void TakeInquiry(DataSet& lines);
  void TakeRequest(DataSet& lines);
  void TakeRate(DataSet& source);

  void cbxLYLXSetNewText(TObject* sender, const QString& kind);
  void cbxLYDSetNewText(TObject* sender, const QString& number);
  void cbxLYDDblClick();
  void CDBInplaceGridComboBox4DataSave(TObject* sender, DataSet* head);
  void Grid1GetValue(TObject* sender, const QString& name, Variant& value);

  COMPONENT(TCheckBox, chkattrLYJG);
  COMPONENT(TCheckBox, chkattrAutoGetLYD);
};

}  // namespace pelmora
