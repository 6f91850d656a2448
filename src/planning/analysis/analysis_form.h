// What all requirement analyses share: a page of lines, the two pages of suggestions, storing them, and the documents
// that are made from them.
//
// An analysis gives its form file the Columns of Grid1, grdSCJY and grdJY, its run button on palLineTools and its
// options on TabSheet1. It puts Grid1 on TabSheet5, fills the suggestion grids, and says where they are stored.
// A grid is written by the next save while its SavePending is not 0.
#pragma once

#include "docbase/document_form.h"
#include "planning/analysis/document_making.h"
#include "planning/analysis/stored_rows.h"
#include "planning/engine/options.h"

namespace pelmora {

class TCheckListBox;
class TTabSheet;

/// Items of the option boxes.
inline constexpr char kNetRequirementChoice[] = "净需求量";
inline constexpr char kUsageChoice[] = "用量";
inline constexpr char kForwardDatesChoice[] = "采购订单下单时间顺推";
inline constexpr char kAllLevelsChoice[] = "至尾阶";

class TfdAnalysisBase : public TfdCustomBaseClass {
  PELMORA_CLASS(TfdAnalysisBase, TfdCustomBaseClass);

 public:
  COMPONENT(TPageControl, PageControl1);
  COMPONENT(TkvGrid, grdSCJY);
  COMPONENT(TkvGrid, grdJY);
  COMPONENT(TCDBCheckBox, chkZL);

  COMPONENT(TComboBox, cbxDDFX);
  COMPONENT(TComboBox, cbxCGFX);
  COMPONENT(TComboBox, cbxCGJHDate);
  COMPONENT(TComboBox, cbxFloor);
  COMPONENT(TCheckBox, chkDJ);

 protected:
  // What an analysis states.
  virtual StoredRows PurchaseRows(const QString& /*number*/) const { return {}; }
  virtual StoredRows ProductionRows(const QString& /*number*/) const { return {}; }
  /// By default the orders name the analysis as their source, and are numbered after it when chkDJ is ticked.
  virtual PurchaseRules RulesForPurchasing() const;
  /// A condition on CGDDB: the orders that were made from the stored analysis.
  virtual Sql MadeOrdersCondition() const;
  /// Whose rows of the kind 制令单 Button4 orders.
  virtual TkvGrid& ManufacturingSuggestions() const { return *grdJY; }
  /// The date of the first line at which a reservation expires.
  virtual Col ReservationExpiryColumn() const { return Col::kFinishDate; }
  /// A cell of grdJY or grdSCJY has its whole new text: typed and left, or entered from code.
  virtual void SuggestionEntered(TkvGrid& /*grid*/, int /*col*/, int /*row*/) {}

  void Construct() override;
  void InitNewBill() override;
  void LoadBill(const QString& number) override;
  /// Replaces the rows of both suggestion grids by their records.
  virtual void LoadSuggestions(const QString& number);
  void CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) override;
  bool SaveBillData() override;
  /// Also asks whether the purchase orders made from the analysis go with it.
  bool ConfirmDelete() override;
  bool DeleteBill() override;
  bool AfterDeleteBill() override;

  /// Empties the results so that the next save removes their records.
  virtual void ClearResults();
  void ClearResultsOf(TkvGrid& grid);
  /// Marks the grid for saving, and the document as changed.
  void MarkChanged(TkvGrid& grid);
  /// Stores one suggestion grid apart from the document, if it is marked.
  void SaveSuggestionsAlone(TkvGrid& grid);
  /// Takes into a stored grid what other windows have stored of its rows since it was loaded.
  void TakeOverStoredChanges(TkvGrid& grid);
  /// Fills in 已交数量 and 未交数量 of the rows that went into purchase orders.
  void ShowPurchaseProgress();
  /// The text of 分解层数, where 至尾阶 stands for `all_levels`. Raises for any other that is no whole number.
  int DepthChoice(int all_levels) const;
  static Basis BasisChosenIn(const TComboBox& box);
  /// The list of the grid's 物料编号: the materials of the ticked classes, or else of those in the comma text.
  static void OfferMaterials(TkvGrid& grid, TCheckListBox& classes, const QString& default_classes);
  /// Runs a calculation and shows its failure. False then.
  static bool Calculate(const std::function<void()>& calculation);

  /// Switches an edit mode, which is kept in the action's Tag, and answers whether it is now on.
  static bool ToggleEditMode(TAction& action, const QString& caption);
  static void LockColumns(TkvGrid& grid, bool locked);

  void aSaveExecute();
  void Grid1DataSave(TObject* sender, DataSet& line, int row);
  void chkZLClick();

  COMPONENT(TTabSheet, TabSheet5);
  COMPONENT(TCheckListBox, chklstWLLB);
  COMPONENT(TCheckListBox, chklstSCLB);

 private:
  // analysis_form.cpp
  StoredRows RowsOf(const TkvGrid& suggestions, const QString& number) const;
  bool SaveSuggestions(TkvGrid& grid);
  bool SavePurchaseSuggestions() { return SaveSuggestions(*grdJY); }
  bool SaveProductionSuggestions() { return SaveSuggestions(*grdSCJY); }
  bool DeleteMadeOrders();
  void SuggestionDataSave(TObject* sender, DataSet& record, int row);
  LoadedRows& LoadedOf(const TkvGrid& grid) { return &grid == grdJY ? loaded_purchases_ : loaded_production_; }

  // suggestion_editing.cpp
  void AskDateForAllRows(Col col, const QString& proposal);
  void Grid1SelectCell(TObject* sender, int col, int row, bool& can_select);
  void SuggestionSetEditText(TObject* sender, int col, int row, const QString& text);
  void SuggestionEndEdit(TObject* sender, TControl* editor, int col, int row, const QString& text);
  void GridRowsChanged(TObject* sender) {
    auto& grid = dynamic_cast<TkvGrid&>(*sender);
    MarkChanged(grid);
    ShowCurrentPosition(grid);
  }
  void grdJYSelectCell(TObject* sender, int col, int row, bool& can_select);
  void aEditWLXQExecute();
  void aEditSCXQExecute();
  void N5Click() { AskDateForAllRows(Col::kOrderDate, DateToStr(Today())); }
  void N6Click() { AskDateForAllRows(Col::kDueDate, grdJY->GetValueCell("交货时间", 1)); }
  void N7Click();
  /// The Tag of the menu item is the print mode.
  void N9Click(TObject* sender);

  // suggestion_documents.cpp
  bool IsStoredAsShown();
  bool CheckSuggestionRows();
  void MakeDocuments(TkvGrid& grid, const std::function<void(Sheet&, const DocumentMade&)>& make);
  void Reserve(TkvGrid& rows, Col material);
  void Button3Click();
  void Button4Click();
  void BitBtn1Click() { Reserve(*Grid1, Col::kProduct); }
  void BitBtn2Click() { Reserve(*grdJY, Col::kMaterial); }
  void BitBtn9Click();
  void grdJYCellDblClick(TObject* sender, int col, int row, bool valid);

  COMPONENT(TAction, aEditWLXQ);
  COMPONENT(TAction, aEditSCXQ);

  /// The answer of ConfirmDelete, for the delete that follows it.
  bool deletes_made_orders_ = false;
  LoadedRows loaded_purchases_;
  LoadedRows loaded_production_;
};

}  // namespace pelmora
