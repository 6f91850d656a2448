/*
 * Ties the product box to the chosen sales order, colours rows by how much was issued, and turns a
 * double-click on a quantity into a call that the derived report answers. A derived report first
 * passes its condition through AsksForCondition, and builds the one for the report it opens with
 * RowCondition.
 */
#include "planning/reports/order_tree_report.h"

#include "frame/binding/item_lists.h"
#include "frame/text/conversions.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfbOrderTreeBase) {
  DEFINITION("order_tree_report");
  HANDLER(cbxDDSetNewText);
}

bool TfbOrderTreeBase::AsksForCondition(const Sql& condition) {
  if (condition.IsEmpty() && !grpQuery->Visible()) ShowSearchPanel(true);
  return condition.IsEmpty();
}

void TfbOrderTreeBase::cbxDDSetNewText(TObject*, const QString& text) {
  LoadSQLToGridCombo({"SELECT DISTINCT 成品编号,成品名称 FROM MRP_SGLBOM_B WHERE 订单号=? ORDER BY 成品编号", {text}},
                     0, *cbxCP, true);
}

// The column is ignored, so a row has one colour throughout. Nothing issued is tested first, so 0
// of 0 is black and not grey. Of 10 needed, 10 issued is grey, 12 white on red, and 4 red on a
// pale ground.
void TfbOrderTreeBase::Grid1GetCellColor(TObject*, int, int row, TColor& brush_color, TColor& font_color) {
  const int needed_col = Grid1->FindColumn("总用量");
  const int issued_col = Grid1->FindColumn("已领数量");
  if (needed_col < 0 || issued_col < 0 || !IsDataRow(row)) return;
  const long double needed = TextToFloatDef(Grid1->GetCells(needed_col, row));
  const long double issued = TextToFloatDef(Grid1->GetCells(issued_col, row));
  std::tie(brush_color, font_color) = issued == 0        ? std::pair(clWhite, clBlack)
                                      : issued == needed ? std::pair(clWhite, Rgb(128, 128, 128))
                                      : issued > needed  ? std::pair(clRed, clWhite)
                                                         : std::pair(Rgb(255, 254, 238), clRed);
}

void TfbOrderTreeBase::Grid1CellDblClick(TObject* sender, int col, int row, bool valid) {
  if (!IsDataRow(row)) return;
  // An order's number may consist of digits, too.
  if (IsNumberKind(Grid1->GetColStyle(col)) && TextToFloatDef(Grid1->GetCells(col, row)) != 0) {
    // Row 0 holds the headers, and the header's text tells the derived report which quantity was
    // meant.
    OpenDocumentsBehind(Grid1->GetCells(col, 0), row);
  } else {
    Inherited::Grid1CellDblClick(sender, col, row, valid);
  }
}

Sql TfbOrderTreeBase::RowCondition(int row, const QString& order_field, const QString& material_field) const {
  return {order_field + "=? AND " + material_field + "=?",
          {Grid1->GetValueCells("订单号", row), Grid1->GetValueCells("物料编号", row)}};
}

}  // namespace pelmora
