/*
 * Holds the texts, numbers and extras of a grid as rows of ids from a text pool, where id 0 is an
 * empty cell. A row's block has one bit per column that is filled, followed by the ids of just
 * those cells in column order. Writes either pack a whole empty row at once or go cell by cell
 * through Write. A sourced row shows a row of a RowSource and is copied into cells of its own
 * before it is written. Sums, text counts and header answers are built when first asked for;
 * writes keep them right, and changes to the header row's place or to the columns drop them.
 */
#include "controls/grid/cell_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <new>
#include <numeric>
#include <utility>

#include "controls/grid/reorder.h"
#include "controls/library_texts.h"
#include "platform/core/exception.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// Sums are kept as whole units, so that taking a value away cancels exactly what adding it did:
// 0.1 is 100000000000 units both times. A summand below 1e19 stays below 1e31 units, and a million
// of them below 1e37.
constexpr long double kUnitsPerOne = 1e12L;
constexpr long double kLargestSummand = 1e19L;  // a million of these still fit 128 bits

}  // namespace

void CellStore::SetText(int col, int row, const QString& text) {
  // Comes before the text is acquired, so that a refused index does not leave an id in the pool
  // that no cell holds.
  EnsureRow(col, row);
  Write(col, row, pool_.Acquire(text));
}

void CellStore::SetTexts(int first_col, int row, std::span<const QString> texts) {
  WriteRow(first_col, row, texts.size(), [&](size_t at) { return pool_.Acquire(texts[at]); });
}

void CellStore::SetNumber(int col, int row, long double number, NumberForm form) {
  EnsureRow(col, row);
  Write(col, row, pool_.AcquireNumber(number, form));
}

void CellStore::SetValues(int first_col, int row, std::span<const CellValue> values) {
  WriteRow(first_col, row, values.size(), [&](size_t at) {
    const CellValue& value = values[at];
    return value.IsNumber() ? pool_.AcquireNumber(value.Number(), value.Form()) : pool_.Acquire(value.Text());
  });
}

void CellStore::SetIds(int first_col, int row, std::span<const TextPool::Id> ids) {
  const auto col_of = [first_col](size_t at) { return unsigned(first_col) + unsigned(at); };
  if (FillsEmptyRow(first_col, row, ids.size())) {
    // The ids are in the pool already, but each cell needs a share of its own, because EmptyRow
    // releases one per cell.
    pool_.Share(ids);
    return FillEmptyRow(row, ids, col_of);
  }
  for (int col = first_col; const TextPool::Id id : ids) {
    pool_.Share(id);
    Write(col++, row, id);
  }
}

// The columns must ascend without repeats, since the ids are packed in this order and looked up by
// counting the bits below a column. Columns 2, 5 and 9 are checked as a stretch of eight cells
// from column 2 on.
void CellStore::SetIds(int row, std::span<const int> cols, std::span<const TextPool::Id> ids) {
  if (cols.empty()) return;
  const auto col_of = [cols](size_t at) { return unsigned(cols[at]); };
  if (FillsEmptyRow(cols.front(), row, cols.back() - cols.front() + 1)) {
    pool_.Share(ids);
    return FillEmptyRow(row, ids, col_of);
  }
  for (size_t at = 0; at < ids.size(); ++at) {
    pool_.Share(ids[at]);
    Write(cols[at], row, ids[at]);
  }
}

// More than a test: RowAt also makes the row exist and widens the store to the last column. Both
// ends of the stretch are checked before anything is written. The header row is refused, because
// its cells must go through Write to have the header answers forgotten.
bool CellStore::FillsEmptyRow(int first_col, int row, size_t count) {
  if (count == 0) return false;
  const Cells* cells = RowAt(first_col + static_cast<int>(count) - 1, row).cells;
  if (first_col < 0) throw EListError::IndexOutOfBounds(first_col);
  return row != 0 && !(cells && cells->count != 0);
}

// Ids are acquired only after FillsEmptyRow has checked the indexes. The buffer row_ids_ is used
// again for the next row, which spares an allocation per row.
template <class IdAt>
void CellStore::WriteRow(int first_col, int row, size_t count, IdAt id_at) {
  if (FillsEmptyRow(first_col, row, count)) {
    row_ids_.resize(count);
    for (size_t at = 0; at < count; ++at) row_ids_[at] = id_at(at);
    return FillEmptyRow(row, row_ids_, [first_col](size_t at) { return unsigned(first_col) + unsigned(at); });
  }
  for (size_t at = 0; at < count; ++at) Write(first_col + static_cast<int>(at), row, id_at(at));
}

// Takes over the shares that the ids carry. The columns that col_of gives must ascend, both for
// packing and for the binary search below.
template <class ColOf>
void CellStore::FillEmptyRow(int row, std::span<const TextPool::Id> ids, ColOf col_of) {
  Replace(rows_[row], Pack(ids, col_of));
  if (!HasTallies()) return;
  // Each tallied column once, rather than each cell.
  const auto id_of = [&](int col) {
    size_t first = 0, end = ids.size();
    while (first < end) {
      const size_t middle = (first + end) / 2;
      col_of(middle) < unsigned(col) ? first = middle + 1 : end = middle;
    }
    // The search stops at the first column that is not smaller, which may be a later one: with
    // columns 2, 5 and 9, asking for 6 ends at 9 and gives 0.
    return first < ids.size() && col_of(first) == unsigned(col) ? ids[first] : TextPool::Id(0);
  };
  for (auto& [col, sum] : sums_) sum.Add(pool_, id_of(col), 1);
  for (auto& [col, counts] : folded_text_counts_) {
    if (const TextPool::Id id = id_of(col); id != 0) ++counts[UpperCase(pool_.Text(id))];
  }
}

// The block holds the header, then the bits, then the ids. Only the bits are cleared; the ids stay
// uninitialised and mean nothing from `count` on. The rounded capacity is the one stored, so that
// Replace works out the same size when it returns the block.
CellStore::Cells* CellStore::NewCells(std::uint32_t words, std::uint32_t capacity) {
  capacity += capacity % 2;  // to whole steps of 8 bytes
  void* memory = space_.Take(sizeof(Cells) + words * sizeof(std::uint64_t) + capacity * sizeof(TextPool::Id));
  Cells* cells = new (memory) Cells{.words = words, .count = 0, .capacity = capacity, .unused = 0};
  std::fill_n(cells->Bits(), words, 0);
  return cells;
}

// Returns only the memory of the old block. Its ids must have been released or carried over
// before, as Give writes into the block. Since the size comes from `words` and `capacity`, neither
// may change after NewCells.
void CellStore::Replace(Row& row, Cells* cells) {
  if (Cells* old = std::exchange(row.cells, cells)) {
    space_.Give(old, sizeof(Cells) + old->words * sizeof(std::uint64_t) + old->capacity * sizeof(TextPool::Id));
  }
}

void* CellStore::CellSpace::Take(size_t bytes) {
  const size_t size = bytes / 8;
  // Each entry of given_ heads a chain of returned blocks of one size, and the first 8 bytes of a
  // free block point to the next one. Taking the head makes its successor the new head.
  if (size < given_.size() && given_[size]) return std::exchange(given_[size], *static_cast<void**>(given_[size]));
  // A large block gets a chunk to itself. next_ and left_ stay as they are, so small blocks go on
  // filling the chunk they were in.
  if (bytes > kLargestKept) return chunks_.emplace_back(new std::byte[bytes]).get();
  if (left_ < bytes) {
    // Left uninitialised: a page costs only once it is touched.
    chunks_.emplace_back(new std::byte[kChunkBytes]);
    next_ = chunks_.back().get();
    left_ = kChunkBytes;
  }
  left_ -= bytes;
  return std::exchange(next_, next_ + bytes);
}

void CellStore::CellSpace::Give(void* block, size_t bytes) {
  if (bytes > kLargestKept) return;
  const size_t size = bytes / 8;
  if (size >= given_.size()) given_.resize(size + 1);
  *static_cast<void**>(block) = std::exchange(given_[size], block);
}

template <class ColOf>
CellStore::Cells* CellStore::Pack(std::span<const TextPool::Id> ids, ColOf col_of) {
  constexpr unsigned kNear = 2 * Cells::kColsPerWord;
  // An empty list goes to PackWide as well, before col_of is asked for a last column that does not
  // exist.
  if (ids.empty() || col_of(ids.size() - 1) >= kNear) return PackWide(ids, col_of);
  // One pass without branches: it runs for every row that a calculation writes.
  TextPool::Id packed[kNear];
  std::uint64_t low = 0, high = 0;
  std::uint32_t count = 0;
  const auto pack = [&](size_t at, std::uint64_t& bits) {
    const TextPool::Id id = ids[at];
    // The id is stored even when it is 0, but the count then stays, so the next one overwrites it.
    // Ids 7, 0 and 9 in columns 0 to 2 give 7 and 9, a count of 2 and the bits 101.
    packed[count] = id;
    const std::uint64_t holds = id != 0;
    count += holds;
    bits |= holds << (col_of(at) % Cells::kColsPerWord);
  };
  size_t at = 0;
  for (; at < ids.size() && col_of(at) < Cells::kColsPerWord; ++at) pack(at, low);
  for (; at < ids.size(); ++at) pack(at, high);
  // Filled cells in the second word need both words, even when the first is empty, because a
  // word's position tells its columns.
  Cells* cells = NewCells(high != 0 ? 2 : low != 0 ? 1 : 0, count);
  std::copy_n(std::array{low, high}.begin(), cells->words, cells->Bits());
  std::copy_n(packed, count, cells->Ids());
  cells->count = count;
  return cells;
}

// Needs two passes, since the block is sized by the last filled column and the number of filled
// cells. A row with nothing in it gets a block without words or ids.
template <class ColOf>
CellStore::Cells* CellStore::PackWide(std::span<const TextPool::Id> ids, ColOf col_of) {
  std::uint32_t count = 0;
  unsigned end_col = 0;
  for (size_t at = 0; at < ids.size(); ++at) {
    if (ids[at] == 0) continue;
    ++count;
    end_col = col_of(at) + 1;
  }
  Cells* cells = NewCells((end_col + Cells::kColsPerWord - 1) / Cells::kColsPerWord, count);
  TextPool::Id* next = cells->Ids();
  for (size_t at = 0; at < ids.size(); ++at) {
    if (ids[at] == 0) continue;
    const unsigned col = col_of(at);
    cells->Bits()[col / Cells::kColsPerWord] |= std::uint64_t(1) << (col % Cells::kColsPerWord);
    *next++ = ids[at];
  }
  cells->count = count;
  return cells;
}

template <class Visit>
void CellStore::EachCell(const Cells& cells, Visit visit) {
  std::uint32_t place = 0;
  for (std::uint32_t word = 0; word < cells.words; ++word) {
    // Clearing the lowest set bit each time visits the columns in ascending order, which is also
    // the order of the ids. Hence `place` can simply count up.
    for (std::uint64_t bits = cells.Bits()[word]; bits != 0; bits &= bits - 1) {
      visit(static_cast<int>(word * Cells::kColsPerWord + std::countr_zero(bits)), place++);
    }
  }
}

// Takes over the share that `id` carries, so callers acquire or share it first. EnsureRow gives a
// sourced row cells of its own before one of them changes.
void CellStore::Write(int col, int row, TextPool::Id id) {
  Row& target = EnsureRow(col, row);
  Cells* cells = target.cells;
  if (cells->Holds(col)) {
    const std::uint32_t place = cells->PlaceOf(col);
    TextPool::Id* ids = cells->Ids();
    Put(ids[place], col, row, id);
    if (id != 0) return;
    // Closes the gap, so that the ids stay in step with the bits; the id and its bit must go
    // together.
    std::copy(ids + place + 1, ids + cells->count, ids + place);
    --cells->count;
    cells->Bits()[col / Cells::kColsPerWord] &= ~(std::uint64_t(1) << (col % Cells::kColsPerWord));
    return;
  }
  if (id == 0) {
    // Nothing is stored, but the row may just have become wider, and a new column with an empty
    // header can change the answer for an empty text.
    if (row == 0) ForgetHeaders();
    return;
  }
  const std::uint32_t word = col / Cells::kColsPerWord;
  if (word >= cells->words || cells->count == cells->capacity) {
    // Room for a few more, since a row that is written cell by cell gets them one at a time.
    const std::uint32_t capacity = cells->count + std::max<std::uint32_t>(4, cells->count / 2);
    // The new block never has fewer words or less room than the old one. A full row of 10 cells
    // asks for room for 15, which NewCells rounds up to 16.
    Cells* grown = NewCells(std::max(cells->words, word + 1), std::max(capacity, cells->capacity));
    std::copy_n(cells->Bits(), cells->words, grown->Bits());
    std::copy_n(cells->Ids(), cells->count, grown->Ids());
    grown->count = cells->count;
    Replace(target, grown);
    cells = grown;
  }
  cells->Bits()[word] |= std::uint64_t(1) << (col % Cells::kColsPerWord);
  const std::uint32_t place = cells->PlaceOf(col);
  TextPool::Id* ids = cells->Ids();
  // Moves the later ids up by one, from the back because source and target overlap.
  std::copy_backward(ids + place, ids + cells->count, ids + cells->count + 1);
  ++cells->count;
  // The slot still has the id that was moved up, or uninitialised memory. It must read as empty
  // before Put replaces its content.
  ids[place] = 0;
  Put(ids[place], col, row, id);
}

// Empties the cells from first_col on and keeps the block for further use. The row must have
// cells. They are released one by one, while the count and the bits are corrected only after the
// walk that reads them.
void CellStore::EmptyRow(int row, int first_col) {
  Cells& cells = *rows_[row].cells;
  const bool recounts = row == 0 || HasTallies();
  std::uint32_t kept = 0;
  EachCell(cells, [&](int col, std::uint32_t place) {
    if (col < first_col) {
      kept = place + 1;
      return;
    }
    const TextPool::Id id = cells.Ids()[place];
    // Must come before the release, because Tally still reads the text and value of the id.
    if (recounts) Recount(col, row, id, 0);
    pool_.Release(id);
  });
  cells.count = kept;
  for (std::uint32_t word = 0; word < cells.words; ++word) {
    const int word_col = static_cast<int>(word) * Cells::kColsPerWord;
    if (word_col >= first_col) {
      cells.Bits()[word] = 0;
    } else if (first_col < word_col + Cells::kColsPerWord) {
      // Keeps the columns below first_col in the word that it divides: if it is the word's fourth
      // column, the mask is 8 - 1 = 7 and the three lowest bits stay.
      cells.Bits()[word] &= (std::uint64_t(1) << (first_col - word_col)) - 1;
    }
  }
}

// The columns may come in any order here, and a negative one or one beyond the row gives 0. The
// ids are only lent: no share is taken for the caller.
void CellStore::RowIds(int row, std::span<const int> cols, std::span<TextPool::Id> ids) const {
  if (HasRow(row) && rows_[row].sourced >= 0) return source_->Ids(rows_[row].sourced, cols, ids);
  if (!HasRow(row)) {
    std::ranges::fill(ids, 0);
    return;
  }
  const Cells& cells = *rows_[row].cells;
  // The ids before each word, for rows of the usual width; wider ones are read cell by cell.
  constexpr std::uint32_t kCountedWords = 4;
  if (cells.words > kCountedWords) {
    for (size_t at = 0; at < cols.size(); ++at) ids[at] = cols[at] < 0 ? 0 : cells.Get(cols[at]);
    return;
  }
  std::array<std::uint32_t, kCountedWords> before{};
  for (std::uint32_t word = 1; word < cells.words; ++word) {
    before[word] = before[word - 1] + Cells::CountBits(cells.Bits()[word - 1]);
  }
  for (size_t at = 0; at < cols.size(); ++at) {
    const std::uint32_t col = std::uint32_t(cols[at]), word = col / Cells::kColsPerWord;
    if (cols[at] < 0 || word >= cells.words) {
      ids[at] = 0;
      continue;
    }
    const std::uint64_t bits = cells.Bits()[word], bit = std::uint64_t(1) << (col % Cells::kColsPerWord);
    // The place is the number of filled cells before this one. With 5 in the words before and the
    // bits 1011 in this word, its highest cell has 2 below it and so place 7.
    ids[at] = (bits & bit) == 0 ? 0 : cells.Ids()[before[word] + Cells::CountBits(bits & (bit - 1))];
  }
}

void CellStore::ColumnIds(int col, int first_row, std::span<TextPool::Id> ids) const {
  for (size_t at = 0; at < ids.size();) {
    const int row = first_row + static_cast<int>(at);
    if (col < 0 || row < 0 || row >= RowLimit() || !HasRow(row)) {
      ids[at++] = 0;
    } else if (const Cells* cells = rows_[row].cells) {
      ids[at++] = cells->Get(col);
    } else {
      // The rows that show the next rows of the source go to it at once.
      const int first_index = rows_[row].sourced;
      size_t end = at + 1;
      // A run ends where the source's rows stop following each other. If rows 4 to 6 show source
      // rows 0 to 2 and row 7 has its own cells, one call fetches three ids.
      while (end < ids.size() && row + int(end - at) < RowLimit() &&
             rows_[row + int(end - at)].sourced == first_index + int(end - at)) {
        ++end;
      }
      source_->ColumnIds(first_index, col, ids.subspan(at, end - at));
      at = end;
    }
  }
}

CellStore::ColumnList CellStore::Prepare(std::span<const int> cols) const {
  ColumnList list;
  list.cols_.assign(cols.begin(), cols.end());
  if (source_) {
    list.source_serial_ = source_serial_;
    list.sourced_ = source_->Prepare(cols);
  }
  return list;
}

// A list prepared for an earlier source carries an older serial. It then still works, but by its
// plain column numbers.
void CellStore::RowIds(int row, const ColumnList& cols, std::span<TextPool::Id> ids) const {
  if (HasRow(row) && rows_[row].sourced >= 0 && cols.sourced_ && cols.source_serial_ == source_serial_) {
    return source_->PreparedIds(rows_[row].sourced, *cols.sourced_, ids);
  }
  RowIds(row, cols.cols_, ids);
}

// Puts each id at the index of its column, with 0 in the gaps, and ends at the last filled column.
// The shares stay with the row, so the result is to be packed again in its place, not added to it.
std::vector<TextPool::Id> CellStore::Spread(const Row& row) const {
  std::vector<TextPool::Id> ids;
  EachCell(*row.cells, [&](int col, std::uint32_t place) {
    ids.resize(col + 1);
    ids[col] = row.cells->Ids()[place];
  });
  return ids;
}

const CellExtras& CellStore::Extras(int col, int row) const {
  static const CellExtras kNone;
  if (!HasRow(row) || !rows_[row].extras) return kNone;
  for (const auto& [at, extras] : *rows_[row].extras) {
    if (at == col) return extras;
  }
  return kNone;
}

CellExtras& CellStore::EditExtras(int col, int row) {
  // A sourced row keeps its extras beside what its source shows.
  Row& cells = HasRow(row) && col >= 0 ? rows_[row] : EnsureRow(col, row);
  // A row that exists already does not pass through GrowTo, so the width is raised here.
  if (col >= width_) width_ = col + 1;
  if (!cells.extras) cells.extras = std::make_unique<ExtrasList>();
  for (auto& [at, extras] : *cells.extras) {
    if (at == col) return extras;
  }
  return cells.extras->emplace_back(col, CellExtras()).second;
}

void CellStore::InsertRow(int row) {
  if (row < 0) throw EListError::IndexOutOfBounds(row);
  // The old header row becomes a data row, so its cells would be missing from the tallies. An
  // empty row put in elsewhere changes none of them.
  if (row == 0) DropTallies();
  // Past the last stored row there is nothing to shift, and the new row is as empty as the ones
  // there already.
  if (row < RowLimit()) rows_.emplace(rows_.begin() + row);
}

void CellStore::RemoveRows(int first, int count) {
  if (first < 0) throw EListError::IndexOutOfBounds(first);
  if (first == 0) DropTallies();
  const int end = std::min(first + count, RowLimit());
  if (first >= end) return;
  for (int row = first; row < end; ++row) {
    if (rows_[row].sourced >= 0) {
      // The tallies counted what it shows, which they then lose with it.
      if (!HasTallies()) {
        rows_[row].sourced = -1;
        DropSourced();
        continue;
      }
      FillSourced(row);
    }
    if (!rows_[row].cells) continue;
    // Releases the ids and takes them out of the tallies; Replace then returns the memory. The
    // rows are erased only after the loop, so the indexes used in it stay valid.
    EmptyRow(row);
    Replace(rows_[row], nullptr);
  }
  rows_.erase(rows_.begin() + first, rows_.begin() + end);
}

void CellStore::MoveRow(int from, int to) {
  if (from == 0 || to == 0) DropTallies();
  if (std::min(from, to) >= RowLimit()) return;
  // The row beyond the end is empty but must exist to take part in the move. Moves among data rows
  // leave the tallies alone, as these do not depend on the order.
  if (std::max(from, to) >= RowLimit()) rows_.resize(std::max(from, to) + 1);
  MoveWithin(rows_, from, to);
}

void CellStore::ReorderRows(int first, const std::vector<int>& order) {
  if (first == 0) DropTallies();
  rows_.resize(std::max(rows_.size(), first + order.size()));
  Reorder(rows_, first, order);
}

void CellStore::MoveColumn(int from, int to) {
  // The source knows its columns only in their old order, so its rows must become real cells
  // before a column moves.
  FillSourcedRows();
  DropTallies();
  for (Row& row : rows_) {
    if (row.cells && row.cells->count != 0) {
      std::vector<TextPool::Id> ids = Spread(row);
      MoveEntry(ids, from, to);
      // The same ids go into the new block with the shares they had, so nothing is shared or
      // released.
      Replace(row, Pack(ids, [](size_t at) { return unsigned(at); }));
    }
    if (!row.extras) continue;
    for (auto& [col, extras] : *row.extras) col = IndexAfterMove(col, from, to);
  }
  width_ = std::max({width_, from + 1, to + 1});
}

void CellStore::DropColumns(int first) {
  if (first >= width_) return;
  FillSourcedRows();
  // Dropped first, so that EmptyRow need not take each cell of a data row out of them.
  DropTallies();
  for (int row = 0; row < RowLimit(); ++row) {
    if (!rows_[row].cells) continue;
    EmptyRow(row, first);
    if (rows_[row].extras) {
      std::erase_if(*rows_[row].extras, [first](const auto& entry) { return entry.first >= first; });
    }
  }
  width_ = std::max(first, 1);
}

void CellStore::ClearDataRows(const std::vector<int>& kept_cols) {
  // Copying the little that stays is quicker than releasing all the rest, and returns the memory.
  CellStore rest;
  const auto keep = [&](int col, int row) {
    // An id has a meaning only in its own pool, so the text is carried over to the pool of the new
    // store.
    if (const TextPool::Id id = TextId(col, row); id != 0) rest.Write(col, row, rest.pool_.AcquireCopy(pool_, id));
    const CellExtras& extras = Extras(col, row);
    if (extras.object || extras.icon != -1) {
      rest.EditExtras(col, row) = {.object = extras.object, .icon = extras.icon};
    }
  };
  if (HasRow(0)) {
    // Writes empty texts too, which makes row 0 exist for the extras below and gives the new store
    // the full width.
    for (int col = 0; col < width_; ++col) rest.SetText(col, 0, Text(col, 0));
    if (rows_[0].extras) rest.rows_[0].extras = std::make_unique<ExtrasList>(*rows_[0].extras);
  }
  for (const int col : kept_cols) {
    for (int row = 1; row < RowLimit(); ++row) keep(col, row);
  }
  *this = std::move(rest);
}

// Asks the last answer first, then the remembered ones, and only then compares the headers from
// the left, so the first match wins. A header that is not there is remembered too, as -1.
int CellStore::FindHeader(const QString& text) const {
  // The same header is often asked for many times in a row, by a writer of many rows.
  if (last_header_.version == header_version_ && text == last_header_.text) return last_header_.col;
  if (const auto known = header_answers_.constFind(text); known != header_answers_.cend()) {
    last_header_ = {text, *known, header_version_};
    return *known;
  }
  int col = 0;
  while (col < width_ && !SameText(Text(col, 0), text)) ++col;
  last_header_ = {text, col < width_ ? col : -1, header_version_};
  return header_answers_[text] = last_header_.col;
}

int CellStore::FindExactHeader(const QString& text) const {
  if (last_exact_.version == header_version_ && text == last_exact_.text) return last_exact_.col;
  int col = 0;
  while (col < width_ && Text(col, 0) != text) ++col;
  last_exact_ = {text, col < width_ ? col : -1, header_version_};
  return last_exact_.col;
}

// The counts cover all stored rows and answer the usual case, no duplicate, without a search. Only
// if more cells have the text than the skipped row accounts for are the rows compared. The result
// can still be -1 when the other one lies at row_count or beyond.
int CellStore::FindDuplicate(int col, const QString& text, int skipped_row, int row_count) const {
  const auto matches = [&](int row) { return SameText(Text(col, row), text); };
  const auto [entry, is_new] = folded_text_counts_.try_emplace(col);
  QHash<QString, int>& counts = entry->second;
  for (int row = 1; is_new && row < RowLimit(); ++row) {
    if (TextId(col, row) != 0) ++counts[UpperCase(Text(col, row))];
  }
  // If the skipped row is the only one with the text, the count is 1 and `own` is 1, so there is
  // no duplicate.
  const int own = skipped_row > 0 && matches(skipped_row) ? 1 : 0;
  if (counts.value(UpperCase(text)) <= own) return -1;
  for (int row = 1; row < row_count; ++row) {
    if (row != skipped_row && matches(row)) return row;
  }
  return -1;
}

// The kept sum covers all stored rows, so the rows from row_count on are taken off a copy. With
// 101 stored rows and a row_count of 99 those are just rows 99 and 100.
long double CellStore::Sum(int col, int row_count) const {
  const auto [entry, is_new] = sums_.try_emplace(col);
  for (int row = 1; is_new && row < RowLimit(); ++row) entry->second.Add(pool_, TextId(col, row), 1);
  RunningSum sum = entry->second;
  for (int row = std::max(row_count, 1); row < RowLimit(); ++row) sum.Add(pool_, TextId(col, row), -1);
  if (sum.unreadable == 0) return static_cast<long double>(sum.units) / kUnitsPerOne;
  // Reached when a row in range has a value that could not be counted in units. One that is merely
  // too large is added here as it is; a text that is no number makes Value throw to the caller.
  long double plain_sum = 0;
  for (int row = 1; row < row_count; ++row) plain_sum += pool_.Value(TextId(col, row));
  return plain_sum;
}

void CellStore::RunningSum::Add(const TextPool& pool, TextPool::Id id, int sign) {
  if (id == 0) return;
  try {
    const long double value = pool.Value(id);
    if (std::abs(value) < kLargestSummand) {
      units += sign * static_cast<decltype(units)>(std::round(value * kUnitsPerOne));
      return;
    }
  } catch (const EConvertError&) {
    // Counted below; Sum reports it to whoever asks for the column's total.
  }
  // Follows the sign as well, so replacing or removing the cell makes the column readable again.
  unreadable += sign;
}

// Gives the row a block without words if it has none, so that callers can rely on `cells` not
// being null.
CellStore::Row& CellStore::AddRow(int col, int row) {
  Row& cells = RowAt(col, row);
  if (!cells.cells) Replace(cells, NewCells(0, 0));
  return cells;
}

// A negative index is refused before anything changes. A sourced row is filled here, because
// whoever asks for the row this way is about to write to it.
CellStore::Row& CellStore::GrowTo(int col, int row) {
  if (col < 0 || row < 0) throw EListError::IndexOutOfBounds(std::min(col, row));
  if (row < RowLimit() && rows_[row].sourced >= 0) FillSourced(row);
  // Memory costs only once it is touched, which each move to a larger block does to all the rows again.
  if (size_t(row) >= rows_.capacity()) rows_.reserve(8 * size_t(row + 1));
  if (row >= RowLimit()) rows_.resize(row + 1);
  width_ = std::max(width_, col + 1);
  return rows_[row];
}

void CellStore::SetSourcedRows(int first_row, int count, std::shared_ptr<RowSource> source) {
  if (first_row < 1) throw EListError::IndexOutOfBounds(first_row);
  if (count <= 0) return source->LetGo(*this);
  // There is room for one source only, so rows that still show the previous one are copied into
  // cells first, which also lets that source go.
  FillSourcedRows();
  const int end = first_row + count;
  // Makes all the rows up to the last one at once, so that the references taken in the loop stay
  // valid. A source without columns would ask for column -1, hence the 0.
  RowAt(std::max(source->Width() - 1, 0), end - 1);
  DropTallies();
  for (int row = first_row; row < end; ++row) {
    Row& at = rows_[row];
    if (at.cells) {
      EmptyRow(row);
      Replace(at, nullptr);
    }
    at.extras.reset();
    at.record_id = 0;
    at.sourced = row - first_row;
  }
  sourced_left_ = count;
  source_ = std::move(source);
  ++source_serial_;
  sourced_cols_.resize(source_->Width());
  std::iota(sourced_cols_.begin(), sourced_cols_.end(), 0);
  sourced_ids_.resize(sourced_cols_.size());
}

void CellStore::FillSourcedRows() {
  for (int row = 1; sourced_left_ > 0 && row < RowLimit(); ++row) {
    if (rows_[row].sourced >= 0) FillSourced(row);
  }
}

// The row shows the same as before, so the tallies, which have counted it already, are not
// touched. The ids must be shared before DropSourced, which may let go of the source that they
// come from.
void CellStore::FillSourced(int row) {
  Row& at = rows_[row];
  source_->Ids(std::exchange(at.sourced, -1), sourced_cols_, sourced_ids_);
  pool_.Share(sourced_ids_);
  Replace(at, Pack(std::span<const TextPool::Id>(sourced_ids_), [](size_t col) { return unsigned(col); }));
  DropSourced();
}

void CellStore::DropSourced() {
  if (--sourced_left_ > 0) return;
  // Taken out of the member first: the store has no source any more while LetGo runs, and the
  // local pointer keeps the source alive until it returns.
  const std::shared_ptr<RowSource> source = std::move(source_);
  source->LetGo(*this);
}

void CellStore::Recount(int col, int row, TextPool::Id old, TextPool::Id id) {
  // The header row is in no tally; a change to it only makes the remembered header answers out of
  // date.
  if (row == 0) {
    ForgetHeaders();
    return;
  }
  Tally(col, old, -1);
  Tally(col, id, 1);
}

void CellStore::Tally(int col, TextPool::Id id, int sign) {
  if (id == 0) return;
  if (const auto sum = sums_.find(col); sum != sums_.end()) sum->second.Add(pool_, id, sign);
  if (const auto counts = folded_text_counts_.find(col); counts != folded_text_counts_.end()) {
    const QString folded = UpperCase(pool_.Text(id));
    // An entry that falls to 0 is removed, so that texts which no longer occur do not pile up.
    if ((counts->second[folded] += sign) == 0) counts->second.remove(folded);
  }
}

void CellStore::ForgetHeaders() {
  header_answers_.clear();
  // Makes last_header_ and last_exact_ stale without touching them, as both carry the version they
  // were found under.
  ++header_version_;
}

// An absent entry means "not counted yet", so the next Sum or FindDuplicate on a column goes
// through its rows again.
void CellStore::DropTallies() {
  ForgetHeaders();
  sums_.clear();
  folded_text_counts_.clear();
}

}  // namespace pelmora
