// The base of the two analyses that start from sales orders. Their lines are exploded into a requirement tree, the
// tree is netted, and the suggestions are built from it; the calculating is the engine's.
#pragma once

#include <functional>

#include "planning/analysis/analysis_form.h"
#include "planning/engine/order_lines.h"

namespace pelmora {

class TMenuItem;
struct PlanRecords;

class TfdTreeAnalysisBase : public TfdAnalysisBase {
  PELMORA_CLASS(TfdTreeAnalysisBase, TfdAnalysisBase);

 public:
  COMPONENT(TkvGrid, grdsglBom);
  COMPONENT(TButton, btnRunFX);

  COMPONENT(TComboBox, cbxSCFX);
  COMPONENT(TCheckBox, chkatrDDWL);
  COMPONENT(TCheckBox, chkattrKHCK);
  COMPONENT(TCheckBox, chkattrCSG);
  COMPONENT(TCheckBox, chkattrZTSJ);
  COMPONENT(TCheckBox, chkattrTHL);
  COMPONENT(TCheckBox, chkattrLJQD);

 protected:
  void PrepareReportData() override;
  /// An override adds what its kind does differently.
  virtual AnalysisOptions ReadOptions() const;
  /// The analysis's records in one of the two tables that both kinds write.
  virtual StoredRows RowsIn(const QString& /*table*/, const QString& /*number*/) const { return {}; }
  /// The tree's records, and what puts them in the order of its rows once they are read.
  struct TreeRecords {
    StoredRows rows;
    PlaceRecord place = {};
    /// The fields that `place` reads.
    QStringList ranked_by = {};
  };
  virtual TreeRecords TreeQuery(const QString& number) const { return {RowsIn(kTreeTable, number)}; }

  void Construct() override;
  void InitNewBill() override;
  void LoadBill(const QString& number) override;
  void LoadSuggestions(const QString& number) override;
  SaveResult CheckBillData() override;
  bool SaveBillData() override;
  bool AfterDeleteBill() override;
  StoredRows PurchaseRows(const QString& number) const override;
  StoredRows ProductionRows(const QString& number) const override;
  void SuggestionEntered(TkvGrid& grid, int col, int row) override;
  void ClearResults() override;

  /// Replaces the lines.
  void TakeLines(const std::vector<OrderLine>& ordered);
  /// Refuses, with its message, when another analysis has stored one of the lines meanwhile. `own` are the
  /// 计划单号 under which this one stores them. Inside the save, so that no other can store them after the check.
  bool AreLinesFree(const QStringList& own);

  static constexpr char kTreeTable[] = "MRP_SGLBOM_B";
  static constexpr char kSuggestionTable[] = "MRP_JY_B";

 private:
  struct Calculation;

  // tree_analysis.cpp
  void PrepareGrid(TkvGrid& grid);
  int GetExplodeDepth() const;
  /// 自动使用替代料, which covers only what is short of the net requirement.
  bool SubstitutesAutomatically(const AnalysisOptions& options) const;
  /// From the tree as the grid shows it, which the planner may have edited.
  void BuildSuggestions();
  /// From the tree's records, which then give the rows that made a suggestion their 单据类型. `write_tree` writes them
  /// into the tree before the new suggestions are written from it.
  void BuildSuggestions(Calculation& calculation, PlanRecords& records, const std::function<void()>& write_tree);
  void SaveBomTree();
  void btnRunFXClick();
  void cbxDDFXChange();
  void chkZLClick();
  void PageControl1Change();

  // tree_editing.cpp
  void TreeChanged();
  /// Also shows the count of lines, which no selection refreshes.
  void TreeRowsChanged();
  void TreeCellEntered(int col, int row);
  bool IsShortRow(int row) const;
  void grdsglBomSetEditText(TObject* sender, int col, int row, const QString& text);
  void grdsglBomEndEdit(TObject*, TControl*, int col, int row, const QString&) { TreeCellEntered(col, row); }
  void grdsglBomAfterInsertLine(TObject* sender, int line, int old_line);
  bool grdsglBomCanDelete(TObject* sender, int line, int mode);
  void grdsglBomGetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color);
  void grdsglBomContextPopup();
  bool Grid1CanDelete(TObject* sender, int line, int mode);
  void aEditSGLBOMExecute();
  void menuitemTHClick();

  COMPONENT(TTabSheet, TabSheet7);
  COMPONENT(TAction, aEditSGLBOM);
  COMPONENT(TMenuItem, menuitemTH);

  /// The tree has changed since the suggestions were built.
  bool suggestions_stale_ = false;
  FlagRaisedByEdits<> stale_by_edits_;

  COMPONENT(TfrUserDataset, frdJYRowData);
  COMPONENT(TfrUserDataset, frdSCJYRowData);
  COMPONENT(TfrUserDataset, frdSGLBomRowData);
};

}  // namespace pelmora
