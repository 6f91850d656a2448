// What follows when the planner edits the requirement tree, or a material or supplier of a suggestion.

#include "planning/analysis/calculation.h"
#include "planning/engine/suggestions.h"
#include "platform/core/text.h"
#include "platform/ui/menu.h"

namespace pelmora {

// Reads the whole tree out of the grid, lets `net` change the records and writes the changes back.
// `then` also gets the write-back, so that it can have the tree written before what it builds from
// it. The call at the end serves a `then` that did not use it, and the callers that pass none.
void TfdTreeAnalysisBase::Calculation::NetAgain(const std::function<void(Netting&)>& net, const Then& then) {
  PlanRecords records = ReadTree(tree);
  Netting netting(records, lines, *data, options);
  const std::function<void()> write_back = Once([&] { WriteChanges(records, tree, options); });
  try {
    net(netting);
    if (then) then(records, write_back);
  } catch (...) {
    // What was netted before the failure still reaches the grid; the caller then gets the
    // exception.
    write_back();
    throw;
  }
  write_back();
}

void TfdTreeAnalysisBase::TreeChanged() {
  MarkChanged(*grdsglBom);
  suggestions_stale_ = true;
}

void TfdTreeAnalysisBase::TreeRowsChanged() {
  TreeChanged();
  ShowCurrentPosition(*grdsglBom);
}

void TfdTreeAnalysisBase::grdsglBomSetEditText(TObject*, int col, int row, const QString&) {
  if (!IsIdle()) return;
  // Must be read before TreeChanged raises the flag, because Follow is given the state from before
  // this edit.
  const bool was_stale = suggestions_stale_;
  MarkCellEdited(*grdsglBom, [&] {
    TreeChanged();
    // A cell still being typed in is left to grdsglBomEndEdit, so that a half-typed quantity is
    // not handed down.
    if (!IsBeingTyped(*grdsglBom, col, row)) TreeCellEntered(col, row);
  });
  stale_by_edits_.Follow(*grdsglBom, suggestions_stale_, was_stale);
}

// Two columns have consequences: a material code fills in its row, and a handed-down quantity nets
// the branch again and rebuilds the suggestions. A row without a BOM has no parts to pass the
// quantity to, so nothing follows there.
void TfdTreeAnalysisBase::TreeCellEntered(int col, int row) {
  Calculation calculation(*this);
  if (IsColumn(*grdsglBom, col, Col::kMaterial) && !calculation.tree.IsBlank(Col::kMaterial, row)) {
    calculation.Rows().EnterMaterial(row);
  } else if (IsColumn(*grdsglBom, col, Col::kHandedDown) && !calculation.tree.IsBlank(Col::kBom, row)) {
    const bool with_substitutes = SubstitutesAutomatically(calculation.options);
    calculation.NetAgain([&](Netting& netting) { netting.NetBranch(row, with_substitutes); },
                         [&](PlanRecords& records, const std::function<void()>& write_back) {
                           BuildSuggestions(calculation, records, write_back);
                         });
  }
}

void TfdTreeAnalysisBase::grdsglBomAfterInsertLine(TObject*, int line, int old_line) {
  TkvGrid& tree = *grdsglBom;
  Calculation(*this).Rows().PlaceBeside(line, old_line);
  // Branches are told by level, so the new row needs the level of the row it was inserted from.
  tree.SetRowLevels(line, tree.RowLevels(old_line));
  const int tree_col = tree.FindColumn(tree.TreeCol());
  tree.SetIcons(tree_col, line, tree.GetIcons(tree_col, old_line));
  TreeRowsChanged();
}

bool TfdTreeAnalysisBase::grdsglBomCanDelete(TObject*, int line, int) {
  Calculation(*this).Rows().HandOnFigures(line);
  return true;
}

bool TfdTreeAnalysisBase::Grid1CanDelete(TObject* sender, int line, int) {
  if (sender != Grid1) return false;
  Calculation calculation(*this);
  const int row = calculation.Rows().RowOfLine(calculation.lines, line);
  // No tree row stands for this line, so the line goes alone.
  if (row == 0) return true;
  // The product's own substitutes follow its branch.
  do {
    // `row` is not advanced: the rows below move up, and the next candidate then stands at the
    // same index.
    grdsglBom->DeleteLine(row);
  } while (!calculation.tree.IsBlank(Col::kSubstituteMark, row));
  return true;
}

void TfdTreeAnalysisBase::aEditSGLBOMExecute() {
  LockColumns(*grdsglBom, !ToggleEditMode(*aEditSGLBOM, "修改需求物料"));
  Grid1ColumnMoved();  // the header menu shows which columns are read-only
}

bool TfdTreeAnalysisBase::IsShortRow(int row) const {
  // 10 required with 4 available is short, 10 with 10 is not, and a row that requires nothing
  // never is.
  return Netting::IsShort(QuantityOf(grdsglBom->GetValueCells(QStringLiteral("需求量"), row)),
                          QuantityOf(grdsglBom->GetValueCells(QStringLiteral("可用量"), row)));
}

void TfdTreeAnalysisBase::grdsglBomGetCellColor(TObject*, int, int row, TColor&, TColor& font_color) {
  if (row < 1) return;
  // Tested first, so a substitute row stays grey even when it is short itself.
  if (!grdsglBom->GetValueCells(QStringLiteral("替代料"), row).isEmpty()) {
    font_color = Rgb(128, 128, 128);
  } else if (IsShortRow(row)) {
    font_color = Rgb(0, 64, 128);
  }
}

void TfdTreeAnalysisBase::grdsglBomContextPopup() { menuitemTH->SetVisible(IsShortRow(grdsglBom->Row())); }

void TfdTreeAnalysisBase::menuitemTHClick() {
  grdsglBom->HideEdit();
  const int row = grdsglBom->Row();
  // No follow-up is passed, so this nets and writes the tree without building suggestions from it.
  Calculation(*this).NetAgain([row](Netting& netting) { netting.CoverShortage(row); });
}

void TfdTreeAnalysisBase::SuggestionEntered(TkvGrid& grid, int col, int row) {
  Calculation calculation(*this);
  GridSheet suggestions(grid);
  if (IsColumn(grid, col, Col::kSupplier)) {
    // A new supplier changes the price, in either grid. A new material code is filled in by the
    // rules of its grid: purchases in grdJY, production in the other.
    PriceFromSupplier(suggestions, row, *calculation.data);
  } else if (grid.IsKeyCol(col) && &grid == grdJY) {
    EnterPurchaseMaterial(suggestions, row, *calculation.data);
  } else if (grid.IsKeyCol(col)) {
    EnterProductionMaterial(suggestions, row, *calculation.data, calculation.options);
  }
}

}  // namespace pelmora
