// 产品料件采购价格对比表: the usage and prices of a product's materials in several orders, side by side.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "platform/ui/list_box.h"
#include "reportbase/report_form.h"

namespace pelmora {

class TfbCPCBDBBiao : public TfbiaoBaseClass {
  PELMORA_CLASS(TfbCPCBDBBiao, TfbiaoBaseClass);

 public:
  void RefreshData() override;

  COMPONENT(TCDBInplaceGridComboBox, cPM);
  COMPONENT(TCheckListBox, chklstDD);

 protected:
  void Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color) override;

 private:
  void LayOutColumns(const QStringList& orders);
  void ShowFigures(DataSet& record);
  /// Enter lists the product's orders, and runs no query.
  void cPMKeyDown(TObject* sender, int& key, TShiftState shift);
};

}  // namespace pelmora
