// The cells behind a grid: texts and their attachments by column and row. No widgets.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "controls/grid/cell_object.h"
#include "controls/grid/text_pool.h"

namespace pelmora {

/// What a cell holds beside its text. Few cells have any.
struct CellExtras {
  CellObject object;
  int tag = 0;
  int id = 0;
  int icon = -1;
};

/// A sparse table without bounds: a cell never written reads as empty, also at a negative
/// position; writing at a negative position raises EListError. Row 0 is the header row.
///
/// The questions that are asked on every keystroke (which column has this header, what does this
/// column add up to, is this key taken) are answered from tallies that the first question builds
/// and every write keeps current, so their cost does not grow with the number of rows.
class CellStore {
 public:
  /// Valid until the next write.
  const QString& Text(int col, int row) const { return pool_.Text(TextId(col, row)); }
  /// Equal for equal texts, 0 for the empty one.
  TextPool::Id TextId(int col, int row) const {
    if (!HasRow(row) || col < 0 || col >= std::ssize(rows_[row].texts)) return 0;
    return rows_[row].texts[col];
  }
  const TextPool& Texts() const { return pool_; }
  void SetText(int col, int row, const QString& text);
  void SetTexts(int first_col, int row, std::span<const QString> texts);
  /// Gives the cell the text of that column in `from_row`, which needs no lookup. Where both are empty it writes
  /// nothing, and answers false.
  bool CopyText(int col, int row, int from_row) {
    const TextPool::Id id = TextId(col, from_row);
    if (id == 0 && TextId(col, row) == 0) return false;
    TextPool::Id& cell = EnsureDataRow(col, row).texts[col];
    pool_.Share(id);
    Put(cell, col, row, id);
    return true;
  }

  const CellExtras& Extras(int col, int row) const;
  /// Creates the row. The reference is valid until the next write.
  CellExtras& EditExtras(int col, int row);

  /// The id of the record a row was loaded from. It stays with the row when columns move.
  int RecordId(int row) const { return HasRow(row) ? rows_[row].record_id : 0; }
  void SetRecordId(int row, int id) { EnsureDataRow(0, row).record_id = id; }

  /// Whether anything was ever written into the row.
  bool HasRow(int row) const { return row >= 0 && row < RowLimit() && !rows_[row].texts.empty(); }
  /// Every written row is below this.
  int RowLimit() const { return static_cast<int>(rows_.size()); }

  void InsertRow(int row);
  void RemoveRows(int first, int count);
  void MoveRow(int from, int to);
  /// Row first + i takes the row at order[i]; `order` is a permutation of those rows.
  void ReorderRows(int first, const std::vector<int>& order);
  void MoveColumn(int from, int to);
  /// Forgets the columns from `first` on.
  void DropColumns(int first);
  /// Empties the rows below the header. The listed columns keep their texts, objects and icons.
  void ClearDataRows(const std::vector<int>& kept_cols);

  /// The first column whose header is `text`, letter case ignored; -1 when there is none.
  int FindHeader(const QString& text) const;
  /// The first row from 1 to below `row_count`, other than `skipped_row`, whose cell in `col` is
  /// the non-empty `text`, letter case ignored; -1 when there is none.
  int FindDuplicate(int col, const QString& text, int skipped_row, int row_count) const;
  /// The sum of the column's numbers from row 1 to below `row_count`. Raises EConvertError when
  /// one of the cells is no number.
  long double Sum(int col, int row_count) const;

 private:
  struct Row {
    std::vector<TextPool::Id> texts;
    std::vector<std::pair<int, CellExtras>> extras;  // by column, unordered
    int record_id = 0;
  };

  /// Adds in fixed point, so that taking a number out again leaves no residue.
  struct RunningSum {
    __extension__ __int128 units = 0;
    int unreadable = 0;

    void Add(const QString& text, int sign);
  };

  /// Most writes land in a cell that exists already, which needs no call.
  Row& EnsureDataRow(int col, int row) {
    if (row >= 0 && row < RowLimit() && col >= 0 && col < std::ssize(rows_[row].texts)) return rows_[row];
    return AddCell(col, row);
  }
  Row& AddCell(int col, int row);
  void Replace(TextPool::Id& cell, int col, int row, const QString& text) { Put(cell, col, row, pool_.Acquire(text)); }
  /// Takes over an id whose user has been counted already.
  void Put(TextPool::Id& cell, int col, int row, TextPool::Id id) {
    const TextPool::Id old = std::exchange(cell, id);
    if (row == 0 || (old != id && !(sums_.empty() && folded_text_counts_.empty()))) Recount(col, row, old, id);
    if (old != 0) pool_.Release(old);
  }
  /// Keeps the header answers and the tallies true of a cell that went from `old` to `id`.
  void Recount(int col, int row, TextPool::Id old, TextPool::Id id);
  void Tally(int col, const QString& text, int sign);
  void DropTallies();

  TextPool pool_;
  std::vector<Row> rows_;
  int width_ = 1;  // of the widest row; new rows get it at once instead of growing cell by cell
  mutable QHash<QString, int> header_answers_;
  mutable std::map<int, RunningSum> sums_;
  mutable std::map<int, QHash<QString, int>> folded_text_counts_;
};

}  // namespace pelmora
