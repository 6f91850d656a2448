// Sorting, filtering, finding and exporting the rows of the data grid.
#include <QRegularExpression>

#include "controls/grid/data_grid.h"
#include "controls/grid/find_box.h"
#include "controls/grid/header_filter_list.h"
#include "controls/library_texts.h"
#include "controls/popups/message_dialog.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// A text without commas, quotes or line breaks goes out as it is. A grouped number loses its
// commas instead of being quoted: "1,234.50" becomes 1234.50 even in a text column, because it has
// a point. "12,34" is quoted in any column, since its groups don't have three digits.
QString CsvField(QString text, TkvColumnDataType kind) {
  static const QRegularExpression kGroupedNumber(R"(\A\s*[-+]?\d{1,3}(,\d{3})+(\.\d*)?\s*\z)");
  const auto needs_quotes = [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; };
  if (std::ranges::none_of(std::as_const(text), needs_quotes)) return text;
  // In a text column "101,102" is a list.
  const bool is_number = (IsNumberKind(kind) || text.contains(u'.')) && kGroupedNumber.match(text).hasMatch();
  return is_number ? text.remove(u',') : QuotedStr(text, u'"');
}

}  // namespace

void TkvGrid::QuickSort(int col) { Sort(-1, col, sort_ascending_); }

void TkvGrid::CustomSort(int group_col, int sort_col, bool ascending) {
  if (group_col < ColCount()) Sort(group_col, sort_col, ascending);
}

void TkvGrid::CustomSort(const QString& group_header, const QString& sort_header, bool ascending) {
  if (FindColumn(group_header) >= 0) Sort(FindColumn(group_header), FindColumn(sort_header), ascending);
}

// A negative `group_col` means no grouping. The editor is closed before the columns are checked,
// so even a sort that is refused closes it.
void TkvGrid::Sort(int group_col, int sort_col, bool ascending) {
  HideEditor();
  if (sort_col < 0 || sort_col >= ColCount()) return;
  SortRows(SortableBlocks(group_col), {sort_col, IsNumberKind(GetColStyle(sort_col)), ascending});
}

// `first` and `last` are both included, while a block ends one past its last row: 0 to 9 in a grid
// of 8 rows becomes the block from 1 up to 8. Unlike Sort(), this doesn't set total rows apart.
void TkvGrid::SortClick(int first, int last, SortKey key) {
  HideEditor();
  SortRows({{std::max(first, 1), std::min(last + 1, RowCount())}}, key);
}

void TkvGrid::SortRows(const std::vector<RowBlock>& blocks, SortKey key) {
  SortBlocks(cells_, blocks, key);
  // The selection holds row numbers, which stand for other records once the rows have moved.
  ClearSelectedRows();
  InvalidateLayout();
}

/// The runs of rows between total rows, cut further where the text of `group_col` changes.
std::vector<RowBlock> TkvGrid::SortableBlocks(int group_col) const {
  std::vector<RowBlock> blocks;
  for (int row = std::max(FixedRows(), 1); row < GetMaxPos(); ++row) {
    // A skipped total row leaves the last block's end behind `row`, so the next data row opens a
    // new block. With a total in row 4 of 6, the blocks are 1 up to 4 and 5 up to 7.
    if (IsTotalRow(row)) continue;
    // Without a group column a block goes on up to the next total row.
    const bool goes_on =
        !blocks.empty() && blocks.back().end == row && (group_col < 0 || cells_.ShowsSame(group_col, row, row - 1));
    if (!goes_on) blocks.push_back({.first = row});
    blocks.back().end = row + 1;
  }
  return blocks;
}

// Pads numbers so that comparing them as text puts them in numeric order: the whole part is set
// right in 9 places, the point and what follows fill exactly 7. "12.5" gets 7 spaces in front and
// 5 behind. ClearSortString() trims them off again.
void TkvGrid::MakeString(int first, int last, int col) {
  for (int row = first; row <= last; ++row) {
    const QString text = GetCells(col, row);
    const QString whole = text.section(u'.', 0, 0);
    SetCells(col, row, whole.rightJustified(9) + text.mid(whole.size()).leftJustified(7, u' ', true));
  }
}

void TkvGrid::ClearSortString(int first, int last, int col) {
  for (int row = first; row <= last; ++row) SetCells(col, row, Trim(GetCells(col, row)));
}

void TkvGrid::RemoveSame(int col) {
  // From the bottom up, so that the row above still has its text when it is compared. Going down,
  // the second of three equal cells would be emptied first and the third would no longer match it.
  for (int row = RowCount() - 1; row > 1; --row) {
    if (cells_.TextId(col, row) != 0 && cells_.ShowsSame(col, row, row - 1)) SetCells(col, row, {});
  }
}

// Gathers the columns that PassesFilter() has to look at for a row. While the filter is not shown
// the list stays empty, and then every row passes.
void TkvGrid::FiltersChanged() {
  filtered_cols_.clear();
  for (int col = 0; ShowFilter() && col < columns_.Count(); ++col) {
    if (!columns_[col]->Filter().isEmpty()) filtered_cols_.push_back(col);
  }
  InvalidateLayout();
}

bool TkvGrid::PassesFilter(int row) const {
  return std::ranges::all_of(filtered_cols_, [&](int col) {
    const TCDColumn* column = Definition(col);
    return !column || cells_.Text(col, row) == column->Filter();
  });
}

void TkvGrid::ClearFilter() {
  for (TCDColumn* column : columns_.Items()) column->SetFilter({});
}

void TkvGrid::DropDownFilter(int x, int y, int col) {
  if (!filter_list_) {
    filter_list_ = std::make_unique<HeaderFilterList>(
        *this, [this](int filtered, const QString& text) { ApplyFilter(filtered, text); });
  }
  QSet<QString> distinct;
  // Rows that a filter hides are included, so the user can change from one text to another without
  // clearing the filter first.
  for (int row = 1; row < RowCount(); ++row) {
    if (cells_.TextId(col, row) != 0) distinct.insert(cells_.Text(col, row));
  }
  TStringList texts = distinct.values();
  texts.Sort();
  filter_list_->Open(col, texts.Lines(), columns_[col]->Filter(), {x, y}, GetColWidths2(col));
  InvalidateGrid();
}

void TkvGrid::ApplyFilter(int col, const QString& text) {
  if (TCDColumn* column = Definition(col)) column->SetFilter(text);
  InvalidateGrid();
  SetTopRow(FixedRows());
  // Commands act on the selected rows and the current one, so these should be rows that the user sees.
  std::vector<int> selected = selected_rows_;
  std::erase_if(selected, [this](int row) { return !IsRowVisible(row); });
  SetSelectedRows(std::move(selected));
  if (IsRowVisible(Row())) return;
  // Looks for the first row below the header that is still shown. When there is none, the current
  // row stays where it is.
  if (const int first = RowLayout().Step(0, 1); first > 0) SetRow(first);
}

void TkvGrid::FilterDropUp() {
  if (filter_list_) filter_list_->Close();
  InvalidateGrid();
}

int TkvGrid::OpenFilterCol() const { return filter_list_ ? filter_list_->Col() : -1; }

QRect TkvGrid::FilterButtonRect(int col) const {
  QRect rect = CellRect(col, 0);
  if (rect.isEmpty() || !ShowFilter() || GetColStyle(col) == cdSequence) return {};
  // QRect::right() is the last pixel inside the rectangle, so the 1 makes the button exactly
  // `kFilterButtonWidth` wide.
  rect.setLeft(rect.right() + 1 - kFilterButtonWidth);
  return rect;
}

void TkvGrid::Find() {
  if (FindBox(find_text_, find_contains_)) FindStr(Col(), Row(), find_text_);
}

void TkvGrid::FindNext() {
  // The search goes on one cell further, or else the current match would be found again. With
  // whole rows selected, or in the last column, that is the start of the next row.
  const bool in_same_row = Col() + 1 < ColCount() && !Options().Has(goRowSelect);
  FindStr(in_same_row ? Col() + 1 : 0, in_same_row ? Row() : Row() + 1, find_text_);
}

// Searches down to the last row and doesn't begin again at the top. Upper and lower case differ,
// and cells in hidden columns or rows are passed over.
void TkvGrid::FindStr(int start_col, int start_row, const QString& text) {
  if (text.isEmpty()) return;
  for (int row = start_row; row < RowCount(); ++row) {
    for (int col = row == start_row ? start_col : 0; col < ColCount(); ++col) {
      const QString& cell = cells_.Text(col, row);
      const bool matches = find_contains_ ? cell.contains(text) : cell == text;
      if (matches && IsColVisible(col) && IsRowVisible(row)) return FocusCell(col, row);
    }
  }
  MessageDlg2(InLibraryLanguage("找不到 '", "找不到 '", "Not found '") + text + "'", mtInformation, {mbOK});
}

void TkvGrid::ExportFile() {
  if (!exportable_) return;
  QString name;
  OnExportName(this, name);
  const FileAnswer answer = Modals().RunFileDialog({.kind = FileRequest::Kind::kSave,
                                                    .filter = "CSV 文件|*.csv",
                                                    .path = SavingPlace(name.isEmpty() ? name : name + ".csv"),
                                                    .default_extension = "csv"});
  if (answer.files.isEmpty()) return;
  ExportFileData(answer.files.first());
  NoteSavedFile(answer.files.first());
}

// Writes the header row and all rows below it, also those that a filter hides. Hidden columns and
// sequence columns are left out.
void TkvGrid::ExportFileData(const QString& file_name) const {
  std::vector<int> cols;
  for (int col = 0; col < columns_.Count(); ++col) {
    if (columns_[col]->Visible() && GetColStyle(col) != cdSequence) cols.push_back(col);
  }
  QString content;
  for (int row = 0; row < RowCount(); ++row) {
    for (const int col : cols) {
      if (col != cols.front()) content += u',';
      content += CsvField(cells_.Text(col, row), GetColStyle(col));
    }
    content += kLineBreak;
  }
  WriteTextFile(file_name, content, TextEncoding::kGbk);
}

}  // namespace pelmora
