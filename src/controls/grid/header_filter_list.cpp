/*
 * Drops down a one-column list of filter texts for a grid column and hands the picked one to a
 * callback. Row 0 of the list is left blank and scrolled away, row 1 is "(all)", and the texts
 * follow from row 2. Moving the mouse moves the current row; a release or Return then closes the
 * popup and reports that row.
 */
#include "controls/grid/header_filter_list.h"

#include "controls/grid/inplace_grid.h"

namespace pelmora {
namespace {

constexpr int kAllRow = 1;
constexpr int kMostHeight = 200;
constexpr int kScrollBarRoom = 20;

}  // namespace

HeaderFilterList::HeaderFilterList(TWinControl& grid, std::function<void(int, const QString&)> choose)
    : choose_(std::move(choose)),
      popup_(CreateOwned<TkvCustomPopupWindow>(&grid)),
      list_(Create<TkvInplaceGrid>(popup_.get())) {
  list_->SetParent(popup_.get());
  list_->SetAlign(alClient);
  list_->SetColCount(1);
  list_->SetScrollBars(ssVertical);
  list_->SetTabStop(false);
  list_->OnMouseMove = [this](TObject*, TShiftState, int, int y) { FilterItemMove(y); };
  list_->on_released = [this] { FilterItemClick(); };
  list_->on_column_widened = [this] {
    popup_->SetWidth(std::max(popup_->Width(), list_->GetColWidths(0) + kScrollBarRoom));
  };
  list_->OnKeyDown = [this](TObject*, int& key, TShiftState) {
    if (key != Qt::Key_Return) return;
    key = 0;
    FilterItemClick();
  };
  popup_->SetCaptureFocus(true);
  popup_->SetActiveControl(list_);
}

void HeaderFilterList::Open(int col, const QStringList& texts, const QString& chosen, QPoint place, int width) {
  col_ = col;
  list_->SetRowCount(kAllRow + 1 + texts.size());
  list_->SetCols(0, QStringList{{}, "(all)"} + texts);
  list_->SetDefaultColWidth(width);
  list_->SetTopRow(kAllRow);
  // Row 0 is not counted: five texts make 7 rows, and at a row height of 20 that gives 6 * 20 + 2
  // = 122.
  const int whole_height = (list_->RowCount() - 1) * list_->DefaultRowHeight() + 2;
  popup_->SetSize(width + kScrollBarRoom, std::min(whole_height, kMostHeight));
  popup_->Popup2(place.x(), place.y());
  // A text that is not in the list has index -1, which lands on "(all)"; the text at index 1 lands
  // on row 3.
  list_->SetRow(kAllRow + 1 + texts.indexOf(chosen));
}

void HeaderFilterList::Close() {
  if (popup_->Visible()) popup_->CloseUp();
}

void HeaderFilterList::FilterItemMove(int y) {
  if (const int row = list_->MouseCoord(0, y).Y; row >= kAllRow) list_->MoveColRow(0, row, true, false);
}

void HeaderFilterList::FilterItemClick() {
  // The release is reported with a delay, so the popup may have closed in the meantime.
  if (Col() < 0) return;
  Close();
  // Reads `col_` because Col() answers -1 once the popup is closed.
  choose_(col_, list_->Row() > kAllRow ? list_->GetCells(0, list_->Row()) : QString());
}

}  // namespace pelmora
