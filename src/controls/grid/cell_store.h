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

/// What a row write puts into one cell: a text, or a number with the form of its text.
class CellValue {
 public:
  CellValue() = default;
  CellValue(QString text) : text_(std::move(text)) {}
  CellValue(const char* text) : text_(QString::fromUtf8(text)) {}
  CellValue(long double number, NumberForm form) : number_(number), form_(form) {}

  bool IsNumber() const { return form_.has_value(); }
  const QString& Text() const { return text_; }
  long double Number() const { return number_; }
  NumberForm Form() const { return *form_; }

 private:
  QString text_;
  long double number_ = 0;
  std::optional<NumberForm> form_;
};

/// A sparse table without bounds: a cell never written reads as empty, also at a negative
/// position; writing at a negative position raises EListError. Row 0 is the header row.
///
/// The questions that are asked on every keystroke (which column has this header, what does this
/// column add up to, is this key taken) are answered from tallies that the first question builds
/// and every write keeps current, so their cost does not grow with the number of rows.
class CellStore {
 public:
  /// Valid until the next write. A number cell's text is made when it is first read.
  const QString& Text(int col, int row) const { return pool_.Text(TextId(col, row)); }
  /// What a number cell's text reads as, without reading the text; none for a text cell, also an empty one.
  std::optional<long double> Number(int col, int row) const { return pool_.Number(TextId(col, row)); }
  /// Equal for equal texts of one kind (see TextPool), 0 for the empty one.
  TextPool::Id TextId(int col, int row) const {
    if (!HasRow(row) || col < 0 || col >= std::ssize(rows_[row].texts)) return 0;
    return rows_[row].texts[col];
  }
  const TextPool& Texts() const { return pool_; }
  void SetText(int col, int row, const QString& text);
  void SetTexts(int first_col, int row, std::span<const QString> texts);
  /// The cell's text is then made of the number when it is read. A text written later makes it a text cell again.
  void SetNumber(int col, int row, long double number, NumberForm form);
  void SetValues(int first_col, int row, std::span<const CellValue> values);
  /// Held texts: a writer that puts one text or number into very many cells holds its id once and writes the id,
  /// which needs no lookup. Each Hold is handed back with LetGo.
  TextPool::Id Hold(const QString& text) { return pool_.Acquire(text); }
  /// A number that its cells show in `form`; 0 where that form leaves the cell empty.
  TextPool::Id HoldNumber(long double number, NumberForm form) { return pool_.AcquireNumber(number, form); }
  /// What a cell of `other` holds, a number as a number.
  TextPool::Id HoldCopy(const CellStore& other, int col, int row) {
    return pool_.AcquireCopy(other.pool_, other.TextId(col, row));
  }
  void LetGo(TextPool::Id id) { pool_.Release(id); }
  /// Writes held ids, which stay held.
  void SetIds(int first_col, int row, std::span<const TextPool::Id> ids);
  /// Whether the cells of `col` in the two rows show the same text.
  bool ShowsSame(int col, int row, int other_row) const {
    const TextPool::Id id = TextId(col, row), other = TextId(col, other_row);
    if (id == other) return true;
    if (id == 0 || other == 0 || !(pool_.IsNumber(id) || pool_.IsNumber(other))) return false;
    return pool_.Text(id) == pool_.Text(other);
  }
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

    void Add(const TextPool& pool, TextPool::Id id, int sign);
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
  void Tally(int col, TextPool::Id id, int sign);
  void DropTallies();

  TextPool pool_;
  std::vector<Row> rows_;
  int width_ = 1;  // of the widest row; new rows get it at once instead of growing cell by cell
  mutable QHash<QString, int> header_answers_;
  mutable std::map<int, RunningSum> sums_;
  mutable std::map<int, QHash<QString, int>> folded_text_counts_;
};

}  // namespace pelmora
