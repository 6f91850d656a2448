/*
 * Fills a grid from a data set: the columns are matched to fields first, then the records are
 * written one by one, and the grid is trimmed to the rows used. RowWriter owns the row position
 * that records and subtotal rows share, and Subtotals writes its rows through it before the record
 * that starts a new group. OpenQuery wraps both loaders with the handling of failed queries. Since
 * opening a query or reporting progress can outlast the grid, weak references are checked before
 * it is touched again.
 */
#include "frame/grids/grid_loading.h"

#include <map>
#include <optional>

#include "controls/grid/data_grid.h"
#include "frame/data/withheld_prices.h"
#include "frame/grids/field_cells.h"
#include "frame/grids/number_display.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

/// Writes records as rows, one after the other.
class RowWriter {
 public:
  RowWriter(TkvGrid& grid, int first_col) : grid_(grid), first_col_(first_col) {}

  /// For the next column; null leaves it empty.
  void Map(const Field* field, const FieldCell::DatePictures& dates) {
    // The column follows from the number of cells mapped so far, so Map has to be called once per
    // column from left to right, with null for a gap. FieldCell reads the column's kind here, so
    // the kind must be set before.
    const TCDColumn& column = *grid_.Columns()[first_col_ + int(cells_.size())];
    std::optional<FieldCell>& cell = cells_.emplace_back();
    if (field) cell.emplace(*field, column, dates).LeaveCountersUnformatted();
    texts_.emplace_back();
  }

  const Field* FieldOf(int col) const {
    const int index = col - first_col_;
    return index >= 0 && index < std::ssize(cells_) && cells_[index] ? &cells_[index]->Source() : nullptr;
  }

  int FirstCol() const { return first_col_; }

  int NextRow() {
    // Grows by half to avoid a resize for each subtotal row: reaching row 10 of a 10-row grid
    // makes 16 rows. Finish cuts off the surplus.
    if (++row_ >= grid_.RowCount()) grid_.SetRowCount(row_ + row_ / 2 + 1);
    return row_;
  }

  void WriteRecord(DataSet& data_set) {
    NextRow();
    for (int i = 0; i < std::ssize(cells_); ++i) {
      if (!cells_[i]) continue;
      texts_[i] = cells_[i]->Text();
      if (cells_[i]->IsPicture()) cells_[i]->LoadPicture(grid_, first_col_ + i, row_);
    }
    grid_.SetRowCells(row_, texts_, first_col_);
    // The handler runs after the row's cells are written, so it can read or replace them.
    grid_.OnDataGet(&grid_, data_set, row_);
  }

  void Finish() {
    grid_.SetRowCount(row_ + 1);
    if (row_ > 0) grid_.SetFixedRows(1);
  }

 private:
  TkvGrid& grid_;
  int first_col_;
  int row_ = 0;
  std::vector<std::optional<FieldCell>> cells_;
  std::vector<QString> texts_;
};

/// The running sums of the grand total (level 0) and of each grouping level.
class Subtotals {
 public:
  Subtotals(TkvGrid& grid, RowWriter& writer) : grid_(grid), writer_(writer) {
    // The map orders the levels, and levels_ then holds them without gaps: groups 1 and 3 become
    // indices 1 and 2. Index 0 is the grand total, labelled in the first data column.
    std::map<int, int> col_of_level{{0, writer.FirstCol()}};
    for (int col = 0; col < grid.Columns().Count(); ++col) {
      const TCDColumn& column = *grid.Columns()[col];
      if (IsNumberKind(column.DataType())) {
        if (column.Total()) summed_cols_.push_back(col);
      } else if (column.Group() > 0) {
        col_of_level[column.Group()] = col;
        sort_list_ += column.DispText();
      }
    }
    for (const auto& [level, col] : col_of_level)
      levels_.push_back({col, {}, std::vector<long double>(summed_cols_.size())});
  }

  QString SortList() const { return sort_list_.join(u','); }

  /// Before the current record is written: closes the groups that it does not belong to.
  void Add() {
    // Leaving has_records_ false here also keeps Finish from writing any group rows when nothing
    // is summed.
    if (summed_cols_.empty()) return;
    // Finds the outermost level whose value changed. If level 1 goes from A to B, the rows of
    // level 2 and then level 1 are written, and both take their new values, even if level 2's
    // value is the same in A and B. The first record enters at level 1 as well, but closes
    // nothing.
    for (int level = 1; level < std::ssize(levels_); ++level) {
      if (has_records_ && levels_[level].value == GroupValue(level)) continue;
      CloseGroups(level);
      for (int inner = level; inner < std::ssize(levels_); ++inner) levels_[inner].value = GroupValue(inner);
      break;
    }
    has_records_ = true;
    for (size_t i = 0; i < summed_cols_.size(); ++i) {
      const Field* field = writer_.FieldOf(summed_cols_[i]);
      const double value = field ? field->AsFloat() : 0;
      for (Level& level : levels_) level.sums[i] += value;
    }
  }

  void Finish(bool with_grand_total) {
    CloseGroups(1);
    if (with_grand_total && grid_.Total() && !summed_cols_.empty()) WriteRow(0);
  }

 private:
  struct Level {
    int col;
    QString value;
    std::vector<long double> sums;
  };

  QString GroupValue(int level) const {
    const Field* field = writer_.FieldOf(levels_[level].col);
    return field ? field->AsString() : QString();
  }

  void CloseGroups(int outermost) {
    // Runs from the innermost level outwards, so a group's subtotal follows those of the groups
    // inside it.
    for (int level = int(levels_.size()) - 1; has_records_ && level >= outermost; --level) WriteRow(level);
  }

  void WriteRow(int level) {
    const int row = writer_.NextRow();
    grid_.GetRows(row).Clear();
    // Without a grand total the level handed over is one lower, so the outermost group passes 0.
    grid_.SetCells(levels_[level].col, row, grid_.GetSumText(grid_.Total() ? level : level - 1));
    for (size_t i = 0; i < summed_cols_.size(); ++i) {
      const int col = summed_cols_[i];
      // Taking the sum also resets it to 0 for the next group of this level; outer levels keep
      // their own sums.
      grid_.SetCells(col, row, grid_.Columns()[col]->FormatValue(std::exchange(levels_[level].sums[i], 0)));
    }
  }

  TkvGrid& grid_;
  RowWriter& writer_;
  std::vector<int> summed_cols_;
  std::vector<Level> levels_;
  QStringList sort_list_;
  bool has_records_ = false;
};

FieldCell::DatePictures DatePicturesOf(int mode) {
  // The first matching bit wins: mode 24 has both the minutes and the seconds bit and shows
  // minutes.
  const char* with_time = mode & kLoadShowsMinutes    ? "yyyy-mm-dd hh:nn"
                          : mode & kLoadShowsSeconds  ? "yyyy-mm-dd hh:nn:ss"
                          : mode & kLoadShowsTimeOnly ? "hh:nn"
                                                      : "yyyy-mm-dd";
  return {with_time, "hh:nn"};
}

void MapColumns(DataSet& data_set, TkvGrid& grid, const LoadOptions& options, RowWriter& writer) {
  for (int index = 0; index < data_set.FieldCount(); ++index) {
    const int col = writer.FirstCol() + index;
    const QString header = grid.GetCells(col, 0);
    // A header that names no field gives null; the column then keeps its header and stays empty. A
    // blank header falls back to the field at that position.
    const Field* field = options.match_by_header && !header.isEmpty() ? data_set.FindField(header) : &data_set[index];
    if (field) grid.SetCells(col, 0, field->FieldName());
    // Has to come before Map, which settles the cell's rule from the column's kind.
    if (options.mode == 0) {
      SetColumnKind(*grid.Columns()[col], grid.GetCells(col, 0), field ? field->DataType() : FieldType::kUnknown, true);
    }
    writer.Map(field, DatePicturesOf(options.mode));
  }
}

void HideColumns(TkvGrid& grid, const QString& hide_list) {
  for (const QString& name : SplitCommaText(hide_list)) {
    const int col = grid.FindColumn(name);
    if (col >= 0) name.contains("id") ? grid.Columns()[col]->SetVisible(false) : grid.DeleteColumn(col);
  }
  // Gone rather than hidden: the columns of the next query may take their places.
  for (int col = grid.ColCount() - 1; col >= 0; --col) {
    // Going from right to left keeps the indices still to be visited valid after a deletion.
    // Header and field name are both tested, as either may name the price.
    if (IsWithheldPrice(grid.GetCells(col, 0)) || IsWithheldPrice(grid.Columns()[col]->FieldName()))
      grid.DeleteColumn(col);
  }
}

template <class Load>
bool OpenQuery(const Sql& query, TkvGrid& grid, Load load) {
  const Weak<TkvGrid> still_there = &grid;
  const PooledQuery records = HostDB->OpenSQL(query);
  // The grid may have been destroyed while the query was being opened.
  if (!still_there) return false;
  try {
    // The rows of an earlier query must not pass for the answer to one that failed.
    records->Active() ? load(*records) : ClearGridRows(grid);
    return records->Active();
  } catch (const Exception& error) {
    ShowInfoMessage("打开表失败,提示:" + error.Message());
    return false;
  }
}

}  // namespace

void LoadDataSetToGrid(DataSet& data_set, TkvGrid& grid, const LoadOptions& options) {
  const Weak<TkvGrid> still_there = &grid;
  // Without a progress handler the answer is 0, which never equals kStopLoading.
  const auto report = [&](LoadStage stage, int value) { return options.progress ? options.progress(stage, value) : 0; };
  report(LoadStage::kStart, data_set.RecordCount());
  if (!still_there) return;

  if (options.mode & kLoadClearsRows) ClearGridRows(grid);
  // A sequence column at the left edge keeps its place, and the fields start behind it.
  RowWriter writer(grid, grid.GetColStyle(0) == cdSequence ? 1 : 0);
  const int col_count = writer.FirstCol() + data_set.FieldCount();
  if (!(options.mode & kLoadKeepsColumnCount) || col_count > grid.ColCount()) grid.SetColCount(col_count);
  grid.SetRowCount(std::max(data_set.RecordCount() + 1, 2));
  MapColumns(data_set, grid, options, writer);

  // Built after MapColumns, which may have changed the column kinds that decide what is summed or
  // grouped. The records must be sorted before the loop, since groups are told apart only by a
  // change from one record to the next.
  Subtotals subtotals(grid, writer);
  if (!subtotals.SortList().isEmpty()) data_set.Sort(subtotals.SortList());
  int answer = 0;
  for (data_set.First(); !data_set.Eof() && answer != kStopLoading;) {
    subtotals.Add();
    writer.WriteRecord(data_set);
    data_set.Next();
    // Reported after Next, so the handler sees the record that is about to be written, not the one
    // just written.
    answer = report(LoadStage::kRecord, data_set.RecNo());
    // The handler may have destroyed the grid, and writer and subtotals hold plain references to
    // it.
    if (!still_there) return;
  }
  // A stopped load still closes the groups that are open.
  subtotals.Finish(answer != kStopLoading);
  writer.Finish();
  report(LoadStage::kEnd, answer);
  if (!still_there) return;

  // Columns go only after all rows are written, because the writer addresses them by position.
  HideColumns(grid, options.hide_list);
  AddSeqIfWanted(grid);
}

void AddSeqIfWanted(TkvGrid& grid) {
  if (SystemSetting("dispno") == 1 && !CurrentShiftState().Has(ssShift)) grid.AddSeq();
}

void LoadDataSetToListGrid(DataSet& data_set, TkvGrid& grid, int first_col) {
  ClearGridRows(grid);
  grid.SetColCount(first_col + data_set.FieldCount());
  grid.SetRowCount(std::max(data_set.RecordCount() + 1, 2));
  RowWriter writer(grid, first_col);
  // Map counts columns by its calls, so this relies on the fields coming in the order of their
  // Index.
  for (const Field& field : data_set.Fields()) {
    const int col = first_col + field.Index();
    grid.SetCells(col, 0, field.FieldName());
    SetColumnKind(*grid.Columns()[col], field.FieldName(), field.DataType(), false);
    writer.Map(&field, {});
  }
  for (data_set.First(); !data_set.Eof(); data_set.Next()) writer.WriteRecord(data_set);
  writer.Finish();
  WithholdPriceColumns(grid);
}

bool OpenQueryToGrid(const Sql& query, TkvGrid& grid, const LoadOptions& options) {
  return OpenQuery(query, grid, [&](DataSet& records) { LoadDataSetToGrid(records, grid, options); });
}

bool OpenQueryToListGrid(const Sql& query, TkvGrid& grid, int first_col) {
  return OpenQuery(query, grid, [&](DataSet& records) { LoadDataSetToListGrid(records, grid, first_col); });
}

void ClearGridRows(TkvGrid& grid, int first_row) {
  // Cleared before the grid shrinks, so that the row that remains holds no old record.
  for (int row = first_row; row < grid.RowCount(); ++row) grid.GetRows(row).Clear();
  grid.SetRowCount(2);
  grid.SetFixedRows(1);
  grid.SetTopRow(1);
}

int FirstShownCol(const TkvGrid& grid) {
  // Stops at the last column even if that one is hidden, so the result stays within the grid.
  int col = grid.FixedCols();
  while (col + 1 < grid.ColCount() && !grid.IsColVisible(col)) ++col;
  return col;
}

int ShownColPlace(const TkvGrid& grid, int col) {
  int place = 1;
  // With only column 1 hidden, column 3 has two shown columns to its left and gets place 3.
  for (int left = 0; left < col; ++left) place += grid.IsColVisible(left) ? 1 : 0;
  return place;
}

void FocusGridFirstCell(TkvGrid& grid) {
  grid.SetFocus();
  if (grid.RowCount() > 1) grid.FocusCell(FirstShownCol(grid), 1);
}

}  // namespace pelmora
