// What the orders to make, assemble and dismantle share: one product, a quantity and a BOM in the head, and the
// materials that follow from them as lines.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "docbase/document_form.h"
#include "documents/manufacturing/order_needs.h"

namespace pelmora {

class TCheckListBox;

class TfdOrderBaseClass : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdOrderBaseClass, TfdCustomBaseClass);

 public:
  /// Replaces the lines. Choosing a BOM does this.
  virtual void FillMaterialLines() = 0;

  bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr) override;

  COMPONENT(TCDBInplaceGridComboBox, cBM);
  COMPONENT(TCDBInplaceGridComboBox, cbxBZ);
  COMPONENT(TCDBInplaceGridComboBox, cbxLYLX);
  COMPONENT(TCDBInplaceGridComboBox, cbxLYD);
  /// The product's code.
  COMPONENT(TCDBInplaceGridComboBox, cbxProductName);
  COMPONENT(TCDBEdit, edtProductName);
  COMPONENT(TCDBEdit, edtDW);
  COMPONENT(TCDBEdit, edtSL);
  COMPONENT(TCDBInplaceGridComboBox, cbxBom);
  COMPONENT(TCDBEdit, edtJS);
  COMPONENT(TCDBEdit, edtZLFY);
  COMPONENT(TComboBox, cbxFloor);

 protected:
  static constexpr char kMaterial[] = "物料编号";
  static constexpr char kUnitUsage[] = "单位用量";
  static constexpr char kLossRate[] = "单位损耗量";
  static constexpr char kTotalUsage[] = "总用量";

  void Construct() override;
  void AfterLoadBill(const QString& number) override;

  /// Sets the quantity and the BOM for a product that the user has chosen.
  virtual void StartProduct(const QString& product) = 0;
  /// Whether choosing a BOM fills the lines now.
  virtual bool IsReadyForLines() const { return true; }
  /// Whether the lists keep to 原材料 and 成品 when no class is ticked.
  virtual bool HasDefaultClasses() const { return true; }
  virtual void edtSLChange();

  void ChooseDefaultBom(const QString& product);
  int Depth() const;
  /// The quantity, counted in the BOM's base quantities.
  long double Batches() const;
  MaterialNeeds ExplodeChosenBom();
  /// Writes plainly, with the column's decimals; 0 leaves the cell empty.
  void SetFigure(const QString& header, int row, long double value);
  /// Replaces the lines. `finish_line` writes what only one kind of order has.
  void ShowNeeds(const MaterialNeeds& needs, const std::function<void(int row, const MaterialNeed&)>& finish_line = {});

 private:
  void ListBoms();
  void AddToLines(const BomLine& line, const tdFraction& parent_usage, const QString& loss_rate);

  void cbxProductNameSetNewText(TObject* sender, const QString& product);
  void cbxBomSetNewText(TObject* sender, const QString& bom);
  void cBMExit();
  void Grid1DataGet(TObject* sender, DataSet& line, int row);
  void Grid1GetValue(TObject* sender, const QString& name, Variant& value);
  void Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color);
  void Grid1InplaceButtonClick(TObject* sender, int row, int col);
  void SpeedButton1Click();
  void N5Click();
  void N6Click();

  COMPONENT(TCheckListBox, chklstFGLB);
  COMPONENT(TCheckListBox, chklstWLLB);

  struct StoredCell {
    int col, row;
    QString text;
  };
  /// The calculated cells of the lines that are being loaded.
  std::vector<StoredCell> stored_quantities_;
  QString exploded_product_;
};

}  // namespace pelmora
