// 从物料需求分析导出制令单: the production suggestions of all analyses, to be edited, split and made into
// manufacturing orders. Edits are stored when an order was made, or on request.
#pragma once

#include "controls/data/data_combo_boxes.h"
#include "controls/data/data_controls.h"
#include "controls/edits/date_edit.h"
#include "planning/analysis/stored_rows.h"
#include "reportbase/report_form.h"

namespace pelmora {

class DraftDocument;

class TfWLFXToZZBiao : public TfbiaoBaseClass {
  PELMORA_CLASS(TfWLFXToZZBiao, TfbiaoBaseClass);

 public:
  void RefreshData() override;

  COMPONENT(TCDBInplaceGridComboBox, cbxDD);
  COMPONENT(TkvPopupCalendar, For1);
  COMPONENT(TkvPopupCalendar, To1);
  COMPONENT(TCDBCheckBox, chkLoad);
  COMPONENT(TCDBCheckBox, chkJYL);
  COMPONENT(TkvGrid, grdWL);
  COMPONENT(TkvGrid, grdWLGYS);

 protected:
  void Construct() override;
  void Grid1CellDblClick(TObject* sender, int col, int row, bool valid) override;

 private:
  enum class SplitBy { kMaterial, kDepartment };

  QString Cell(const QString& header, int row) const { return Grid1->GetValueCells(header, row); }

  // suggestion_list.cpp
  /// Without the choices of what to leave out.
  Sql ListSelection() const;
  Sql ListCondition();
  QStringList UnorderedRests() const;
  bool IsChosen(int row) const;
  bool IsManufactured(int row) const;
  bool CheckRowsForOrders();
  bool OrderLine(DraftDocument& order, int row);
  StoredRows CatchUpWithRecords();
  /// False when the grid has refused, and said why.
  bool SaveLines();
  void N8Click();
  void N10Click() { SaveLines(); }
  void Grid1DataSave(TObject* sender, DataSet& record, int row);
  void Grid1SetEditText(TObject* sender, int col, int row, const QString& text);
  void gridmenuitemDownClick();

  // suggestion_splitting.cpp
  int FindOpenLine(const TkvGrid& shares, int share, int line, SplitBy by) const;
  void Split(TkvGrid& shares, const Sql& others, const QString& department, SplitBy by);
  void TakeShares(const TkvGrid& shares, int line, SplitBy by);
  void BalanceShares(TkvGrid& shares, int col, int row);
  void menuitemSKDClick();
  void N11Click();
  void grdWLSetEditText(TObject* sender, int col, int row, const QString& text);
  void grdWLEndEdit(TObject* sender, TControl* editor, int col, int row, const QString& text);
  void Grid1AfterInsertLine(TObject* sender, int line, int old_line);

  /// Of the line written last, for the new lines below it.
  QString analysis_number_;
  long double split_total_ = 0;
};

}  // namespace pelmora
