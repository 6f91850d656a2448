// The BOM of one version of a product. Its number is never typed: it is made of the product and the version.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "docbase/document_form.h"

namespace pelmora {

class TCheckListBox;

class TfdBomDan : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdBomDan, TfdCustomBaseClass);

 public:
  bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr) override;

  COMPONENT(TCDBInplaceGridComboBox, cbxProductCode);
  COMPONENT(TCDBComboBox, edtEdition);
  /// 默认使用
  COMPONENT(TCDBCheckBox, CheckBox1);
  // The costs: labour, material, overhead, and their sum.
  COMPONENT(TCDBEdit, edtZJRG);
  COMPONENT(TCDBEdit, edtZJZL);
  COMPONENT(TCDBEdit, edtZJZZ);
  COMPONENT(TCDBEdit, edtHJCB);

 protected:
  static constexpr char kComponent[] = "子件编号";
  static constexpr char kUsage[] = "用量";

  void Construct() override;
  void InitNewBill() override;
  void AfterLoadBill(const QString& number) override;
  void AskLoadExistingBill() override;
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
  void BillNotify(int code) override;
  SaveResult CheckBillData() override;
  /// A version that is ticked as the default takes that mark from the others.
  bool AfterSaveBill() override;

 private:
  long double MaterialCost() const;
  void ShowMaterialCost();

  void cbxProductCodeSetNewText(TObject* sender, const QString& product);
  void edtEditionChange();
  void edtZJRGChange();
  void CheckBox1DataGet(TObject* sender, DataSet* head);
  void CheckBox1DataSave(TObject* sender, DataSet* head);
  void Grid1LoadData();
  void Grid1InplaceButtonClick(TObject* sender, int row, int col);
  void Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color);
  void Grid1AfterDeleteLine();

  COMPONENT(TCDBEdit, edtProductName);
  COMPONENT(TCDBEdit, edtLB);
  COMPONENT(TCDBEdit, edtKH);
  COMPONENT(TCDBEdit, edtGS);
  /// 基数
  COMPONENT(TCDBEdit, CDBEdit8);
  COMPONENT(TCheckListBox, chklstCPLB);
  COMPONENT(TCheckListBox, chklstWLLB);
};

}  // namespace pelmora
