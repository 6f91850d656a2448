// 制令单物料需求分析: what one manufacturing order needs made and bought. It bears the order's number.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "planning/analysis/analysis_form.h"

namespace pelmora {

class TfdZLMrp3Dan : public TfdAnalysisBase {
  PELMORA_CLASS(TfdZLMrp3Dan, TfdAnalysisBase);

 public:
  COMPONENT(TCDBInplaceGridComboBox, cbxZLD);

 protected:
  void PrepareReportData() override;
  void Construct() override;
  void InitNewBill() override;
  void AfterLoadBill(const QString& number) override;
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
  SaveResult CheckBillData() override;
  bool SaveBillData() override;

  StoredRows PurchaseRows(const QString& number) const override;
  StoredRows ProductionRows(const QString& number) const override;
  PurchaseRules RulesForPurchasing() const override;
  void SuggestionEntered(TkvGrid& grid, int col, int row) override;

 private:
  AnalysisOptions ReadOptions() const;
  int GetExplodeDepth() const;
  void RunAnalysis();
  bool StoreResultsAtOnce();
  void LinkMadeOrders();
  void SavePurchaseSuggestions();
  void SaveProductionSuggestions() { RewriteRows(*grdSCJY, ProductionRows(Number())); }

  bool OfferEarlierAnalysis(const QString& order);
  void ShowOrderHead(const QString& order);

  void cbxZLDSetNewText(TObject* sender, const QString& text);
  void Grid1InplaceButtonClick(TObject* sender, int row, int col);
  void Button5Click();
  void cbxCGFXChange();

  /// The grids hold a run that is not stored yet, and that replaces every stored suggestion.
  bool has_new_results_ = false;

  COMPONENT(TfrUserDataset, frUserDataset2);
  COMPONENT(TfrUserDataset, frUserDataset3);
};

}  // namespace pelmora
