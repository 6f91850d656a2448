// The base of the documents that are made for a customer.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "documents/materials/partner_document.h"

namespace pelmora {

class TfdXBaseClass : public TfdPartnerBaseClass {
  PELMORA_CLASS(TfdXBaseClass, TfdPartnerBaseClass);

 public:
  COMPONENT(TkvComboBox, cKH);

 protected:
  void Construct() override;
  const TradeSide& Side() const override;
  TkvComboBox& PartnerBox() const override { return *cKH; }
  Sql PartnerScope() const override;
  Sql GetMaterialCondition() override;
  Sql GetListFilter() override;
  QString GetPartnerName() override { return eKHFax->Text(); }
  void BillNotify(int code) override;

  virtual void LoadRegionTree();
  /// `customer` is the record of the box's after-set query. The grade shows only if that selects 等级.
  virtual void CustomerChanged(TObject* sender, DataSet& customer);

 private:
  void cKHSetNewText(TObject* sender, const QString& name);
  void cKHAfterTextScript(TkvCustomEdit* sender, DataSet* customer) { CustomerChanged(sender, *customer); }
  void cKHItemClick(TObject* sender, int& button);
  void cKHDblClick();
  void cKHLoadData();
  void eHLDataSave(TObject* sender, DataSet* head);
  void treeQYChange(TObject* sender, TTreeNode* node);
  void grdKHCellDblClick(TObject* sender, int col, int row, bool valid);

  COMPONENT(TCDBComboBox, eKHLikeMan);
  COMPONENT(TCDBEdit, eKHFax);
  COMPONENT(TPanel, palPopKH);
  COMPONENT(TTreeView, treeQY);
  COMPONENT(TkvGrid, grdKH);
  COMPONENT(TBitBtn, btnKHOK);
};

}  // namespace pelmora
