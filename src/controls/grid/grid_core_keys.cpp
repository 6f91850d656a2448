// Moving through a grid with the keyboard and the wheel.
#include <algorithm>

#include "controls/grid/grid_core.h"

namespace pelmora {
namespace {

bool IsNavigationKey(int key) {
  constexpr int kKeys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right,
                           Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  return std::ranges::find(kKeys, key) != std::end(kKeys);
}

/// The index from `first` to `last` nearest to `wanted` that is `usable`, looking towards `fallback` first.
int Nearest(int wanted, int first, int last, int fallback, const std::function<bool(int)>& usable) {
  // An empty range, such as a grid whose rows are all fixed, leaves `fallback` as it is.
  if (last < first) return fallback;
  wanted = std::clamp(wanted, first, last);
  // Searching back towards `fallback` first keeps a move from overshooting. From row 3 to a hidden
  // row 5, rows 5 and 4 are tried before row 6, so a visible row 4 wins. Only when nothing on that
  // side is usable does the second pass start again at `wanted` and go the other way.
  const int towards = wanted > fallback ? -1 : 1;
  for (const int step : {towards, -towards}) {
    for (int index = wanted; index >= first && index <= last; index += step) {
      if (usable(index)) return index;
    }
  }
  return fallback;
}

}  // namespace

bool GridCore::WantsKey(int key, TShiftState shift) const {
  if (shift.Has(ssAlt)) return false;
  if (key == Qt::Key_Tab) return options_.Has(goTabs) && !options_.Has(goRowSelect) && !shift.Has(ssCtrl);
  if (key == Qt::Key_Return) return IsEditing() && !options_.Has(goRowSelect);
  return IsNavigationKey(key) && !shift.Has(ssCtrl);
}

// The inherited handling runs first and may set `key` to 0, which ends the matter here. Otherwise
// FindKeyTarget changes a copy of the present position, and GoTo is called only if the cell or the
// top left differs from it.
void GridCore::KeyDown(int& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  if (key == 0) return;
  // Without Shift the anchor follows the current cell; with Shift it stays, so that the selection
  // grows.
  const KeyTarget here{current_, top_left_, !shift.Has(ssShift)};
  KeyTarget target = here;
  FindKeyTarget(key, shift, target);
  if (target.current != here.current || target.top_left != here.top_left) GoTo(target);
}

void GridCore::DefaultKeyDown(int& key, TShiftState /*shift*/) {
  // The scroll area would scroll a second time.
  if (IsNavigationKey(key) || key == Qt::Key_Tab) key = 0;
}

// Writes down a wish without checking its range: Left in column 0 asks for column -1, and Home
// asks for 0 even if that row or column is fixed. GoTo brings the result back to a visible,
// scrolled cell.
void GridCore::FindKeyTarget(int& key, TShiftState shift, KeyTarget& target) {
  if (shift.Has(ssCtrl)) return FindCtrlKeyTarget(key, target);
  const bool by_rows = options_.Has(goRowSelect);
  int& col = target.current.X;
  int& row = target.current.Y;
  switch (key) {
    case Qt::Key_Up: MoveToLastRow(row); break;
    case Qt::Key_Down: MoveToNextRow(row); break;
    case Qt::Key_Left: by_rows ? MoveToLastRow(row) : void(--col); break;
    case Qt::Key_Right: by_rows ? MoveToNextRow(row) : void(++col); break;
    case Qt::Key_Home: (by_rows ? row : col) = 0; break;
    case Qt::Key_End: by_rows ? row = row_count_ - 1 : col = col_count_ - 1; break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      const TGridAxisDrawInfo rows = RowLayout();
      // A page is one row less than fits whole, so that one row of the old page stays in sight: 10
      // whole rows give steps of 9. It is at least 1, or a very low grid would not move at all.
      // The row and the top row take the same step, which keeps the cursor at about the same
      // height.
      const int page = std::max(rows.WholeCount() - 1, 1) * (key == Qt::Key_PageUp ? -1 : 1);
      row = rows.Step(row, page);
      target.top_left.Y = rows.Step(TopRow(), page);
      break;
    }
    case Qt::Key_Tab:
      if (!shift.Has(ssAlt)) FindTabTarget(shift.Has(ssShift), target);
      break;
  }
}

// Up and Down change only the top row, so the view scrolls while the current cell stays. PageUp
// and PageDown do the reverse and go to the first or last whole row in view.
void GridCore::FindCtrlKeyTarget(int key, KeyTarget& target) const {
  switch (key) {
    case Qt::Key_Up: MoveToLastRow(target.top_left.Y); break;
    case Qt::Key_Down: MoveToNextRow(target.top_left.Y); break;
    case Qt::Key_PageUp: target.current.Y = TopRow(); break;
    case Qt::Key_PageDown: target.current.Y = RowLayout().LastWhole(); break;
    case Qt::Key_Home: target.current = {fixed_cols_, fixed_rows_}; break;
    case Qt::Key_End: target.current = {col_count_ - 1, row_count_ - 1}; break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      if (options_.Has(goRowSelect)) break;
      const TGridAxisDrawInfo cols = ColumnLayout();
      const int page = std::max(cols.WholeCount() - 1, 1) * (key == Qt::Key_Left ? -1 : 1);
      target.current.X = cols.Step(Col(), page);
      target.top_left.X = cols.Step(LeftCol(), page);
      break;
    }
  }
}

// Walks cell by cell in reading order until a visible column takes the tab. With three columns and
// none fixed, Tab in column 2 of row 4 goes to column 0 of row 5; from the last selectable row it
// goes round to the first scrolled one.
void GridCore::FindTabTarget(bool backwards, KeyTarget& target) const {
  int& col = target.current.X;
  int& row = target.current.Y;
  const int step = backwards ? -1 : 1;
  // Shift means backwards here, so it must not extend the selection as it does for the other keys.
  target.move_anchor = true;
  // The count of tries ends the loop when no column is a tab stop.
  for (int tries = col_count_; tries > 0; --tries) {
    col += step;
    if (col < fixed_cols_ || col >= col_count_) {
      col = backwards ? col_count_ - 1 : fixed_cols_;
      const int next = RowLayout().Step(row, step);
      // A step that answers the same row has met the end of the grid.
      const bool goes_round = next == row || next > LastSelectableRow();
      row = !goes_round ? next : backwards ? LastSelectableRow() : fixed_rows_;
    }
    if (GetTabStops(col) && IsColVisible(col)) return;
  }
}

// Turns a wish into a real move: first the cell is corrected, then the view scrolls, and last the
// cell gets the focus. Column and row are corrected separately, each falling back on its present
// value.
void GridCore::GoTo(KeyTarget target) {
  TGridCoord& cell = target.current;
  cell.X = Nearest(cell.X, fixed_cols_, col_count_ - 1, Col(), [this](int col) { return IsColVisible(col); });
  cell.Y = Nearest(cell.Y, fixed_rows_, LastSelectableRow(), Row(), [this](int row) { return IsRowVisible(row); });
  if (target.top_left != top_left_) {
    // The caps keep the view from scrolling further than it takes to show the last column and row;
    // MoveTopLeft sees to the lower limits.
    MoveTopLeft(std::min(target.top_left.X, ColumnLayout().FirstToShow(col_count_ - 1)),
                std::min(target.top_left.Y, RowLayout().FirstToShow(row_count_ - 1)));
  }
  // Scrolling closes the editor, whose handlers may have removed rows.
  if (cell != current_ && cell.Y < row_count_) FocusCell(cell.X, cell.Y, target.move_anchor);
}

bool GridCore::DoMouseWheel(TShiftState shift, int delta, QPoint position) {
  constexpr int kNotch = 120;
  if (TCustomControl::DoMouseWheel(shift, delta, position)) return true;
  wheel_rest_ += delta;  // a touchpad sends fractions of a notch
  // Division drops the fraction and the remainder keeps its sign, so small turns add up: three
  // deltas of 50 make 150, which is one notch with 30 left over.
  const int notches = wheel_rest_ / kNotch;
  wheel_rest_ %= kNotch;
  // A positive delta goes up, hence the minus. The wheel moves the current row, and the top left
  // is passed unchanged.
  if (notches != 0) GoTo({{Col(), RowLayout().Step(Row(), -notches)}, top_left_});
  return true;
}

}  // namespace pelmora
