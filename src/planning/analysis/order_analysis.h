// 订单物料需求分析: the analysis of one sales order, whose number it bears.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "planning/analysis/tree_analysis.h"

namespace pelmora {

class TfdDDMrpDan : public TfdTreeAnalysisBase {
  PELMORA_CLASS(TfdDDMrpDan, TfdTreeAnalysisBase);

 public:
  COMPONENT(TCDBInplaceGridComboBox, cbxDD);
  COMPONENT(TCDBEdit, cKH);
  COMPONENT(TCDBEdit, edtKHDM);

 protected:
  void Construct() override;
  void InitNewBill() override;
  void LoadBill(const QString& number) override;
  void AfterLoadBill(const QString& number) override;
  SaveResult CheckBillData() override;
  bool BeforeSaveBill() override;
  bool ConfirmDelete() override;
  bool DeleteBill() override;
  bool AfterDeleteBill() override;

  AnalysisOptions ReadOptions() const override;
  StoredRows RowsIn(const QString& table, const QString& number) const override;
  StoredRows PurchaseRows(const QString& number) const override;
  PurchaseRules RulesForPurchasing() const override;
  Sql MadeOrdersCondition() const override;
  Col ReservationExpiryColumn() const override { return Col::kDueDate; }

 private:
  bool OfferEarlierAnalysis(const QString& order);
  void TakeOrder(const QString& order);
  void ShowOrderHead(const QString& order);
  void cbxDDSetNewText(TObject* sender, const QString& text);
  void Grid1DataSave(TObject* sender, DataSet& line, int row);

  /// The analysis whose rows these are: this one, or the production plan that took the order's lines.
  QString Holder(const QString& number) const { return plan_.isEmpty() ? number : plan_; }
  bool IsHeldByPlan() const { return !plan_.isEmpty(); }

  /// The customer's own warehouse, when only its stock is to count.
  QString DedicatedWarehouse;
  QString plan_;
};

}  // namespace pelmora
