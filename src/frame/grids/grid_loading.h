// Turns a query's result into the columns and rows of a grid, with subtotals for reports.
#pragma once

#include <functional>

#include "platform/core/sql.h"

namespace pelmora {

class DataSet;
class TkvGrid;

// Bits of a load's mode. With any of them the grid keeps the column kinds that it has.
inline constexpr int kLoadClearsRows = 1;
inline constexpr int kLoadKeepsColumnCount = 2;
inline constexpr int kLoadShowsMinutes = 8;
inline constexpr int kLoadShowsSeconds = 16;
inline constexpr int kLoadShowsTimeOnly = 32;

enum class LoadStage {
  kStart,   ///< the value is the number of records
  kRecord,  ///< the number of the record that is now current
  kEnd,     ///< the last answer to kRecord
};

/// An answer to kRecord that ends the loading, without a grand total.
inline constexpr int kStopLoading = -1;
using TLoadProgressEvent = std::function<int(LoadStage stage, int value)>;

struct LoadOptions {
  int mode = 0;
  TLoadProgressEvent progress = {};
  /// Columns take the field that their header names, rather than the one at their position.
  bool match_by_header = false;
  /// Comma text. A name with a lower-case "id" in it is hidden, any other is removed.
  QString hide_list = {};
};

/// Columns with `Group` order the records and break them into subtotals of the columns with `Total`. Prices that the
/// user may not see are removed.
void LoadDataSetToGrid(DataSet& data_set, TkvGrid& grid, const LoadOptions& options = {});
/// Plain rows, from `first_col` on; the columns before it stay. Prices that the user may not see are hidden, and
/// kept for the form's own work, such as copying the rows into a document.
void LoadDataSetToListGrid(DataSet& data_set, TkvGrid& grid, int first_col = 0);

// The same from a query. A failure is shown and leaves what was loaded; the answer is then false.
bool OpenQueryToGrid(const Sql& query, TkvGrid& grid, const LoadOptions& options = {});
bool OpenQueryToListGrid(const Sql& query, TkvGrid& grid, int first_col = 0);

/// Numbers the rows when the system setting "dispno" asks for it, unless Shift is held.
void AddSeqIfWanted(TkvGrid& grid);

/// Empties the rows from `first_row` on and leaves the header and one row.
void ClearGridRows(TkvGrid& grid, int first_row = 1);
/// Behind the fixed columns.
int FirstShownCol(const TkvGrid& grid);
/// The column's place as the user counts it from the left edge: 1 for the first column shown, frozen ones included, the
/// row numbers and hidden columns not counted. Positions read the same in every window, whatever columns it keeps out
/// of sight and however many the user freezes.
int ShownColPlace(const TkvGrid& grid, int col);
void FocusGridFirstCell(TkvGrid& grid);

}  // namespace pelmora
