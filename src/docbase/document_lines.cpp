// Editing the lines.

#include <algorithm>

#include "docbase/document_form.h"
#include "frame/data/queries.h"
#include "frame/grids/grid_loading.h"
#include "frame/grids/grid_lookup.h"
#include "frame/grids/number_display.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"

namespace pelmora {

// Reacts to what the user does in the line grids: it edits or deletes lines, fills serial columns,
// shows stock and position in the status bar, and limits quantities to the stock. An edited cell
// comes in here, and the key column decides its course: emptied, it deletes the line; filled, it
// goes through CellTextChanged first and then has the empty serial columns of the row computed.
// The grid menu works on the grid remembered when it popped up.
void TfdCustomBaseClass::Grid1SetEditText(TObject* sender, int col, int row, const QString& text) {
  auto& grid = dynamic_cast<TkvGrid&>(*sender);
  const bool deletes_line = grid.IsKeyCol(col) && text.isEmpty();
  // Code that clears a key cell while the form is not idle must not delete the line under it.
  if (deletes_line && !IsIdle()) return;
  MarkCellEdited(grid, [&] {
    if (deletes_line) {
      grid.DeleteLine(row);
      // The deleted line's figures have to leave the totals.
      grid.CalcTotal();
    } else {
      CellTextChanged(grid, col, row, text);
      if (grid.IsKeyCol(col)) FillSerialColumns(grid, row);
    }
  });
}

// Evaluates each column's SN expression for this row, with current_grid_ set to this grid for the
// duration. Columns marked SaveGrlSN are left out, and a cell that has text keeps it, so entering
// the key again does not change a serial already given.
void TfdCustomBaseClass::FillSerialColumns(TkvGrid& grid, int row) {
  const ScopedValue scripted(current_grid_, &grid);
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    const TCDColumn& column = *grid.Columns()[col];
    if (column.SN().isEmpty() || column.SaveGrlSN() || !grid.GetCells(col, row).isEmpty()) continue;
    grid.SetCells(col, row, RegExCalc(column.SN(), ScriptVariables(), ScriptFunctions()).ToText());
  }
}

void TfdCustomBaseClass::Grid1EndEdit(TObject* sender, TControl*, int col, int, const QString& text) {
  const auto& grid = dynamic_cast<const TkvGrid&>(*sender);
  const QString header = grid.GetCells(col, 0);
  const bool names_material = grid.IsKeyCol(col) && (header == "物料编号" || header == "产品编号") && !text.isEmpty();
  if (!names_material || !HostSettings->IsOn("TSKC")) return;
  // The view can hold several rows for one material, hence the sum.
  const QString stock = GetSQLValue({"SELECT SUM(库存数量) FROM WLYXKC_VIEW WHERE 物料编号=?", {text}});
  SetStatusText(2, "库存量: " + DisplayText(TextToFloatDef(stock), GetNumberDisplaySettings()));
}

// Returns true only if it has cut the quantity down. With 12 asked for and 10 in stock, the user
// is told, quantity becomes 10 and the result is true; with 8 asked for, nothing changes.
bool TfdCustomBaseClass::CheckStockLimit(const QString& material, const QString& warehouse, long double& quantity) {
  constexpr int kDecimals = 6;
  if (!IsIdle() || !HostSettings->IsOn("CKKZ") || material.isEmpty() || warehouse.isEmpty() || quantity <= 0)
    return false;
  const Sql query("SELECT 库存数量 FROM WLKC_VIEW WHERE 物料编号=? AND 仓库名称=?", {material, warehouse});
  // A stock below zero counts as none, so the quantity is never set to a negative figure.
  const long double stock = std::max(TextToFloatDef(GetSQLValue(query), 0), 0.0L);
  // Both sides are rounded to six decimals, so 10.0000004 against a stock of 10 still passes.
  if (RoundTo(quantity, kDecimals) <= RoundTo(stock, kDecimals)) return false;
  ShowInfoMessage(material + "仓存量只有: " + FormatNumber(kDecimals, false, true, stock, false) +
                  ",出库数不能超过库存数");
  quantity = stock;
  return true;
}

void TfdCustomBaseClass::Grid1SelectCell(TObject* sender, int col, int row, bool&) {
  ShowPosition(dynamic_cast<const TkvGrid&>(*sender), col, row);
}

void TfdCustomBaseClass::ShowPosition(const TkvGrid& grid, int col, int row) {
  const QString place = IntToStr(ShownColPlace(grid, col));
  SetStatusText(1, place + "," + IntToStr(row) + " 共 " + IntToStr(grid.LinesInUse()) + " 行");
}

// The focused grid goes before the first one showing; if neither exists, the status bar stays as
// it is.
void TfdCustomBaseClass::ShowPositionInView() {
  const std::vector<TkvGrid*> grids = Grids();
  const auto focused = std::ranges::find_if(grids, [](const TkvGrid* grid) { return grid->Focused(); });
  const auto shown = std::ranges::find_if(grids, [](const TkvGrid* grid) { return grid->Showing(); });
  if (const auto in_view = focused != grids.end() ? focused : shown; in_view != grids.end())
    ShowCurrentPosition(**in_view);
}

// Uses the same pane as ShowPosition, so whichever is called later is what the user sees.
void TfdCustomBaseClass::ShowBillState() { SetStatusText(1, IsNewBill() ? "新增" : "修改", clRed); }

void TfdCustomBaseClass::Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor&) {
  // Row 0 is the header and keeps its own colour.
  if (row >= 1 && dynamic_cast<const TkvGrid&>(*sender).GetColStyle(col) == cdSequence)
    brush_color = Rgb(221, 221, 221);
}

void TfdCustomBaseClass::Grid1KeyDown(TObject*, int& key, TShiftState) {
  if (key != Qt::Key_F2 || palHint->ControlCount() == 0) return;
  palHint->SetVisible(!palHint->Visible());
  palHint->BringToFront();
}

// Becomes null if the sender is not a grid, which gridmenuitemDownClick checks before filling.
void TfdCustomBaseClass::Grid1NCMenuPopup(TObject* sender) { menu_grid_ = dynamic_cast<TkvGrid*>(sender); }

void TfdCustomBaseClass::gridmenuitemDownClick() {
  if (menu_grid_) FillDown(*menu_grid_);
}

}  // namespace pelmora
