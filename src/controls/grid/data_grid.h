// The grid of every document, report and master-data form.
//
//     for (int row = 1; row < grid.GetMaxPos(); ++row) total += kvStrToFloat2(grid.GetValueCell("数量", row));
//
// Cells hold text, numbers already formatted. SetCells and SetValueCell write plainly; SetNewCells and SetNewCell write
// as the user would. To fill many rows, set RowCount, write with SetRowCells or SetCells, and then call UpdateTotals
// (or CalcTotal, when formulas must run too).
#pragma once

#include <QSet>
#include <cstdint>
#include <span>

#include "controls/grid/columns.h"
#include "controls/grid/row_order.h"
#include "controls/grid/string_grid.h"
#include "platform/core/variant.h"

namespace pelmora {

class DataSet;
class Field;
class GridEditorLink;
class GridFormulas;
class HeaderFilterList;
class TkvCustomComboBox;
class TkvInplaceGrid;

/// cdbFirst and cdbAverage both stretch or squeeze the columns to the grid's width.
PELMORA_ENUM(TkvSizeChangeType, cdbFirst, cdbAverage, cdbNo);

using TDataSaveEvent = Event<void(TObject* sender, DataSet& data, int row)>;
using TCudFileEvent = Event<void(TObject* sender, QString& file_name, bool& handled)>;
using TLineVetoEvent = Event<bool(TObject* sender, int line, int mode)>;
using TLineEvent = Event<void(TObject* sender, int line, int old_line)>;

class TkvGrid : public TkvStringGrid {
  PELMORA_CLASS(TkvGrid, TkvStringGrid);

 public:
  TkvGrid();
  ~TkvGrid() override;

  // Columns.
  TCDColumns& Columns() { return columns_; }
  const TCDColumns& Columns() const { return columns_; }
  /// The definition of the column with that header text; null when there is none.
  TCDColumn* ColumnByHeader(const QString& header) const { return Definition(FindColumn(header)); }
  TkvColumnDataType GetColStyle(int col) const override;
  bool IsColVisible(int col) const override;
  /// Puts a row-number column in front, unless there is one.
  void AddSeq();
  /// The header texts of the data columns that ValidText lists, as comma text. Writing it makes the grid have
  /// exactly these columns in this order, behind the row numbers.
  QString GetSQLDATA() const;
  void SetSQLDATA(const QString& list);
  /// One flag per column: "1" lists it; counted from the last column, "k" lists it and "b" leaves it out.
  PLAIN_PROPERTY(QString, ValidText, "11111111");
  /// The drop-down item table of a column. Without one, a new empty table that is not kept.
  std::shared_ptr<TMultiStrings> GetGridObjects(int col) const;
  void SetGridObjects(int col, std::shared_ptr<TMultiStrings> table) { SetObjects(col, 0, std::move(table)); }

  // Cells. A cell of a cdSequence column reads as its row number.
  QString GetCells(int col, int row) const override;
  /// What the cell is painted with: a number cell of a number column as the column's display writes it.
  QString ShownText(int col, int row) const;
  /// An unknown header raises EListError, except in a read of a row that was never written. GetValueCells and
  /// SetValueCells put up with it.
  QString GetValueCell(const QString& header, int row) const;
  void SetValueCell(const QString& header, int row, const QString& text);
  /// Writes what code worked out as loading writes a stored value, so that it reads the same after a reload. Puts up
  /// with an unknown header, as SetValueCells does.
  void SetShownValueCells(const QString& header, int row, const QString& text);
  /// Holds a stored figure for a cell of `column`, with the text that loading gives it. One that the column's display
  /// would round is held as a number: its text keeps every digit for the next save, while it is painted as a figure.
  TextPool::Id HoldShownValue(const TCDColumn& column, double value);
  /// The same written as the user would, so that the cell's scripts run.
  void SetNewShownCell(const QString& header, int row, const QString& text);
  /// Mode 0 toggles, a positive one ticks, a negative one clears. Raises OnCheck.
  void CheckCell(int col, int row, int mode);
  void LoadImage(int col, int row);
  void LoadImageFromClipboard(int col, int row);
  /// Set by every edit, typed or by SetNewCells; cleared when the editor closes.
  PLAIN_PROPERTY(bool, Modified, false);
  /// The list of the open drop-down editor, or null.
  TkvInplaceGrid* GetEditorGrid() const;
  void CancelEdit() override;
  /// What the text that OnSetEditText hands over is to the open editor: its first change to the cell, a later one,
  /// or the cell's old text that CancelEdit puts back. An owner that marks itself changed at each keystroke remembers
  /// its state at the first change and takes it back at the cancel.
  enum class EditStep : std::uint8_t { kNone, kFirstChange, kChange, kCancel };
  EditStep CurrentEditStep() const { return edit_step_; }

  // The key column. A row whose key cell is empty is not saved.
  /// The key column's header text; when it is empty, KeyCol counts.
  PLAIN_PROPERTY(QString, KeyCell);
  PLAIN_PROPERTY(int, KeyCol, 0);
  /// Refuses a key that another row has.
  PLAIN_PROPERTY(bool, Unique, false);
  /// -1 when no column is headed KeyCell.
  int GetKeyCol() const;
  bool IsKeyCol(int col) const override;
  /// The rows in use, and the one after them while a key is being typed into it: a drop-down's text reaches its cell
  /// only when the editor closes.
  int LinesInUse() const;

  // Rows. Both answer the new RowCount.
  /// An empty row at `line`, or after it when `mode` is below 1.
  int InsertLine(int line, int mode);
  /// With its descendants in a tree. Their records are deleted by the next save. -1 when there is no such line.
  int DeleteLine(int line);
  bool CanInsert(int line, int mode) { return !OnCanInsert || OnCanInsert(this, line, mode); }
  bool CanDelete(int line) { return !OnCanDelete || OnCanDelete(this, line, line); }
  /// Empties the grid for a new document.
  void Reset();
  /// Empties the grid so that the next save deletes the records it was loaded from. RowCount stays.
  void Reset2();
  /// The records that the next save deletes.
  const std::vector<int>& DeletedIds() const { return deleted_ids_; }
  /// Once a save is committed: the database may now give those ids to other records.
  void ForgetDeletedIds() { deleted_ids_.clear(); }
  /// Makes the grid ignore CDBClearData.
  PLAIN_PROPERTY(bool, ContainData, false);

  // Formulas and totals.
  /// Recomputes what depends on a cell, and the bottom totals of those columns.
  void CalcScript(int col, int row);
  /// For OnGetValue and OnGetFunction: the row whose formula asks.
  int CalculatedRow() const;
  /// Recomputes every formula and every bottom total.
  void CalcTotal();
  /// Recomputes one bottom total. Raises EConvertError when a cell is no number.
  void TotalColData(int col, int row = 0);
  /// Recomputes the bottom totals only. That of a column that cannot be summed becomes empty.
  void UpdateTotals();
  /// The first column with that header text or FieldName, letter case ignored.
  bool FindCell(const QString& name, int& col) const;
  /// The labels of total rows as comma text, outermost level first. The first also labels the bottom band.
  const QString& SumText() const { return sum_text_; }
  void SetSumText(const QString& labels);
  /// The last label serves the deeper levels too.
  QString GetSumText(int level) const;
  /// Whether total rows end in a grand total.
  PLAIN_PROPERTY(bool, Total, false);
  /// Inserts the subtotal and total rows, in place of those there were.
  void TotalCol();
  void ClearGroup();
  bool IsTotalRow(int row) const;
  /// The header texts of the grouping columns by level, joined by commas.
  QString GetGroupCol() const;

  // Sorting. Total rows stay where they are, and equal rows keep their order.
  /// Whether a click on a header sorts. A tree is never sorted that way.
  PLAIN_PROPERTY(bool, CanSort, false);
  /// In the direction of the last header click or WMSortCol.
  void QuickSort(int col);
  /// Sorts within each run of rows that agree in `group_col`.
  void CustomSort(int group_col, int sort_col, bool ascending);
  void CustomSort(const QString& group_header, const QString& sort_header, bool ascending);
  /// Sorts the rows from `first` to `last`, whatever they are.
  void SortClick(int first, int last, SortKey key);
  void QuickSort2(int first, int last, int col) { SortClick(first, last, {col, false, true}); }
  void QuickSort3(int first, int last, int col) { SortClick(first, last, {col, false, false}); }
  void QuickSort4(int first, int last, int col) { SortClick(first, last, {col, true, true}); }
  void QuickSort5(int first, int last, int col) { SortClick(first, last, {col, true, false}); }
  /// Pads the numbers of a column with blanks so that they sort as texts, and takes the blanks off again.
  void MakeString(int first, int last, int col);
  void ClearSortString(int first, int last, int col);
  /// Empties the cells that repeat the one above.
  void RemoveSame(int col);

  // Header filters, finding and export.
  NOTIFYING_PROPERTY(bool, ShowFilter, FiltersChanged, false);
  /// Opens the list of the column's texts at a point of the screen.
  void DropDownFilter(int x, int y, int col);
  void FilterDropUp();
  void ClearFilter();
  /// Moves to the first match from that cell on, or says that there is none.
  void FindStr(int start_col, int start_row, const QString& text);
  /// Asks for a file name, then ExportFileData; nothing while the grid is not exportable.
  void ExportFile();
  /// Whether the user may take the rows out by Ctrl+S; the form decides by the user's rights.
  void SetExportable(bool exportable) { exportable_ = exportable; }
  /// The visible columns of all rows as CSV.
  void ExportFileData(const QString& file_name) const;

  // Selecting several rows.
  bool MultiSelect() const { return multi_select_; }
  /// Takes only with goRowSelect.
  void SetMultiSelect(bool on);
  /// The current row counts as selected.
  bool IsSelected(int row) const { return row == Row() || selected_set_.contains(row); }
  /// Selects exactly the rows between the two.
  void SelectRow(int from, int to);
  void UnSelectRow(int row);
  void XorSelectRow(int row);
  void ClearSelectedRows();
  /// The selected rows in the order of selection; -1 after the last.
  int GetSelect(int index) const;

  // Widths.
  int GetColWidths(int col) const override;
  void SetColWidths(int col, int width) override;
  NOTIFYING_PROPERTY(TkvSizeChangeType, ColsChange, UpdateFirstColSize, cdbFirst);
  /// How many columns are fitted to the grid's width.
  PLAIN_PROPERTY(int, DispRight, 100);
  /// Fits the columns to the grid's width, in the proportions of the widths that they were given.
  void UpdateFirstColSize();
  /// Fits a column to its longest text.
  void WideCell(int col);

  // Painting.
  TFont& TopFont() { return top_font_; }
  NOTIFYING_PROPERTY(TColor, TopColor, InvalidateGrid, clBtnFace);
  /// Off leaves the data cells to OnDrawCell.
  NOTIFYING_PROPERTY(bool, WDraw, InvalidateGrid, true);
  /// Shows neighbouring headers "upper|lower" on two levels.
  NOTIFYING_PROPERTY(bool, MultiTitle, FitHeaderHeight, false);
  /// The header text of a column that does not show a text repeated from the row above.
  NOTIFYING_PROPERTY(QString, SameCol, InvalidateGrid);

  // The layout file, TEMP/<form>_<grid>.grd: read when the form is made, written when the grid goes.
  /// Gives the file the name TEMP/<form><CfgFile>.
  PLAIN_PROPERTY(QString, CfgFile);
  /// Whether the file is written when the grid goes.
  PLAIN_PROPERTY(bool, SaveStyle, true);
  /// The columns are the form's, which users arrange but never choose: a column that a file written before it was
  /// added lacks is put behind the file's. A grid whose user chooses its columns keeps exactly those of its file.
  PLAIN_PROPERTY(bool, KeepsFormColumns, false);
  /// False when the file is damaged.
  bool LoadCudFile();
  void SaveCudFile();
  /// Writes it whatever SaveStyle says.
  void SaveAllCudFile();
  /// What the file holds: settings and columns, but no rows and not the grid's place on the form.
  QString LayoutText() const;
  /// Skips what this grid has no property for. Raises EReadError for a text that is no layout.
  void ReadLayout(const QString& text);

  // Records. A null data set means the grid's own. Both answer 0, or 1 for a failure that they have shown.
  DataSet* GetDataSet() const { return data_set_.lock().get(); }
  void SetDataSet(DataSet* data);
  /// Edits the records that rows were loaded from, appends the other rows that have a key, and deletes DeletedIds.
  virtual int SaveFieldData(DataSet* data);
  /// Fills the rows from 1 on with the records from the current one on. The caller resets the grid first.
  virtual int GetFieldData(DataSet* data);
  /// Writes one cell into a field, as its column's kind demands.
  void SaveCell(Field& field, int col, int row) const;

  // For the forms; the grid does not read these.
  PLAIN_PROPERTY(int, Decimal, 2);
  PLAIN_PROPERTY(QString, TagStr1);
  PLAIN_PROPERTY(QString, TagStr2);
  PLAIN_PROPERTY(bool, SortLastLine, false);
  NOTIFYING_PROPERTY(TColor, JiColor, InvalidateGrid, clWhite);
  NOTIFYING_PROPERTY(TColor, OuColor, InvalidateGrid, clWhite);

  void WndProc(TMessage& message) override;
  void KeyDown(int& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;

  /// `row` is -1 for the bottom band.
  Event<void(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color)> OnGetCellColor;
  Event<void(TObject* sender, int col, int row, bool& bold)> OnGetCellBold;
  /// `valid` tells whether the row is below GetMaxPos.
  Event<void(TObject* sender, int col, int row, bool valid)> OnCellDblClick;
  Event<void(TObject* sender, int col, int row, bool checked)> OnCheck;
  /// After the form was asked to run the column's AfterSetScript.
  TSetEditEvent OnSetEditScript;
  /// Names in formulas that are no column, and functions that the engine does not know.
  Event<void(TObject* sender, const QString& name, Variant& value)> OnGetValue;
  Event<void(TObject* sender, const QString& name, std::span<const Variant> arguments, Variant& result)> OnGetFunction;
  /// A drop-down editor opens on a cell: whether its list is to be filled again, and the filling.
  Event<void(TObject* sender, TControl* editor, int col, int row, bool& stale)> OnCanInitEditorData;
  Event<void(TObject* sender, TControl* editor, int col, int row)> OnInitEditorData;
  /// Its list is about to drop down.
  Event<void(TObject* sender, TkvCustomComboBox* combo, int col, int row, bool& handled)> OnInitGridComboBoxData;
  TLineVetoEvent OnCanInsert;
  TLineVetoEvent OnCanDelete;
  TLineVetoEvent OnCanSave;
  TLineEvent OnAfterInsertLine;
  TLineEvent OnAfterDeleteLine;
  /// The row's fields are set and its record not yet posted.
  TDataSaveEvent OnDataSave;
  TDataSaveEvent OnBeforeDataGet;
  TDataSaveEvent OnDataGet;
  TCudFileEvent OnLoadCudFile;
  TCudFileEvent OnSaveCudFile;
  /// The name, without its extension, that ExportFile offers; none offers only the folder.
  Event<void(TObject* sender, QString& name)> OnExportName;

 protected:
  virtual void GetCellColor(int col, int row, TColor& brush_color, TColor& font_color);

  void SetEditText(int col, int row, const QString& text) override;
  Owned<TkvInplaceEdit> CreateEditor() override;
  bool OpensEditorAtOnce() const override;
  void BeginEdit() override;
  void EndEdit() override;
  QRect EditorRect() const override;
  bool IsEditing() const override { return CanEditColumn(Col()); }
  bool SelectCell(int col, int row) override;
  void CellChange(TGridCoord from, TGridCoord to) override;
  bool PassesFilter(int row) const override;
  bool MayHideRows() const override { return !filtered_cols_.empty() || TkvStringGrid::MayHideRows(); }
  bool PressCell(TGridCoord cell, TShiftState shift) override;
  TCursor CursorAt(QPoint point) const override;
  QString HintAt(QPoint position) const override;
  void DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState state) override;
  void TextsWritten(int first_col, int end_col, int row) override;
  void RowsWritten(int first_col, int end_col, int first_row, int end_row) override;
  bool HoldsKey(int first_col, int end_col, int row) const override;
  void QuietTextsWritten() override;
  void SizeChanged(int old_col_count, int old_row_count) override;
  void ColumnSized(int col, int width) override;
  void ColumnDragged(int from, int to) override;
  void ColumnMoved(int from, int to) override;
  void LayoutUpdated() override;
  void Resize() override;
  void Loaded() override;
  void BeforeDestruction() override;

 private:
  friend class GridEditorLink;
  friend class TCDColumn;
  friend class TCDColumns;

  static constexpr int kFilterButtonWidth = 20;
  static constexpr int kSortArrowWidth = 12;

  struct PickedValue {
    QString header;
    QString text;
  };
  struct TotalRow {
    int before_row = 0;
    int level = 0;
    std::vector<long double> sums;
  };

  static EListError UnknownHeader(const QString& header);
  /// Null outside the columns.
  TCDColumn* Definition(int col) const { return col >= 0 && col < columns_.Count() ? columns_[col] : nullptr; }
  /// 1 behind a row-number column, else 0.
  int FirstDataCol() const { return ColCount() > 1 && GetColStyle(0) == cdSequence ? 1 : 0; }
  void ColumnsChanged();
  void ApplyReadSettings();
  void UpdateOrdWidths();
  void ShowSumLabel(const QString& label);

  void ClearRows();
  void ResetBottomTexts();
  void RememberDeleted(int first_row, int end_row);

  bool CanEditColumn(int col) const;
  bool RefusesKey(int col, int row, const QString& text);
  void StoreEdit(int col, int row, const QString& text, bool still_typing);
  QList<PickedValue> MakeRowScriptText(int col) const;

  std::vector<int> GroupingColumns() const;
  std::vector<TotalRow> SumGroups(const std::vector<int>& level_cols, const std::vector<int>& summed_cols) const;

  void Sort(int group_col, int sort_col, bool ascending);
  void SortRows(const std::vector<RowBlock>& blocks, SortKey key);
  std::vector<RowBlock> SortableBlocks(int group_col) const;
  void FiltersChanged();
  void ApplyFilter(int col, const QString& text);
  int OpenFilterCol() const;
  QRect FilterButtonRect(int col) const;
  void Find();
  void FindNext();

  bool IsSelectableRow(int row) const { return row >= FixedRows() && row < RowCount(); }
  void SetSelectedRows(std::vector<int> rows);
  void ShiftSelectedRows(int first, int count);
  void ReportSelection();
  bool ExtendSelectionByKey(int key, TShiftState shift);

  void CtrlKeyDown(int key, TShiftState shift);
  bool PressHeader(int col);
  void ClickHeader(int col, TShiftState shift);
  bool HasCheckBox(int col, int row) const;
  bool CanToggle(int col, int row) const;
  void SetPicture(int col, int row, CellObject picture);

  void FitHeaderHeight();
  void DrawTopCell(QPainter& painter, int col, QRect rect);
  void DrawHeaderMarks(QPainter& painter, int col, QRect& rect) const;
  bool IsUnionCell(int col, int other_col) const;
  QRect UnionRect(int col, const QRect& rect) const;
  void DrawGround(QPainter& painter, int col, int row, const QRect& rect);
  void DrawBands(QPainter& painter, int col, int row, QRect& rect);
  void DrawContent(QPainter& painter, const TCDColumn& column, int col, int row, const QRect& rect);
  QFont SequenceFont() const;

  QString LayoutFileName() const;
  void SaveRows(DataSet& data);
  void SaveRow(DataSet& data, int row);
  void LoadRows(DataSet& data);
  void LoadCell(const Field& field, int col, int row);

  TCDColumns columns_{*this};
  std::unique_ptr<GridFormulas> formulas_;
  std::unique_ptr<GridEditorLink> editor_link_;
  std::unique_ptr<HeaderFilterList> filter_list_;
  TFont top_font_;
  std::weak_ptr<DataSet> data_set_;
  std::vector<int> deleted_ids_;
  QString sum_text_;
  QStringList total_labels_;
  std::vector<int> filtered_cols_;
  /// The widths that the columns were given; the fitted ones follow from these.
  Extents reference_widths_{-1};
  std::vector<int> selected_rows_;
  QSet<int> selected_set_;
  int selection_anchor_ = -1;
  TGridCoord pressed_cell_;
  int pressed_col_ = -1;  ///< the header that is held down
  int sorted_col_ = -1;
  QString find_text_;
  QString text_before_edit_;
  bool edit_changed_ = false;
  EditStep edit_step_ = EditStep::kNone;
  bool find_contains_ = true;
  bool sort_ascending_ = true;
  bool multi_select_ = false;
  bool exportable_ = true;
  bool refusing_key_ = false;
  bool fitting_widths_ = false;
  bool fit_waits_for_show_ = false;
  bool layout_file_read_ = false;
};

}  // namespace pelmora
