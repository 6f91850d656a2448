// The keys and clicks that the data grid adds to those of the core, and the cells that have no editor.
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>

#include "controls/grid/cell_painting.h"
#include "controls/grid/data_grid.h"
#include "controls/library_texts.h"
#include "controls/popups/photo_viewer.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// Handles keys and mouse for the data grid before or around the core's own handling. A press
// records its cell in pressed_cell_ and a held header in pressed_col_; the release compares
// against them to tell a click from a drag, and then sorts, freezes columns or toggles a check
// box. Check boxes and pictures have no editor, so CheckCell and SetPicture write to the cell
// directly and tell the form through a handler.
bool MayBeInNumber(QChar key) { return key < u' ' || IsDigit(key) || key == u'.' || key == u'-' || key == u'/'; }

}  // namespace

void TkvGrid::KeyDown(int& key, TShiftState shift) {
  if (ExtendSelectionByKey(key, shift)) return;
  const bool on_picture = GetColStyle(Col()) == cdImage && !columns_[Col()]->GetRdOnly() && Row() > 0;
  if (!shift.Has(ssCtrl)) {
    if (on_picture && key == Qt::Key_Delete) SetPicture(Col(), Row(), {});
    if (on_picture && key == Qt::Key_F4) LoadImage(Col(), Row());
  } else if (on_picture && key == Qt::Key_V) {
    LoadImageFromClipboard(Col(), Row());
  } else {
    CtrlKeyDown(key, shift);
  }
  // The shortcuts above leave the key as it is, so the core receives it as well.
  TkvStringGrid::KeyDown(key, shift);
}

void TkvGrid::CtrlKeyDown(int key, TShiftState shift) {
  switch (key) {
    case Qt::Key_Insert: InsertLine(Row(), shift.Has(ssAlt) ? -1 : 1); break;
    case Qt::Key_Delete:
      if (DeleteLine(Row()) != 1) break;
      // The user is not left with the header alone.
      SetRowCount(2);
      SetFixedRows(1);
      break;
    case Qt::Key_F: Find(); break;
    case Qt::Key_K: FindNext(); break;
    case Qt::Key_S: ExportFile(); break;
  }
}

void TkvGrid::KeyPress(QChar& key) {
  if (const TCDColumn* column = Definition(Col())) {
    // Control characters, such as Backspace, lie below the space and pass. Each character is
    // judged alone: "1/3" can be typed, a letter cannot, and the order of the signs is not
    // checked.
    if (column->GetRdOnly() || (column->DataType() == cdNumeric && !MayBeInNumber(key))) {
      key = QChar();
      return;
    }
    // A read-only column has already returned above, so the space bar cannot change its check
    // boxes.
    if (column->DataType() == cdCheck && key == u' ' && Row() > 0) CheckCell(Col(), Row(), 0);
  }
  TkvStringGrid::KeyPress(key);
}

bool TkvGrid::PressCell(TGridCoord cell, TShiftState shift) {
  pressed_cell_ = cell;
  if (cell.Y == 0 && PressHeader(cell.X)) return true;
  if (multi_select_ && cell.Y >= FixedRows()) {
    selection_anchor_ = cell.Y;
    // Ctrl leaves the current row as it is, and it wins over Shift when both are held.
    if (shift.Has(ssCtrl) && cell.Y != Row()) XorSelectRow(cell.Y);
    if (shift.Has(ssShift) && !shift.Has(ssCtrl)) SelectRow(Row(), cell.Y);
    // With either key held the core's PressCell is skipped, and the press serves the selection
    // alone.
    if (shift.HasAny({ssCtrl, ssShift})) return true;
  }
  return TkvStringGrid::PressCell(cell, shift);
}

/// True when the press was on the filter button.
bool TkvGrid::PressHeader(int col) {
  if (!FilterButtonRect(col).contains(MousePosition())) {
    // DrawTopCell paints this header darker until MouseUp sets the field back to -1.
    pressed_col_ = col;
    InvalidateGrid();
    return false;
  }
  const QPoint below = ClientToScreen(CellRect(col, 0).bottomLeft() + QPoint(0, 1));
  // A press on the button whose list is already open closes that list.
  OpenFilterCol() == col ? FilterDropUp() : DropDownFilter(below.x(), below.y(), col);
  return true;
}

void TkvGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const Weak<TkvGrid> self(this);
  const TGridCoord cell = MouseCoord(x, y);
  // Read and cleared in one step, so the header loses its pressed look wherever the button is let
  // go.
  const bool held_header = std::exchange(pressed_col_, -1) >= 0;
  // A sizing line or a dragged column may be let go anywhere, and that is no click.
  const bool is_click = button == mbLeft && cell == pressed_cell_ && GridState() != gsColSizing;
  InvalidateGrid();
  if (is_click && held_header) ClickHeader(cell.X, shift);
  if (is_click && CanToggle(cell.X, cell.Y)) CheckCell(cell.X, cell.Y, 0);
  // A handler run by the click may have destroyed the grid, which is why the weak pointer is asked
  // first.
  if (self) TkvStringGrid::MouseUp(button, shift, x, y);
}

void TkvGrid::ClickHeader(int col, TShiftState shift) {
  if (shift.Has(ssShift)) {
    // Shift and a click on column 2 freeze columns 0 to 2, which makes FixedCols 3; the same click
    // again frees them. Freezing up to the last column is turned down, so one column at least can
    // still scroll.
    const int frozen = FixedCols() == col + 1 ? 0 : col + 1;
    if (frozen < ColCount()) SetFixedCols(frozen);
  } else if (CanSort() && !HasTree()) {  // sorting would tear the rows from their branches
    // A newly chosen column starts ascending, and the same column turns round. This compares with
    // the previous sorted_col_, which is therefore replaced only after the sort.
    sort_ascending_ = col != sorted_col_ || !sort_ascending_;
    QuickSort(col);
    sorted_col_ = col;
  }
}

void TkvGrid::DblClick() {
  const Weak<TkvGrid> self(this);
  // The editor passes its double clicks on; the grid has then not seen the mouse.
  const TGridCoord cell = InEdit() ? EditedCell() : MouseCoord(MousePosition().x(), MousePosition().y());
  if (const int border = InEdit() ? -1 : ColumnBorderAt(MousePosition()); border >= 0) return WideCell(border);
  TkvStringGrid::DblClick();
  if (!self || cell.X < 0) return;
  OnCellDblClick(this, cell.X, cell.Y, cell.Y < GetMaxPos());
  if (!self || GetColStyle(cell.X) != cdImage || cell.Y < FixedRows()) return;
  const std::shared_ptr<CellPicture> picture = GetObjects(cell.X, cell.Y).Picture();
  // A picture less than 3 pixels wide counts as none, and the double click then offers to load
  // one.
  if (picture && picture->Image().width() >= 3) return kvPopupPhoto(picture->Image());
  if (!columns_[cell.X]->GetRdOnly()) LoadImage(cell.X, cell.Y);
}

TCursor TkvGrid::CursorAt(QPoint point) const {
  const TGridCoord cell = MouseCoord(point.x(), point.y());
  return GridState() == gsNormal && CanToggle(cell.X, cell.Y) ? crHandPoint : TkvStringGrid::CursorAt(point);
}

QString TkvGrid::HintAt(QPoint position) const {
  const auto [col, row] = MouseCoord(position.x(), position.y());
  if (col < 0 || row >= GetMaxPos() || GetColStyle(col) == cdSequence) return {};
  const QString text = GetCells(col, row);
  const int room = GetColWidths(col) - 2 * kCellPadding - TreeBandWidth(col, row) - IconBandWidth(col, row);
  // A title appears as a hint only when it is too wide for its column; with ShowHint on, the data
  // rows show theirs even when it fits.
  return (ShowHint() && row > 0) || Widget()->fontMetrics().horizontalAdvance(text) > room ? text : QString();
}

bool TkvGrid::HasCheckBox(int col, int row) const {
  return GetColStyle(col) == cdCheck && row > 0 && row < GetMaxPos();
}

bool TkvGrid::CanToggle(int col, int row) const { return HasCheckBox(col, row) && !columns_[col]->GetRdOnly(); }

void TkvGrid::CheckCell(int col, int row, int mode) {
  // Mode 0 flips the box, a positive mode checks it and a negative one clears it. Any text other
  // than blanks counts as checked.
  const bool checked = mode == 0 ? TrimView(GetCells(col, row)).isEmpty() : mode > 0;
  SetCells(col, row, checked ? kvGetResource(kWordCheckMark) : QString());
  OnCheck(this, col, row, checked);
}

void TkvGrid::LoadImage(int col, int row) {
  const std::optional<QByteArray> bytes = AskForPictureFile();
  if (!bytes) return;
  // A JPEG is handed over as the bytes of its file; other formats are decoded into an image first.
  const bool is_jpeg = bytes->startsWith("\xFF\xD8");
  SetPicture(col, row, is_jpeg ? CellPicture(*bytes) : CellPicture(QImage::fromData(*bytes)));
}

void TkvGrid::LoadImageFromClipboard(int col, int row) {
  if (const QImage image = QGuiApplication::clipboard()->image(); !image.isNull()) {
    SetPicture(col, row, CellPicture(image));
  }
}

void TkvGrid::SetPicture(int col, int row, CellObject picture) {
  // An empty object, as the Delete key passes, takes the picture out, and the handler hears of
  // that too.
  SetObjects(col, row, std::move(picture));
  OnSetEditText(this, col, row, GetCells(col, row));
}

}  // namespace pelmora
