// The base of the slips that move material between the warehouse and the shop floor for some source: requisition,
// replenishment and return. Their lists are the markers [来源制令单], [来源订单], [来源产品] and [来源物料].
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "documents/warehouse/issue_sources.h"
#include "documents/warehouse/warehouse_document.h"

namespace pelmora {

class TfdSlipBaseClass : public TfdCKBaseClass {
  PELMORA_CLASS(TfdSlipBaseClass, TfdCKBaseClass);

 public:
  bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr) override;

  /// SetNewText also fills the other two from the manufacturing order.
  COMPONENT(TCDBInplaceGridComboBox, cbxZLD);
  COMPONENT(TCDBInplaceGridComboBox, cbxDD);
  COMPONENT(TCDBInplaceGridComboBox, cbxCP);

 protected:
  void Construct() override;
  SaveResult CheckBillData() override;

  /// What the lists offer.
  virtual IssueStage Stage() const = 0;
  IssueSource Source() const { return {cbxZLD->Text(), cbxDD->Text(), cbxCP->Text()}; }
  QString MaterialAt(int row) const { return Grid1->GetValueCells("物料编号", row); }
  /// How much of the material this slip, as it is stored, has already put into its source's figures.
  long double CountedQuantity(const QString& material) const;

 private:
  Sql MaterialList();
  void cbxDDSetNewText(TObject* sender, const QString& order);

  COMPONENT(TLabel, lblZLD);
  COMPONENT(TLabel, lblDD);
};

/// The two slips that take material out of stock.
class TfdIssueBaseClass : public TfdSlipBaseClass {
  PELMORA_CLASS(TfdIssueBaseClass, TfdSlipBaseClass);

 protected:
  /// Keeps the line's quantity within the stock.
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;

 private:
  COMPONENT(TCheckBox, chkattrAutoSL);
};

}  // namespace pelmora
