// The cursor, the tree, the bottom band and the menus. The editor is in custom_grid_editing.cpp.
#include "controls/grid/custom_grid.h"

#include <QPainter>

#include "controls/edits/inplace_edit.h"
#include "controls/grid/cell_painting.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

void OpenMenu(TControl& grid, const TContextPopupEvent& event, const Weak<TPopupMenu>& menu, QPoint point) {
  bool handled = false;
  event(&grid, point, handled);
  if (handled || !menu) return;
  menu->SetPopupComponent(&grid);
  menu->Popup(point);
}

}  // namespace

PELMORA_PUBLISH(TkvCustomGrid) {
  PROPERTY(FixedCols);
  PROPERTY(FixedColor);
  PROPERTY(MaxRight);
  PROPERTY(UseCtrlReturn);
  PROPERTY(ShortCutKey);
  PROPERTY(TreeCol);
  PROPERTY(ImageList);
  PROPERTY(FixBottomRow);
  PROPERTY(FixBottomHeight);
  PROPERTY(TopPopupMenu);
  PROPERTY(ContentPopupMenu);
  PROPERTY(NCMenu);
  EVENT(OnLoadData);
  EVENT(OnCellMove);
  EVENT(OnItemChange);
  EVENT(OnRowVisible);
  EVENT(OnColVisible);
  EVENT(OnTopContextPopupEvent);
  EVENT(OnContentContextPopupEvent);
  EVENT(OnNCMenuPopup);
}

PELMORA_PUBLISH(TkvDrawGrid) {
  EVENT(OnGetEditText);
  EVENT(OnGetEditMask);
  EVENT(OnSetEditText);
  EVENT(OnEndEdit);
  EVENT(OnGridButtonClick);
  EVENT(OnInplaceButtonClick);
}

TkvCustomGrid::TkvCustomGrid() { Widget()->setAttribute(Qt::WA_InputMethodEnabled); }

TkvCustomGrid::~TkvCustomGrid() = default;

void TkvCustomGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count <= FixedRows()) SetFixedRows(count - 1);
  GridCore::SetRowCount(count);
}

void TkvCustomGrid::SizeChanged(int /*old_col_count*/, int /*old_row_count*/) {
  SetTreeRowCount(RowCount(), false);
  if (edited_.X >= ColCount() || edited_.Y >= RowCount()) DiscardEdit();
}

bool TkvCustomGrid::IsColVisible(int col) const {
  bool visible = true;
  bool handled = false;
  OnColVisible(const_cast<TkvCustomGrid*>(this), col, visible, handled);
  return visible;
}

bool TkvCustomGrid::IsRowVisible(int row) const {
  bool visible = true;
  bool handled = false;
  if (OnRowVisible) OnRowVisible(const_cast<TkvCustomGrid*>(this), row, visible, handled);
  // The row being edited must not vanish under a filter while its text is half typed.
  if (!handled && row >= FixedRows() && row != edited_.Y) visible = visible && PassesFilter(row);
  return visible && (!HasTree() || tree_.IsShown(row));
}

void TkvCustomGrid::MoveCurrent(int col, int row, bool move_anchor, bool show) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) throw EInvalidGridOperation::IndexOutOfRange();
  if (!SelectCell(col, row)) return;
  const TGridCoord from{Col(), Row()};
  // OnSelectCell may have removed rows.
  PlaceCursor({std::min(col, ColCount() - 1), std::min(row, RowCount() - 1)}, move_anchor);
  CellChange(from, {Col(), Row()});
  Options().Has(goAlwaysShowEditor) ? HideEdit() : HideEditor();
  if (show) ClampInView({Col(), Row()});
}

void TkvCustomGrid::CellChange(TGridCoord from, TGridCoord to) { OnCellMove(this, from.X, from.Y, to.X, to.Y); }

void TkvCustomGrid::FocusCell(int col, int row, bool move_anchor) {
  MoveCurrent(col, row, move_anchor, true);
  UpdateEdit();
  Click();
}

void TkvCustomGrid::ResetPosition() {
  HideEditor();
  GridCore::ResetPosition();
}

void TkvCustomGrid::MoveToNextCell(int& col, int& row) const {
  const auto visible_from = [this](int first) {
    while (first < ColCount() && !IsColVisible(first)) ++first;
    return first;
  };
  if (const int next = visible_from(col + 1); next < ColCount()) {
    col = next;
    return;
  }
  const int old_row = row;
  MoveToNextRow(row);
  if (const int first = visible_from(0); row != old_row && first < ColCount()) col = first;
}

void TkvCustomGrid::MoveToLastCell(int& col) const {
  for (--col; col >= 0 && !IsColVisible(col);) --col;
}

void TkvCustomGrid::FindKeyTarget(int& key, TShiftState shift, KeyTarget& target) {
  if (!ShortCutKey().isEmpty() && ShortCutOf(key, shift) == ShortCutKey()) {
    LoadData(Col(), Row());
    return;  // the handler has put the cursor where it wants it
  }
  const bool by_cells = !shift.Has(ssCtrl) && !Options().Has(goRowSelect);
  if (key == Qt::Key_Return && (UseCtrlReturn() || !shift.Has(ssCtrl))) {
    FindEnterTarget(target);
    if (shift.Has(ssCtrl)) key = 0;
  } else if (key == Qt::Key_Left && by_cells) {
    MoveToLastCell(target.current.X);
  } else if (key == Qt::Key_Right && by_cells) {
    MoveToNextCell(target.current.X, target.current.Y);
  } else if (key == Qt::Key_F2 && !shift.Has(ssCtrl)) {
    ShowEditor();
  } else if (key == Qt::Key_Escape && InEdit()) {
    CancelEdit();
    key = 0;
  } else {
    GridCore::FindKeyTarget(key, shift, target);
  }
  // A key that is picked but not yet in its cell is what makes the next row reachable.
  if (target.current.Y > LastSelectableRow()) HideEdit();
}

void TkvCustomGrid::FindEnterTarget(KeyTarget& target) const {
  TGridCoord& cell = target.current;
  if (cell.X < MaxRight() && cell.X < ColCount() - 1) return MoveToNextCell(cell.X, cell.Y);
  cell.X = 0;
  MoveToNextRow(cell.Y);
}

void TkvCustomGrid::SetTreeCol(const QString& header) {
  const bool had_tree = HasTree();
  tree_col_ = header;
  if (!had_tree) SetTreeRowCount(RowCount(), true);
  InvalidateLayout();
}

void TkvCustomGrid::SetTreeRowCount(int count, bool clear) {
  if (!HasTree()) return;
  if (clear) tree_.Resize(0);
  tree_.Resize(count);
}

void TkvCustomGrid::SetRowLevels(int row, int level) {
  tree_.SetLevel(row, level);
  InvalidateGrid();
}

void TkvCustomGrid::SetRowBeginsTree(int row, bool begins) {
  tree_.SetBeginsTree(row, begins);
  InvalidateGrid();
}

void TkvCustomGrid::BuildRowParents() {
  tree_.BuildParents();
  InvalidateLayout();
}

void TkvCustomGrid::SetRowCollapsed(int row, bool collapsed) {
  tree_.SetCollapsed(row, collapsed);
  InvalidateLayout();
  if (!tree_.IsShown(Row()) && row < Row()) SetRow(row);
}

int TkvCustomGrid::TreeBandWidth(int col, int row) const {
  return row > 0 && IsTreeColumn(col) ? (std::max(tree_.Level(row), 0) + 1) * kTreeIndent + 4 : 0;
}

bool TkvCustomGrid::PressCell(TGridCoord cell, TShiftState shift) {
  const bool on_expander = !shift.Has(ssCtrl) && RowHasChildren(cell.Y) &&
                           MousePosition().x() < CellRect(cell.X, cell.Y).left() + TreeBandWidth(cell.X, cell.Y) &&
                           IsTreeColumn(cell.X);
  if (!on_expander) return GridCore::PressCell(cell, shift);
  SetRowCollapsed(cell.Y, !RowCollapsed(cell.Y));
  return true;
}

void TkvCustomGrid::SetFixBottomRow(int count) {
  fix_bottom_row_ = std::min(count, 1);
  InvalidateLayout();
}

void TkvCustomGrid::SetFixBottomHeight(int height) {
  if (height >= 0) fix_bottom_height_ = height;
  InvalidateLayout();
}

void TkvCustomGrid::DrawBCells(QPainter& painter, const TGridDrawInfo& layout) {
  const QRect band(0, layout.Vert.Axis().available, ViewSize().width(), fix_bottom_height_);
  const QFont font = painter.font();
  painter.fillRect(band, grid_colors::kBand);
  for (const int y : {band.top(), band.top() + 2}) painter.fillRect(0, y, band.width(), 1, grid_colors::kFixedLine);
  for (const CellSpan& col : layout.Horz.Spans()) {
    if (col.size > 0)
      DrawCell(painter, col.index, -1, {col.start, band.top() + 4, col.size, band.height() - 4}, {gdBottom});
    painter.setFont(font);
  }
}

void TkvCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const Weak<TkvCustomGrid> self(this);
  if (!shift.Has(ssDouble)) HideEdit();
  GridCore::MouseDown(button, shift, x, y);
  if (!self) return;
  if (button == mbLeft && editor_) editor_->NoteGridClick();
  if (button != mbRight) return;
  const QPoint point = ClientToScreen({x, y});
  MouseCoord(x, y).Y == 0 ? DoTopPopup(point) : DoContentPopup(point);
}

void TkvCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const Weak<TkvCustomGrid> self(this);
  GridCore::MouseUp(button, shift, x, y);
  if (self && button == mbLeft) UpdateEdit();
}

void TkvCustomGrid::DoTopPopup(QPoint point) { OpenMenu(*this, OnTopContextPopupEvent, TopPopupMenu_, point); }

void TkvCustomGrid::DoContentPopup(QPoint point) {
  OpenMenu(*this, OnContentContextPopupEvent, ContentPopupMenu_, point);
}

void TkvCustomGrid::InplaceEditNCRClick(QPoint point) {
  UpdateText();
  if (NCMenu()) OpenMenu(*this, OnNCMenuPopup, NCMenu_, point);
}

void TkvDrawGrid::DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState state) {
  if (!OnDrawCell) return;
  painter.save();
  const ScopeExit restore([&painter] { painter.restore(); });
  OnDrawCell(this, painter, col, row, rect, state);
}

}  // namespace pelmora
