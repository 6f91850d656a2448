// 订单物料领用状况表: what was issued for the materials of sales orders, and what that cost.
#pragma once

#include "planning/reports/costing.h"
#include "planning/reports/order_tree_report.h"

namespace pelmora {

class TfbDDWLLYBiao : public TfbOrderTreeBase {
  PELMORA_CLASS(TfbDDWLLYBiao, TfbOrderTreeBase);

 public:
  void RefreshData() override;

  COMPONENT(TkvComboBox, cbxJG);

 protected:
  void OpenDocumentsBehind(const QString& header, int row) override;
  void Grid1DataGet(TObject* sender, DataSet& record, int row) override;

 private:
  std::vector<CostRow> costs_;
};

}  // namespace pelmora
