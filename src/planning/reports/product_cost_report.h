// 产品成本分析: one BOM over all its levels, with the costs of the parts added up to that of the product.
#pragma once

#include "controls/edits/combo_box.h"
#include "planning/reports/costing.h"
#include "planning/reports/tree_report.h"

namespace pelmora {

class TfCPCBList : public TfbTreeBase {
  PELMORA_CLASS(TfCPCBList, TfbTreeBase);

 public:
  void RefreshData() override;

  COMPONENT(TkvComboBox, cBH);
  COMPONENT(TkvComboBox, cbxJG);

 protected:
  void Construct() override;
  int LevelOf(DataSet& record) const override { return record["LV"].AsInteger(); }
  void Grid1DataGet(TObject* sender, DataSet& record, int row) override;
  void Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color) override;
  void Grid1GetCellBold(TObject* sender, int col, int row, bool& bold) override;

 private:
  bool LacksCost(int row) const { return Grid1->GetValueCells("成本单价", row).isEmpty(); }

  std::vector<CostRow> costs_;
};

}  // namespace pelmora
