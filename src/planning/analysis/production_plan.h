// 生产计划: the analysis of any number of sales-order lines together.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "planning/analysis/tree_analysis.h"

namespace pelmora {

// Gathers order lines into one plan: SpeedButton1Click fills selectGrid through OpenOrderLines and
// pops it up, then btnOkClick passes the selected rows to TakeLines.
class TfdMPSDan3 : public TfdTreeAnalysisBase {
  PELMORA_CLASS(TfdMPSDan3, TfdTreeAnalysisBase);

 public:
  COMPONENT(TCDBInplaceGridComboBox, cKH);

  // The picker of order lines.
  COMPONENT(TPanel, panelDDSelect);
  COMPONENT(TCDBDateTimePicker, For1);
  // The last day counts in full: with To1 on the 10th, the query takes order times before the
  // 11th.
  COMPONENT(TCDBDateTimePicker, To1);
  COMPONENT(TkvGrid, selectGrid);

 protected:
  void Construct() override;
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
  // When a stored plan's number changes, its tree and suggestion rows must move along, since
  // RowsIn finds them by that number alone.
  bool BeforeSaveBill() override;

  AnalysisOptions ReadOptions() const override;
  StoredRows RowsIn(const QString& table, const QString& number) const override;
  TreeRecords TreeQuery(const QString& number) const override;
  PurchaseRules RulesForPurchasing() const override;
  Sql MadeOrdersCondition() const override;
  TkvGrid& ManufacturingSuggestions() const override { return *grdSCJY; }

 private:
  Sql OpenOrderLines() const;
  void Grid1DataSave(TObject* sender, DataSet& line, int row) { TfdCustomBaseClass::Grid1DataSave(sender, line, row); }
  void SpeedButton1Click();
  void btnGetSelectClick() { LoadRows(*selectGrid, OpenOrderLines()); }
  void btnOkClick();
};

}  // namespace pelmora
