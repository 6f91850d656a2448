// The data grid's life, its columns, and the messages it answers.
#include "controls/grid/data_grid.h"

#include "controls/data/multi_strings.h"
#include "controls/data/protocol.h"
#include "controls/grid/editor_link.h"
#include "controls/grid/formulas.h"
#include "controls/grid/header_filter_list.h"
#include "platform/core/text.h"
#include "platform/db/data_set.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// The distinct names of a column list, without the brackets around two-level headers.
QStringList ColumnNames(const QString& list) {
  QStringList names;
  // A list with quotes in it is read as comma text, so that a quoted name may hold a comma. A
  // plain list is cut at the commas, which leaves blanks inside a name alone.
  for (const QString& item : list.contains(u'"') ? SplitCommaText(list) : list.split(u',')) {
    QString name = Trim(item);
    // The brackets go only when a '|' stands between them: "[In|Qty]" becomes "In|Qty", while
    // "[Qty]" keeps its brackets as part of the name.
    if (name.startsWith(u'[') && name.endsWith(u']') && name.contains(u'|')) name = name.mid(1, name.size() - 2);
    if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names << name;
  }
  return names;
}

}  // namespace

PELMORA_PUBLISH(TkvGrid) {
  PART(TopFont);
  PROPERTY(TopColor);
  PROPERTY(JiColor);
  PROPERTY(OuColor);
  PROPERTY(ValidText);
  PROPERTY(CfgFile);
  PROPERTY(MultiSelect);
  PROPERTY(WDraw);
  PROPERTY(SortLastLine);
  PROPERTY(CanSort);
  PROPERTY(MultiTitle);
  PROPERTY(SumText);
  PROPERTY(SaveStyle);
  PROPERTY(KeepsFormColumns);
  PROPERTY(Total);
  // SQLDATA is worked out from the columns and ValidText, so storing it as well would keep the
  // same facts twice.
  publisher
      .Property(
          "SQLDATA", +[](Self& grid) { return grid.GetSQLDATA(); },
          [](Self& grid, const auto& list) { grid.SetSQLDATA(list); })
      .NotStored();
  PROPERTY(TagStr1);
  PROPERTY(TagStr2);
  PROPERTY(SameCol);
  PROPERTY(KeyCol);
  PROPERTY(KeyCell);
  PROPERTY(Decimal);
  PROPERTY(ContainData);
  PROPERTY(Unique);
  PROPERTY(ShowFilter);
  PROPERTY(DispRight);
  PART(Columns);
  PROPERTY(ColsChange);
  EVENT(OnGetCellColor);
  EVENT(OnGetCellBold);
  EVENT(OnDataSave);
  EVENT(OnDataGet);
  EVENT(OnBeforeDataGet);
  EVENT(OnLoadCudFile);
  EVENT(OnSaveCudFile);
  EVENT(OnSetEditScript);
  EVENT(OnInitGridComboBoxData);
  EVENT(OnCellDblClick);
  EVENT(OnCheck);
  EVENT(OnGetValue);
  EVENT(OnGetFunction);
  EVENT(OnInitEditorData);
  EVENT(OnCanInitEditorData);
  EVENT(OnCanDelete);
  EVENT(OnCanInsert);
  EVENT(OnCanSave);
  EVENT(OnAfterInsertLine);
  EVENT(OnAfterDeleteLine);
}

// Both helpers are built before the members declared after them, such as top_font_ and data_set_,
// so their constructors may keep the grid reference but must not use those members.
TkvGrid::TkvGrid()
    : formulas_(std::make_unique<GridFormulas>(*this)), editor_link_(std::make_unique<GridEditorLink>(*this)) {
  SetDefaultDrawing(false);
  PutOption(goColSizing, true);
  SetColCount(5);
  top_font_.OnChange = [this] { InvalidateGrid(); };
}

// Defaulted here and not in the header, which only forward-declares the helper classes: unique_ptr
// needs their full types to delete them.
TkvGrid::~TkvGrid() = default;

void TkvGrid::Loaded() {
  TkvStringGrid::Loaded();
  // Only once: a layout that a form reads into the grid later must not be replaced by the file's.
  if (!std::exchange(layout_file_read_, true) && !IsDesigning()) LoadCudFile();
  // Comes after the layout file, which may have changed the same properties.
  ApplyReadSettings();
}

/// What depends on several properties, which a file may give in any order.
void TkvGrid::ApplyReadSettings() {
  // Options may arrive after MultiSelect, so the condition is tested again once both are known.
  multi_select_ = multi_select_ && Options().Has(goRowSelect);
  if (FixBottomRow() > 0 && !total_labels_.isEmpty()) ShowSumLabel(GetSumText(0));
  if (MultiTitle()) FitHeaderHeight();
  UpdateFirstColSize();
}

// The layout is saved here because in the destructor virtual calls would no longer reach a
// subclass. The open edit and the filter list are done away with before that.
void TkvGrid::BeforeDestruction() {
  DiscardEdit();
  filter_list_.reset();
  if (!IsDesigning()) Guarded([this] { SaveCudFile(); });
  TkvStringGrid::BeforeDestruction();
}

void TkvGrid::WndProc(TMessage& message) {
  // LParam is the grid's Tag, a column or a point, depending on the message, so these two values
  // mean something only in the cases that use them.
  const int number = message.LParam.Number();
  const bool is_column = number >= 0 && number < ColCount();
  switch (message.Msg) {
    case CDBSaveData:
      // A grid with another Tag leaves Result as it was, so the message can be sent to several
      // grids and only the one meant answers.
      if (number == Tag()) message.Result = SaveFieldData(message.WParam.As<DataSet>());
      break;
    case CDBGetData:
      if (number == Tag()) message.Result = GetFieldData(message.WParam.As<DataSet>());
      break;
    case CDBSaveFieldData:
      if (Field* field = message.WParam.As<Field>()) {
        SaveCell(*field, message.LParam.Point().x(), message.LParam.Point().y());
      }
      break;
    case CDBClearData:
      if (!ContainData()) Reset();
      break;
    case CDBSetText:
      // A number from 1 to 1000 is the column to write; with 0 or 1001, for instance, the text
      // goes to the key column. Column 0 therefore cannot be named directly.
      SetNewCells(number >= 1 && number <= 1000 ? number : GetKeyCol(), Row(), message.WParam.Text());
      // Under an open editor, what follows from the text waits for the hand-over.
      HideEdit();
      // Stepping down lets a series of these messages fill one row after another; on the last row
      // the cursor stays.
      if (Row() + 1 < RowCount()) SetRow(Row() + 1);
      break;
    case CDBScriptChanged:
      for (TCDColumn* column : columns_.Items()) column->SetListStale(true);
      break;
    case WMRemovesameCol:
      if (is_column) RemoveSame(number);
      break;
    case WMSortCol:
      // QuickSort takes its direction from this member, so it must be set first.
      sort_ascending_ = message.WParam.Number() == 0;
      if (is_column) QuickSort(number);
      break;
    case WMCollectTotal: TotalCol(); break;
    case KVDropUp:
      // A press on the open filter's own button closes it as a press, instead of opening it again.
      if (message.WParam.Number() != 1 ||
          !FilterButtonRect(OpenFilterCol()).contains(ScreenToClient(message.LParam.Point()))) {
        FilterDropUp();
      }
      break;
    default: TkvStringGrid::WndProc(message);
  }
}

TkvColumnDataType TkvGrid::GetColStyle(int col) const {
  const TCDColumn* column = Definition(col);
  return column ? column->DataType() : cdString;
}

// With rows 1 to 4 in use GetMaxPos is 5 and the answer is 4; once the open editor holds text for
// the key cell of row 5, it is 5.
int TkvGrid::LinesInUse() const {
  const TGridCoord edited = EditedCell();
  const bool opens_a_line = InEdit() && edited.Y >= 1 && edited.Y == GetMaxPos() && IsKeyCol(edited.X) &&
                            !InplaceEditor()->GetText().isEmpty();
  return GetMaxPos() - 1 + (opens_a_line ? 1 : 0);
}

bool TkvGrid::IsColVisible(int col) const {
  const TCDColumn* column = Definition(col);
  return TkvStringGrid::IsColVisible(col) && column && column->Visible() && column->DataType() != cdSequence;
}

QString TkvGrid::GetCells(int col, int row) const {
  // Row numbers are computed at each read, so inserting or sorting rows needs no renumbering. Row
  // 0 is left out, because the header has a stored text.
  if (row > 0 && row < RowCount() && GetColStyle(col) == cdSequence) return QString::number(row);
  return cells_.Text(col, row);
}

EListError TkvGrid::UnknownHeader(const QString& header) {
  return EListError(EListError::IndexOutOfBounds(-1).Message() + ": " + header);
}

QString TkvGrid::GetValueCell(const QString& header, int row) const {
  const int col = FindColumn(header);
  if (col < 0 && cells_.HasRow(row)) throw UnknownHeader(header);
  return GetCells(col, row);
}

void TkvGrid::SetValueCell(const QString& header, int row, const QString& text) {
  const int col = FindColumn(header);
  if (col < 0) throw UnknownHeader(header);
  SetCells(col, row, text);
}

void TkvGrid::TextsWritten(int first_col, int end_col, int row) {
  TkvStringGrid::TextsWritten(first_col, end_col, row);
  // New text can change whether a row passes the filter. The row being edited is left out, so that
  // typing does not make it vanish under the editor.
  if (!filtered_cols_.empty() && row != EditedCell().Y) InvalidateLayout();
}

void TkvGrid::RowsWritten(int first_col, int end_col, int first_row, int end_row) {
  TkvStringGrid::RowsWritten(first_col, end_col, first_row, end_row);
  if (!filtered_cols_.empty()) InvalidateLayout();
}

void TkvGrid::QuietTextsWritten() {
  TkvStringGrid::QuietTextsWritten();
  if (!filtered_cols_.empty()) InvalidateLayout();
}

// KeyCell wins over KeyCol. With neither set, the key is column 1 behind a row-number column and
// column 0 otherwise.
int TkvGrid::GetKeyCol() const {
  if (!KeyCell().isEmpty()) return FindColumn(KeyCell());
  return KeyCol() == 0 ? FirstDataCol() : KeyCol();
}

bool TkvGrid::IsKeyCol(int col) const {
  return KeyCell().isEmpty() ? col == GetKeyCol() : cells_.Text(col, 0) == KeyCell();
}

bool TkvGrid::HoldsKey(int first_col, int end_col, int row) const {
  // Asked of each row that a calculation writes, so the key column is looked up once and not compared column by column.
  if (KeyCell().isEmpty()) {
    const int key_col = GetKeyCol();
    return key_col >= first_col && key_col < end_col && cells_.TextId(key_col, row) != 0;
  }
  const int key_col = cells_.FindExactHeader(KeyCell());
  if (key_col >= first_col && key_col < end_col && cells_.TextId(key_col, row) != 0) return true;
  // More than one column may be headed KeyCell, as IsKeyCol allows, so the columns behind the
  // first one are still asked when that one is empty or outside the range.
  return key_col >= 0 && TkvStringGrid::HoldsKey(std::max(first_col, key_col + 1), end_col, row);
}

std::shared_ptr<TMultiStrings> TkvGrid::GetGridObjects(int col) const {
  const std::shared_ptr<TMultiStrings> table = GetObjects(col, 0).ItemTable();
  return table ? table : std::make_shared<TMultiStrings>();
}

void TkvGrid::SizeChanged(int old_col_count, int old_row_count) {
  TkvStringGrid::SizeChanged(old_col_count, old_row_count);
  if (ColCount() == old_col_count) return;
  columns_.FitCount(ColCount());
  reference_widths_.Truncate(ColCount());
  // A sort mark past the new end would point at no column: with 5 columns left, a sorted column 6
  // becomes -1.
  if (sorted_col_ >= ColCount()) sorted_col_ = -1;
  ColumnsChanged();
}

/// Definitions came or went.
void TkvGrid::ColumnsChanged() {
  FiltersChanged();
  UpdateFirstColSize();
}

void TkvGrid::ColumnMoved(int from, int to) {
  if (!columns_.following_) columns_.MoveItem(from, to);
  reference_widths_.Move(from, to);
  sorted_col_ = IndexAfterMove(sorted_col_, from, to);
  if (KeyCol() != 0) SetKeyCol(IndexAfterMove(KeyCol(), from, to));  // 0 means whichever data column is first
  TkvStringGrid::ColumnMoved(from, to);
}

void TkvGrid::ColumnDragged(int from, int to) {
  // The row numbers stay in front, where AddSeq looks for them at the next opening.
  to = std::max(to, FirstDataCol());
  if (from < FirstDataCol() || from == to) return;
  // A key given by position would pass to another column, and rows would silently go unsaved.
  const int key_col = IndexAfterMove(GetKeyCol(), from, to);
  MoveColumn(from, to);
  // KeyCol 0 would now mean whichever column came to the front. With row numbers in column 0 and
  // the key in column 1, dragging column 3 to 1 makes the key column 2. A key given by KeyCell
  // follows its header by itself.
  if (KeyCell().isEmpty()) SetKeyCol(key_col);
}

void TkvGrid::AddSeq() {
  constexpr int kWidth = 35;
  if (GetColStyle(0) == cdSequence) return;
  TCDColumn* column = columns_.Insert(0);
  column->SetDataType(cdSequence);
  column->SetAlignment(taCenter);
  column->SetDispText("No");
  column->SetWidth(kWidth);
  // A grid that already has fixed columns keeps their number.
  if (FixedCols() == 0) SetFixedCols(1);
  UpdateFirstColSize();
}

QString TkvGrid::GetSQLDATA() const {
  // A place outside ValidText gives a null character, which matches no flag.
  const auto flag = [this](qsizetype at) { return at >= 0 && at < ValidText().size() ? ValidText()[at] : QChar(); };
  QStringList listed;
  for (int col = 0; col < ColCount(); ++col) {
    const QString header = GetCells(col, 0);
    // Skipped columns still use up their place in ValidText.
    if (header.isEmpty() || GetColStyle(col) == cdSequence) continue;
    // ValidText is read twice, from its start and aligned with its end. For three columns and
    // "111b" the end flags are 1, 1 and b, so the last column is left out; for "110k" they are 1,
    // 0 and k, so all three are listed, the last by its k.
    const QChar from_end = flag(ValidText().size() - ColCount() + col);
    if (from_end != u'k' && (flag(col) != u'1' || from_end == u'b')) continue;
    listed << (header.contains(u'|') ? '[' + header + ']' : header);
  }
  return Trim(listed.join(u','));
}

void TkvGrid::SetSQLDATA(const QString& list) {
  if (IsLoading() || list == GetSQLDATA()) return;
  HideEdit();
  // Columns before this index are settled. From No, A, B, C the list "C,A,D" gives No, C, A, B,
  // then D is added and moved before B, and the cut to four columns drops B.
  int placed = GetColStyle(0) == cdSequence ? 1 : 0;
  for (const QString& name : ColumnNames(list)) {
    if (FindColumn(name) < 0) columns_.Add()->SetDispText(name);
    // A name found before `placed` is already settled and must not be moved again.
    if (const int col = FindColumn(name); col >= placed) MoveColumn(col, placed++);
  }
  // Row-number columns that stood further back are kept too, behind the listed ones, since the cut
  // below would remove them.
  for (int col = placed; col < ColCount(); ++col) {
    if (GetColStyle(col) == cdSequence) MoveColumn(col, placed++);
  }
  if (placed == ColCount()) return;
  // The key column is about to be cut off, so the key falls back to the first data column.
  if (KeyCol() >= placed) SetKeyCol(0);
  SetColCount(placed);
  // The column that was scrolled to may be gone, so the view starts again behind the fixed
  // columns.
  SetLeftCol(FixedCols());
}

}  // namespace pelmora
