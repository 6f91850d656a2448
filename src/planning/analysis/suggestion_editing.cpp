// Editing the suggestion grids.

#include "frame/binding/item_lists.h"
#include "frame/host_objects.h"
#include "planning/analysis/analysis_form.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/engine/planning_data.h"
#include "platform/core/text.h"
#include "platform/ui/modal.h"

namespace pelmora {

void TfdAnalysisBase::Grid1SelectCell(TObject* sender, int col, int row, bool& can_select) {
  Inherited::Grid1SelectCell(sender, col, row, can_select);
  // The list of BOMs is filled only when a cell of that column in Grid1 is selected, since it
  // depends on the row's product; a column in button style gets none.
  if (sender != Grid1 || !IsColumn(*Grid1, col, Col::kBom) || Grid1->GetColStyle(col) == cdButton) return;
  const Sql boms("SELECT 编号 FROM BOMDB WHERE 产品编号=? ORDER BY ", {Grid1->GetValueCells("产品编号", row)});
  LoadColumnItemsByName(boms + kDefaultBomOrder, 1, *Grid1, HeaderOf(Col::kBom));
}

void TfdAnalysisBase::SuggestionSetEditText(TObject* sender, int col, int row, const QString&) {
  if (!IsIdle()) return;
  auto& grid = dynamic_cast<TkvGrid&>(*sender);
  MarkCellEdited(grid, [&] {
    MarkChanged(grid);
    // While the cell is still being typed in, the entry waits for SuggestionEndEdit; text set in
    // another way is taken in at once.
    if (!IsBeingTyped(grid, col, row)) SuggestionEntered(grid, col, row);
  });
}

void TfdAnalysisBase::SuggestionEndEdit(TObject* sender, TControl*, int col, int row, const QString&) {
  SuggestionEntered(dynamic_cast<TkvGrid&>(*sender), col, row);
}

/// What has been ordered cannot become another material.
void TfdAnalysisBase::grdJYSelectCell(TObject* sender, int col, int row, bool& can_select) {
  Inherited::Grid1SelectCell(sender, col, row, can_select);
  TCDColumn* key = grdJY->ColumnByHeader("物料编号");
  if (row < 1 || !can_select || !key || key->ReadOnly()) return;
  // The lock belongs to the column, not to the cell, so it is set both ways: a row with 5 ordered
  // locks it, and moving to a row with 0 opens it again.
  key->SetTmpRdOnly(QuantityOf(grdJY->GetValueCells("已下单量", row)) > 0);
}

// Tag holds the mode, 0 being off. Returns the mode after the switch.
bool TfdAnalysisBase::ToggleEditMode(TAction& action, const QString& caption) {
  const bool on = action.Tag() == 0;
  action.SetTag(on);
  action.SetCaption(on ? "结束" + caption : caption);
  return on;
}

void TfdAnalysisBase::LockColumns(TkvGrid& grid, bool locked) {
  grid.HideEdit();
  for (TCDColumn* column : grid.Columns().Items()) column->SetTmpRdOnly(locked);
}

void TfdAnalysisBase::aEditWLXQExecute() { LockColumns(*grdJY, !ToggleEditMode(*aEditWLXQ, "修改需求物料")); }

void TfdAnalysisBase::aEditSCXQExecute() {
  const bool on = ToggleEditMode(*aEditSCXQ, "修改生产需求产品");
  TCDColumn& key = *grdSCJY->Columns()[grdSCJY->GetKeyCol()];
  key.SetReadOnly(!on);
  key.SetTmpRdOnly(!on);
}

void TfdAnalysisBase::AskDateForAllRows(Col col, const QString& proposal) {
  grdJY->HideEdit();
  QString answer = proposal;
  if (!InputQuery("输入", "请录入" + HeaderOf(col), answer)) return;
  // Blank input clears the date in all rows. The text is converted before the loop, so a failure
  // there leaves every row as it was.
  const QString date = Trim(answer).isEmpty() ? QString() : DateToStr(StrToDateTime(Trim(answer)));
  GridSheet rows(*grdJY);
  for (int row = 1; row < rows.End(); ++row) rows.Set(col, row, date);
  MarkChanged(*grdJY);
}

void TfdAnalysisBase::N7Click() {
  grdJY->HideEdit();
  PlanningData data(*HostDB, {});
  GridSheet rows(*grdJY);
  for (int row = 1; row < rows.End(); ++row) {
    const TDateTime ordered = StrToDateTime(rows.Text(Col::kOrderDate, row));
    // An order date on the 1st and 10 lead days give the 11th.
    rows.Set(Col::kDueDate, row, DateToStr(ordered + data.Master(rows.Text(Col::kMaterial, row)).LeadDays()));
    // Marked row by row, so that rows already set count as changed if a later one raises.
    MarkChanged(*grdJY);
  }
}

}  // namespace pelmora
