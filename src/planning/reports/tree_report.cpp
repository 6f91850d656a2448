/*
 * Loads report rows as a tree: Grid1DataGet gives each row its level while the query fills the
 * grid, and ShowBranches needs those levels afterwards.
 */
#include "planning/reports/tree_report.h"

#include "planning/tree_outline.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfbTreeBase) {
  DEFINITION("tree_report");
  HANDLER(Grid1DataGet);
  HANDLER(Grid1GetCellBold);
  HANDLER(Grid1CanDelete);
}

void TfbTreeBase::ClearTree() {
  Grid1->Reset();
  ClearGridRows(*Grid1);
  ShowRowCount();
}

bool TfbTreeBase::LoadTree(const Sql& query, const LoadOptions& options) {
  const Weak self(this);
  ClearTree();
  LoadQuery(query, options);
  // The form may be gone when the load returns, so self is tested before any member is used.
  if (!self || !HasDataRows()) return false;
  ShowBranches(*Grid1);
  return true;
}

void TfbTreeBase::Grid1DataGet(TObject*, DataSet& record, int row) { Grid1->SetRowLevels(row, LevelOf(record)); }

void TfbTreeBase::Grid1GetCellBold(TObject*, int, int row, bool& bold) {
  bold = IsDataRow(row) && (Grid1->RowLevels(row) == 0 || Grid1->RowHasChildren(row));
}

}  // namespace pelmora
