// The cells behind a grid: texts and their attachments by column and row. No widgets.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

class CellStore;

/// Rows that a store shows without keeping their cells: their ids are asked for as they are read, and the row is made
/// into an ordinary one when it is first written. The ids that it gives are held in the store while it lasts, so that a
/// read never adds a text to the store.
class RowSource {
 public:
  virtual ~RowSource() = default;
  /// The ids of the cells of its row `index` in the columns `cols`; 0 for an empty cell, also in a negative column.
  virtual void Ids(int index, std::span<const int> cols, std::span<TextPool::Id> ids) const = 0;
  /// The id of one cell, as Ids gives it: a single cell is read far more often than a row.
  virtual TextPool::Id Id(int index, int col) const {
    TextPool::Id id = 0;
    Ids(index, std::span(&col, 1), std::span(&id, 1));
    return id;
  }
  /// The ids of one column's cells in its rows from `first_index` on, one for each of `ids`, as Id gives them.
  virtual void ColumnIds(int first_index, int col, std::span<TextPool::Id> ids) const {
    for (size_t at = 0; at < ids.size(); ++at) ids[at] = Id(first_index + static_cast<int>(at), col);
  }
  /// A list of columns made ready for reading many rows: what the source works out for each column, worked out once.
  class Columns {
   public:
    explicit Columns(std::span<const int> cols) : cols_(cols.begin(), cols.end()) {}
    virtual ~Columns() = default;
    std::span<const int> Cols() const { return cols_; }

   private:
    std::vector<int> cols_;
  };
  virtual std::unique_ptr<Columns> Prepare(std::span<const int> cols) const { return std::make_unique<Columns>(cols); }
  /// The same as Ids, in the columns of a list that this source prepared.
  virtual void PreparedIds(int index, const Columns& cols, std::span<TextPool::Id> ids) const {
    Ids(index, cols.Cols(), ids);
  }
  /// Every column that a row holds anything in is below this.
  virtual int Width() const = 0;
  /// Hands back what it holds in the store, which goes on without it.
  virtual void LetGo(CellStore& store) = 0;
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
  /// The same text as a copy, which a store that several threads read at once gives without a write to it.
  QString TextCopy(int col, int row) const { return pool_.TextCopy(TextId(col, row)); }
  /// What a number cell's text reads as, without reading the text; none for a text cell, also an empty one.
  std::optional<long double> Number(int col, int row) const { return pool_.Number(TextId(col, row)); }
  /// Equal for equal texts of one kind (see TextPool), 0 for the empty one.
  TextPool::Id TextId(int col, int row) const {
    if (row < 0 || row >= RowLimit() || col < 0) return 0;
    const Row& at = rows_[row];
    if (at.cells) return at.cells->Get(col);
    return at.sourced < 0 ? 0 : SourcedId(at.sourced, col);
  }
  const TextPool& Texts() const { return pool_; }
  /// The ids of the row's cells in the columns `cols`, as TextId gives them, with the row's words loaded once.
  void RowIds(int row, std::span<const int> cols, std::span<TextPool::Id> ids) const;
  /// The ids of the column's cells from `first_row` on, one for each of `ids`, as TextId gives them: a column of very
  /// many rows read at once.
  void ColumnIds(int col, int first_row, std::span<TextPool::Id> ids) const;
  /// Columns made ready for RowIds of many rows. A list made before the rows were sourced anew still reads right.
  class ColumnList {
   public:
    std::span<const int> Cols() const { return cols_; }

   private:
    friend class CellStore;
    std::vector<int> cols_;
    std::uint64_t source_serial_ = 0;
    std::unique_ptr<RowSource::Columns> sourced_;
  };
  ColumnList Prepare(std::span<const int> cols) const;
  void RowIds(int row, const ColumnList& cols, std::span<TextPool::Id> ids) const;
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
  /// The text of `head` followed by that of `tail`, both held, made only when it is read (TextPool::AcquireJoined).
  TextPool::Id HoldJoined(TextPool::Id head, TextPool::Id tail) { return pool_.AcquireJoined(head, tail); }
  /// What a cell of `other` holds, a number as a number. `other` is only read.
  TextPool::Id HoldCopy(const CellStore& other, int col, int row) {
    return pool_.AcquireCopy(other.pool_, other.TextId(col, row));
  }
  void LetGo(TextPool::Id id) { pool_.Release(id); }
  /// Writes held ids, which stay held.
  void SetIds(int first_col, int row, std::span<const TextPool::Id> ids);
  /// The same into the columns `cols`, which rise; the row's other cells stay as they are.
  void SetIds(int row, std::span<const int> cols, std::span<const TextPool::Id> ids);
  /// Whether the cells of `col` in the two rows show the same text.
  bool ShowsSame(int col, int row, int other_row) const {
    const TextPool::Id id = TextId(col, row), other = TextId(col, other_row);
    if (id == other) return true;
    if (id == 0 || other == 0 || !(pool_.IsMade(id) || pool_.IsMade(other))) return false;
    return pool_.Text(id) == pool_.Text(other);
  }
  /// Gives the cell the text of that column in `from_row`, which needs no lookup. Where both are empty it writes
  /// nothing, and answers false.
  bool CopyText(int col, int row, int from_row) {
    const TextPool::Id id = TextId(col, from_row);
    if (id == 0 && TextId(col, row) == 0) return false;
    pool_.Share(id);
    Write(col, row, id);
    return true;
  }

  const CellExtras& Extras(int col, int row) const;
  /// Creates the row. The reference is valid until the next write.
  CellExtras& EditExtras(int col, int row);

  /// The id of the record a row was loaded from. It stays with the row when columns move.
  int RecordId(int row) const { return HasRow(row) ? rows_[row].record_id : 0; }
  void SetRecordId(int row, int id) { (HasRow(row) ? rows_[row] : EnsureRow(0, row)).record_id = id; }

  /// Whether anything was ever written into the row, or a source shows it.
  bool HasRow(int row) const { return row >= 0 && row < RowLimit() && (rows_[row].cells || rows_[row].sourced >= 0); }

  /// The rows from `first_row` (at least 1) on show the first `count` rows of `source`, in place of what they held.
  /// A source that still shows rows here has them made into ordinary rows first. Nothing of a row is made until it is
  /// written; the store lets the source go once it shows no row.
  void SetSourcedRows(int first_row, int count, std::shared_ptr<RowSource> source);
  /// Makes every row that a source shows into an ordinary row, and lets the source go.
  void FillSourcedRows();
  /// The rows that a source shows.
  int SourcedRows() const { return sourced_left_; }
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
  /// The first column whose header is exactly `text`; -1 when there is none.
  int FindExactHeader(const QString& text) const;
  /// The first row from 1 to below `row_count`, other than `skipped_row`, whose cell in `col` is
  /// the non-empty `text`, letter case ignored; -1 when there is none.
  int FindDuplicate(int col, const QString& text, int skipped_row, int row_count) const;
  /// The sum of the column's numbers from row 1 to below `row_count`. Raises EConvertError when
  /// one of the cells is no number.
  long double Sum(int col, int row_count) const;

 private:
  /// The texts of a row: a bit for each column up to the last one that was written, and the ids of the columns that
  /// hold a text, in their order. Most rows fill a part of a wide grid, and cost only what they hold.
  struct Cells {
    static constexpr int kColsPerWord = 64;

    std::uint32_t words;     ///< of bits
    std::uint32_t count;     ///< of ids
    std::uint32_t capacity;  ///< of ids
    std::uint32_t unused;

    const std::uint64_t* Bits() const { return reinterpret_cast<const std::uint64_t*>(this + 1); }
    std::uint64_t* Bits() { return reinterpret_cast<std::uint64_t*>(this + 1); }
    const TextPool::Id* Ids() const { return reinterpret_cast<const TextPool::Id*>(Bits() + words); }
    TextPool::Id* Ids() { return reinterpret_cast<TextPool::Id*>(Bits() + words); }
    bool Holds(int col) const {
      const std::uint32_t word = std::uint32_t(col) / kColsPerWord;
      return word < words && (Bits()[word] >> (std::uint32_t(col) % kColsPerWord) & 1) != 0;
    }
    /// The place of the column's id among the ids, whether it holds one or not; the column's word must exist.
    std::uint32_t PlaceOf(int col) const {
      const std::uint32_t word = std::uint32_t(col) / kColsPerWord;
      std::uint32_t place = CountBits(Bits()[word] & ((std::uint64_t(1) << (std::uint32_t(col) % kColsPerWord)) - 1));
      for (std::uint32_t before = 0; before < word; ++before) place += CountBits(Bits()[before]);
      return place;
    }
    /// Without a call, which the compiler would make for the machines that lack the instruction.
    static std::uint32_t CountBits(std::uint64_t bits) {
      bits -= bits >> 1 & 0x5555555555555555;
      bits = (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
      bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
      return std::uint32_t((bits * 0x0101010101010101) >> 56);
    }
    /// Read very often, so with each word loaded once; `col` is not negative.
    TextPool::Id Get(int col) const {
      const std::uint32_t word = std::uint32_t(col) / kColsPerWord;
      if (word >= words) return 0;
      const std::uint64_t* bits = Bits();
      const std::uint64_t bit = std::uint64_t(1) << (std::uint32_t(col) % kColsPerWord);
      if ((bits[word] & bit) == 0) return 0;
      std::uint32_t place = CountBits(bits[word] & (bit - 1));
      for (std::uint32_t before = 0; before < word; ++before) place += CountBits(bits[before]);
      return reinterpret_cast<const TextPool::Id*>(bits + words)[place];
    }
  };
  /// Where the rows' cells live: many small blocks, which go all at once with the store.
  class CellSpace {
   public:
    CellSpace() = default;
    CellSpace(CellSpace&&) noexcept = default;
    CellSpace& operator=(CellSpace&&) noexcept = default;

    /// `bytes` is a multiple of 8.
    void* Take(size_t bytes);
    void Give(void* block, size_t bytes);

   private:
    static constexpr size_t kChunkBytes = size_t(16) << 10;  ///< from the heap, so that what others gave back is used
    static constexpr size_t kLargestKept = 4096;  ///< larger blocks get chunks of their own, and are not used again

    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    std::vector<void*> given_;  ///< the first of the free blocks of each size, by size / 8
  };

  /// By column, unordered.
  using ExtrasList = std::vector<std::pair<int, CellExtras>>;
  /// A grid may have a million rows, so a row keeps little of its own.
  struct Row {
    Cells* cells = nullptr;              ///< none until the row is written; the store's CellSpace owns it
    std::unique_ptr<ExtrasList> extras;  ///< none for the many rows without any
    int record_id = 0;
    int sourced = -1;  ///< the source's row that it shows, while it has no cells
  };

  /// Adds in fixed point, so that taking a number out again leaves no residue.
  struct RunningSum {
    __extension__ __int128 units = 0;
    int unreadable = 0;

    void Add(const TextPool& pool, TextPool::Id id, int sign);
  };

  /// With room for at least `capacity` ids.
  Cells* NewCells(std::uint32_t words, std::uint32_t capacity);
  /// Gives the row `cells` in place of those it had.
  void Replace(Row& row, Cells* cells);
  /// The cells that hold the ids from `first_col` on, with no room to spare.
  /// `col_of(i)` is the column of `ids[i]`, rising with i.
  template <class ColOf>
  Cells* Pack(std::span<const TextPool::Id> ids, ColOf col_of);
  template <class ColOf>
  Cells* PackWide(std::span<const TextPool::Id> ids, ColOf col_of);
  /// Calls `visit(col, place)` for each column that holds an id, from the first.
  template <class Visit>
  static void EachCell(const Cells& cells, Visit visit);
  /// Most writes land in a row that exists already, which needs no call.
  Row& EnsureRow(int col, int row) {
    if (row >= 0 && row < RowLimit() && col >= 0 && rows_[row].cells) {
      if (col >= width_) width_ = col + 1;
      return rows_[row];
    }
    return AddRow(col, row);
  }
  Row& AddRow(int col, int row);
  /// The row, which may be unwritten, and is no longer sourced; raises EListError for a negative position.
  Row& RowAt(int col, int row) {
    if (col < 0 || row < 0 || row >= RowLimit() || rows_[row].sourced >= 0) return GrowTo(col, row);
    if (col >= width_) width_ = col + 1;
    return rows_[row];
  }
  Row& GrowTo(int col, int row);
  /// Puts an id whose user has been counted already into the cell.
  void Write(int col, int row, TextPool::Id id);
  /// Writes the ids that `id_at` gives for the columns from `first_col` on, each counted already.
  template <class IdAt>
  void WriteRow(int first_col, int row, size_t count, IdAt id_at);
  /// Whether a write of `count` cells from `first_col` on finds the row without a text; raises EListError for a
  /// negative position.
  bool FillsEmptyRow(int first_col, int row, size_t count);
  /// Fills a row that holds no text with ids whose users are counted, and tallies it.
  template <class ColOf>
  void FillEmptyRow(int row, std::span<const TextPool::Id> ids, ColOf col_of);
  /// Takes over an id whose user has been counted already.
  void Put(TextPool::Id& cell, int col, int row, TextPool::Id id) {
    const TextPool::Id old = std::exchange(cell, id);
    if (row == 0 || (old != id && HasTallies())) Recount(col, row, old, id);
    if (old != 0) pool_.Release(old);
  }
  bool HasTallies() const { return !(sums_.empty() && folded_text_counts_.empty()); }
  /// Keeps the header answers and the tallies true of a cell that went from `old` to `id`.
  void Recount(int col, int row, TextPool::Id old, TextPool::Id id);
  void Tally(int col, TextPool::Id id, int sign);
  void DropTallies();
  void ForgetHeaders();
  /// Lets go of the texts of the row from the column `first_col` on, and forgets those columns.
  void EmptyRow(int row, int first_col = 0);
  /// The row's ids by column, up to the last one that holds a text.
  std::vector<TextPool::Id> Spread(const Row& row) const;
  TextPool::Id SourcedId(int index, int col) const { return source_->Id(index, col); }
  /// Gives a sourced row the cells that its source shows, without a change to the tallies, which counted them already.
  void FillSourced(int row);
  /// One sourced row fewer; the last one lets the source go.
  void DropSourced();

  TextPool pool_;
  CellSpace space_;
  std::vector<Row> rows_;
  int width_ = 1;                      // past the last column that was written
  std::vector<TextPool::Id> row_ids_;  ///< of the row being written
  std::shared_ptr<RowSource> source_;
  std::uint64_t source_serial_ = 0;  ///< counts the sources, so that a prepared list knows its own
  int sourced_left_ = 0;
  std::vector<int> sourced_cols_;          ///< every column of the source
  std::vector<TextPool::Id> sourced_ids_;  ///< of the sourced row being made
  mutable QHash<QString, int> header_answers_;
  /// The last answers, which hold while the header row is as it was.
  struct HeaderAnswer {
    QString text;
    int col = -1;
    int version = -1;
  };
  int header_version_ = 0;
  mutable HeaderAnswer last_header_, last_exact_;
  mutable std::map<int, RunningSum> sums_;
  mutable std::map<int, QHash<QString, int>> folded_text_counts_;
};

}  // namespace pelmora
