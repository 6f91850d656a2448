#include "planning/analysis/stored_rows.h"

#include <bit>
#include <cmath>
#include <numeric>

#include "frame/host_objects.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/engine/suggestions.h"
#include "platform/core/byte_numbers.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/db/row_store.h"

namespace pelmora {
namespace {

QString CellText(const Field& field, const TCDColumn& column) {
  const Variant value = field.Value();
  if (value.IsNull()) return {};
  if (value.IsDate()) return DateToStr(value.ToDate());
  if (!value.IsNumber() || !IsNumberKind(column.DataType())) return value.ToText();
  return column.NumberText(value.ToDouble());
}

/// Holds what the field has for a cell of `column` as loading does: a figure that the display would round as a number.
TextPool::Id HoldStored(TkvGrid& grid, const Field& field, const TCDColumn& column) {
  const Variant value = field.Value();
  if (value.IsNumber() && IsNumberKind(column.DataType())) return grid.HoldShownValue(column, value.ToDouble());
  return grid.HoldText(CellText(field, column));
}

/// Writes what the field has into the cell as loading would have, and answers the cell's text.
QString WriteStored(TkvGrid& grid, int col, int row, const Field& field) {
  const TextPool::Id id = HoldStored(grid, field, *grid.Columns()[col]);
  grid.SetRowIds(row, std::span(&col, 1), std::span(&id, 1));
  grid.LetGo(id);
  return grid.Store().Text(col, row);
}

/// The positions of the columns whose cells are stored.
std::vector<int> WrittenColumns(const TkvGrid& grid, const ColumnValues& stamps) {
  std::vector<int> cols;
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    const TCDColumn& column = *grid.Columns()[col];
    const bool is_stamped =
        std::ranges::any_of(stamps, [&](const auto& stamp) { return SameText(stamp.first, column.FieldName()); });
    if (!column.FieldName().isEmpty() && !column.FieldRdOnly() && !is_stamped) cols.push_back(col);
  }
  return cols;
}

void InsertRows(const TkvGrid& grid, std::span<const int> rows, const StoredRows& stored) {
  const std::vector<int> cols = WrittenColumns(grid, stored.stamps);
  QStringList fields;
  for (const int col : cols) fields += grid.Columns()[col]->FieldName();
  for (const auto& [field, value] : stored.stamps) fields += field;
  std::vector<TextPool::Id> ids(cols.size());
  HostDB->GetConnection().InsertRows(stored.table, fields, [&](SqlValues& values) {
    if (rows.empty()) return false;
    // A row's cells are found at once, also of a row that the grid shows from the records of a run.
    grid.Store().RowIds(rows.front(), cols, ids);
    for (const TextPool::Id id : ids) values.emplaceBack(grid.Store().Texts().Text(id));
    for (const auto& [field, value] : stored.stamps) values += value;
    rows = rows.subspan(1);
    return true;
  });
}

/// The cells of records as the grid holds them: each value is made a text and held once for all the columns that
/// show it alike. A stored analysis repeats few of its values thousands of times, and making their texts takes
/// longest.
class HeldCells {
 public:
  explicit HeldCells(TkvGrid& grid) : grid_(grid) {}
  HeldCells(const HeldCells&) = delete;
  HeldCells& operator=(const HeldCells&) = delete;
  ~HeldCells() {
    for (const Slot& slot : slots_) grid_.LetGo(slot.id);
  }

  /// Answers the index by which Of knows the column.
  int AddColumn(const Field& field, const TCDColumn& column) {
    AddLook(&field, field.DataType(), column);
    return int(columns_.size()) - 1;
  }

  /// Adds the ids that it holds to `held`, whose owner lets them go.
  void HandOver(std::vector<TextPool::Id>& held) {
    for (const Slot& slot : slots_) held.push_back(slot.id);
    slots_.clear();
    table_.clear();
    used_ = 0;
  }

  /// `cell` is what the records hold of the current one (RowStore::Cell) in the column with that index.
  TextPool::Id Of(int index, double cell) {
    return Of(index, cell, [&](const Column& column) { return HoldStored(grid_, *column.field, *column.column); });
  }

 protected:
  struct Column {
    const Field* field;
    const TCDColumn* column;
    quint32 look;
    quint64 previous = std::bit_cast<quint64>(std::numeric_limits<double>::quiet_NaN());
    TextPool::Id previous_id = 0;
  };

  void AddLook(const Field* field, FieldType type, const TCDColumn& column) {
    // What, beside the value, decides the text (CellText): a number's text is the column's.
    quint32 look = quint32(type);
    if (IsNumberType(type) && IsNumberKind(column.DataType())) {
      look |=
          (1u | quint32(column.IgnoreZero()) << 1 | quint32(column.DispZero()) << 2 | quint32(column.Decimal()) << 3)
          << 8;
    }
    columns_.push_back({field, &column, look});
  }

  /// `hold` holds the cell of the column's value once, for every cell that shows it.
  template <typename Hold>
  TextPool::Id Of(int index, double cell, const Hold& hold) {
    if (std::isnan(cell)) return 0;
    Column& column = columns_[index];
    const quint64 bits = std::bit_cast<quint64>(cell);
    // Rows next to each other often hold the same.
    if (bits == column.previous) return column.previous_id;
    column.previous = bits;
    return column.previous_id = Find(column, bits, hold);
  }

  TkvGrid& grid_;
  std::vector<Column> columns_;

 private:
  struct Slot {
    quint64 bits = 0;
    quint32 look = kFree;
    TextPool::Id id = 0;
  };
  static constexpr quint32 kFree = ~0u;

  template <typename Hold>
  TextPool::Id Find(const Column& column, quint64 bits, const Hold& hold) {
    if (2 * (used_ + 1) > table_.size()) Grow();
    for (size_t at = Place(bits, column.look);; at = (at + 1) & (table_.size() - 1)) {
      Slot& slot = table_[at];
      if (slot.look == column.look && slot.bits == bits) return slot.id;
      if (slot.look != kFree) continue;
      slot = {bits, column.look, hold(column)};
      slots_.push_back(slot);
      ++used_;
      return slot.id;
    }
  }
  /// By the high bits of the product, which all bits of the value reach.
  size_t Place(quint64 bits, quint32 look) const {
    return size_t(((bits ^ (quint64(look) << 32 | look)) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Grow() {
    table_.assign(std::max<size_t>(1024, 2 * table_.size()), Slot());
    shift_ = 64 - std::countr_zero(table_.size());
    for (const Slot& slot : slots_) {
      size_t at = Place(slot.bits, slot.look);
      while (table_[at].look != kFree) at = (at + 1) & (table_.size() - 1);
      table_[at] = slot;
    }
  }

  std::vector<Slot> table_;
  std::vector<Slot> slots_;  ///< each held text once
  size_t used_ = 0;
  int shift_ = 64;
};

/// Fills rows from `first` on with the records at `positions`, in that order. The grid must have the rows.
void FillRows(TkvGrid& grid, DataSet& record, int first, std::span<const int> positions) {
  const Field* id = record.FindField("ID");
  std::vector<int> cols, fields;
  HeldCells held(grid);
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    const TCDColumn& column = *grid.Columns()[col];
    const Field* field = record.FindField(column.FieldName());
    if (!field) continue;
    cols.push_back(col);
    fields.push_back(field->Index());
    held.AddColumn(*field, column);
  }
  // Every cell, so that no row keeps what it held before.
  std::vector<TextPool::Id> ids(grid.Columns().Count());
  // From the last row up: the grid then finds the end of its rows in use at the first row written.
  for (int i = int(positions.size()) - 1; i >= 0; --i) {
    record.SetRecNo(positions[i] + 1);
    const RowStore& cells = record.Cells();
    const int at = record.CellRow();
    for (size_t each = 0; each < cols.size(); ++each)
      ids[cols[each]] = held.Of(int(each), cells.Cell(at, fields[each]));
    grid.SetRowIds(first + i, ids);
    if (!id) continue;
    const double key = cells.Cell(at, id->Index());
    grid.SetIDs(0, first + i, std::isnan(key) ? 0 : int(key));
  }
}

/// The cells of records as they are read: a text is held once for every column, a number or a date once for the
/// columns that show it alike.
class ReadCells : private HeldCells {
 public:
  using HeldCells::HeldCells;
  ReadCells(const ReadCells&) = delete;
  ReadCells& operator=(const ReadCells&) = delete;
  ~ReadCells() {
    for (const TextPool::Id id : text_ids_) grid_.LetGo(id);
  }

  /// Adds the ids that it holds to `held`, whose owner lets them go. Nothing more is read then.
  void HandOver(std::vector<TextPool::Id>& held) {
    HeldCells::HandOver(held);
    held.insert(held.end(), text_ids_.begin(), text_ids_.end());
    text_ids_.clear();
    texts_ = ByteNumbers();
    for (ReadField& field : fields_) field.previous = -1;
  }

  /// Answers the index by which Of knows the field.
  int AddColumn(int field, FieldType type, const TCDColumn& column) {
    AddLook(nullptr, type, column);
    fields_.push_back({field, type, type == FieldType::kDateTime || IsNumberType(type)});
    return int(fields_.size()) - 1;
  }

  TextPool::Id Of(int index, const ReadRecord& record) {
    ReadField& field = fields_[index];
    if (!field.holds_number) {
      // NULL and the empty text leave the cell empty alike.
      const std::string_view bytes = record.Utf8(field.at);
      if (bytes.empty()) return 0;
      // Rows next to each other often hold the same.
      if (field.previous >= 0 && texts_.Holds(field.previous, bytes)) return text_ids_[size_t(field.previous)];
      const auto [number, is_new] = texts_.Number(bytes);
      if (is_new) text_ids_.push_back(grid_.HoldText(QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))));
      field.previous = number;
      return text_ids_[size_t(number)];
    }
    // A number or a date as the engine sent it, or as its stored text reads; NaN only for NULL.
    const double cell = record.SentNumber(field.at);
    if (std::isnan(cell)) return 0;
    return HeldCells::Of(index, cell, [&](const Column& column) {
      if (field.type == FieldType::kDateTime) return grid_.HoldText(DateToStr(cell));
      if (!IsNumberKind(column.column->DataType())) return grid_.HoldText(RowStore::TextOfValue(field.type, cell));
      return grid_.HoldShownValue(*column.column, cell);
    });
  }

 private:
  struct ReadField {
    int at;
    FieldType type;
    bool holds_number;
    int previous = -1;  ///< of a text field, the number of the one it read last
  };

  std::vector<ReadField> fields_;
  ByteNumbers texts_;                   ///< each text once, numbered as it first comes
  std::vector<TextPool::Id> text_ids_;  ///< by the number of a text, the id held for it
};

/// ID, and the fields that the grids have columns for or that are `also` wanted, in the order of the table.
struct SelectedFields {
  QStringList names;
  std::vector<FieldType> types;
};

SelectedFields FieldsFor(std::span<const TkvGrid* const> grids, const StoredRows& stored, const QStringList& also) {
  QStringList wanted = also;
  for (const TkvGrid* grid : grids) {
    for (const TCDColumn* column : grid->Columns().Items()) wanted += column->FieldName();
  }
  // A layout may name a field that the table lacks, which then stays empty.
  DataSet table(*HostDB, "SELECT *" + Sql(" FROM " + stored.table + " WHERE 1=0"));
  SelectedFields selected = {{"ID"}, {table["ID"].DataType()}};
  for (const Field& field : table.Fields()) {
    if (!SameText(field.FieldName(), "ID") &&
        std::ranges::any_of(wanted, [&](const QString& each) { return SameText(each, field.FieldName()); })) {
      selected.names += field.FieldName();
      selected.types.push_back(field.DataType());
    }
  }
  return selected;
}

/// The ids of records as they are read, a block of records at a time: what was read stays where it is as more comes.
class RecordIds {
 public:
  explicit RecordIds(size_t width) : width_(width) {}

  /// The place of the ids of one more record.
  TextPool::Id* Add() {
    if (count_ % kBlockRecords == 0)
      blocks_.push_back(std::make_unique_for_overwrite<TextPool::Id[]>(kBlockRecords * width_));
    return blocks_.back().get() + count_++ % kBlockRecords * width_;
  }
  const TextPool::Id* Row(size_t index) const {
    return blocks_[index / kBlockRecords].get() + index % kBlockRecords * width_;
  }
  size_t Count() const { return count_; }

 private:
  static constexpr size_t kBlockRecords = 1024;

  size_t width_;
  size_t count_ = 0;
  std::vector<std::unique_ptr<TextPool::Id[]>> blocks_;
};

/// The rows of one grid as their records are read, written once all are.
class ReadRows {
 public:
  ReadRows(TkvGrid& grid, const SelectedFields& selected) : grid_(grid), cells_(grid) {
    for (int col = 0; col < grid.Columns().Count(); ++col) {
      const TCDColumn& column = *grid.Columns()[col];
      const int field = FieldIndex(selected.names, column.FieldName());
      if (column.FieldName().isEmpty() || field < 0) continue;
      cols_.push_back(col);
      cells_.AddColumn(field, selected.types[field], column);
    }
    merge_key_ = grid.FindColumn(HeaderOf(Col::kMergeKey));
    if (merge_key_ >= 0 && std::ranges::find(cols_, merge_key_) != cols_.end()) merge_key_ = -1;
    order_ = ReadAt(grid.FindColumn(HeaderOf(Col::kOrder)));
    material_ = ReadAt(grid.FindColumn(HeaderOf(Col::kMaterial)));
    ids_ = RecordIds(cols_.size() + (merge_key_ >= 0 ? 1 : 0));
  }
  ReadRows(const ReadRows&) = delete;
  ReadRows& operator=(const ReadRows&) = delete;
  ~ReadRows() {
    for (const TextPool::Id id : held_) grid_.LetGo(id);
    for (const auto& [order, head] : heads_) grid_.LetGo(head);
  }

  void Add(const ReadRecord& record, int rank) {
    TextPool::Id* row = ids_.Add();
    for (size_t each = 0; each < cols_.size(); ++each) row[each] = cells_.Of(int(each), record);
    if (merge_key_ >= 0) held_.push_back(row[cols_.size()] = MergeKey(row));
    const double key = record.SentNumber(0);
    keys_.push_back(std::isnan(key) ? 0 : int(key));
    ranks_.push_back(rank);
  }

  /// The grid shows the rows from the ids read, and makes a row's cells when it is first written.
  void Write() {
    std::vector<int> positions(keys_.size());
    std::iota(positions.begin(), positions.end(), 0);
    if (!std::ranges::is_sorted(ranks_)) {
      std::ranges::stable_sort(positions, {}, [&](int at) { return ranks_[at]; });
      std::vector<int> keys(keys_.size());
      for (size_t i = 0; i < positions.size(); ++i) keys[i] = keys_[positions[i]];
      keys_ = std::move(keys);
    }
    grid_.SetRowCount(int(positions.size()) + 2);
    std::vector<int> places;
    for (size_t each = 0; each < cols_.size() + (merge_key_ >= 0 ? 1 : 0); ++each) {
      const int col = each < cols_.size() ? cols_[each] : merge_key_;
      if (col >= std::ssize(places)) places.resize(col + 1, -1);
      places[col] = int(each);
    }
    for (const auto& [order, head] : heads_) held_.push_back(head);
    heads_.clear();
    cells_.HandOver(held_);
    const int count = int(positions.size());
    grid_.SetSourcedRows(
        1, count, std::make_shared<Rows>(std::move(places), std::move(ids_), std::move(positions), std::move(held_)));
    for (int i = 0; i < count; ++i) grid_.SetIDs(0, 1 + i, keys_[i]);
    grid_.UpdateTotals();
  }

 private:
  /// The ids of each record, in its order, and what they hold in the grid.
  class Rows final : public RowSource {
   public:
    Rows(std::vector<int> places, RecordIds ids, std::vector<int> order, std::vector<TextPool::Id> held)
        : places_(std::move(places)), ids_(std::move(ids)), order_(std::move(order)), held_(std::move(held)) {}

    void Ids(int index, std::span<const int> cols, std::span<TextPool::Id> ids) const override {
      const TextPool::Id* row = ids_.Row(size_t(order_[index]));
      for (size_t at = 0; at < cols.size(); ++at) {
        const int place = PlaceOf(cols[at]);
        ids[at] = place < 0 ? 0 : row[place];
      }
    }
    TextPool::Id Id(int index, int col) const override {
      const int place = PlaceOf(col);
      return place < 0 ? 0 : ids_.Row(size_t(order_[index]))[place];
    }
    void ColumnIds(int first_index, int col, std::span<TextPool::Id> ids) const override {
      const int place = PlaceOf(col);
      for (size_t at = 0; at < ids.size(); ++at)
        ids[at] = place < 0 ? 0 : ids_.Row(size_t(order_[first_index + int(at)]))[place];
    }
    int Width() const override { return int(places_.size()); }
    void LetGo(CellStore& store) override {
      for (const TextPool::Id id : held_) store.LetGo(id);
      held_.clear();
    }

   private:
    int PlaceOf(int col) const { return col >= 0 && col < std::ssize(places_) ? places_[col] : -1; }

    std::vector<int> places_;  ///< by the grid's column, the place of its id among a record's; -1 for none
    RecordIds ids_;
    std::vector<int> order_;  ///< the record that each row shows
    std::vector<TextPool::Id> held_;
  };

  /// Where among the columns read the grid's column at `col` is; -1 where it is not read.
  int ReadAt(int col) const {
    const auto found = std::ranges::find(cols_, col);
    return col < 0 || found == cols_.end() ? -1 : int(found - cols_.begin());
  }
  /// The 物料订单编号 of a suggestion, which is not stored: its order's and material's texts as MergeKeyOf joins
  /// them, made when it is read, as a run makes it.
  TextPool::Id MergeKey(const TextPool::Id* ids) {
    const TextPool::Id order = order_ < 0 ? 0 : ids[order_];
    // The suggestions of an order mostly come one after the other.
    if (order != last_order_ || heads_.empty()) {
      auto [head, is_new] = heads_.try_emplace(order, 0);
      if (is_new) head->second = grid_.HoldText(MergeKeyOf(grid_.Store().Texts().Text(order), {}));
      last_order_ = order;
      last_head_ = head->second;
    }
    return grid_.HoldJoined(last_head_, material_ < 0 ? 0 : ids[material_]);
  }

  TkvGrid& grid_;
  ReadCells cells_;
  std::vector<int> cols_;
  int merge_key_ = -1;    ///< the grid's column of the 物料订单编号; -1 where it has none
  int order_, material_;  ///< among the columns read
  RecordIds ids_{0};      ///< of each record: its columns', then its merge key
  std::unordered_map<TextPool::Id, TextPool::Id> heads_;  ///< of the merge keys, by the order's id
  TextPool::Id last_order_ = 0, last_head_ = 0;           ///< of the merge key made last
  std::vector<TextPool::Id> held_;                        ///< the merge keys
  std::vector<int> keys_, ranks_;
};

/// The positions of all records, in their order.
std::vector<int> AllPositions(const DataSet& records) {
  std::vector<int> positions(records.RecordCount());
  std::iota(positions.begin(), positions.end(), 0);
  return positions;
}

/// What the list of production suggestions changes when it splits one.
constexpr const char* kSuggestedField = "建议量";
constexpr const char* kSupplierField = "供应商";

int ColumnOfField(const TkvGrid& grid, const QString& field) {
  const auto& columns = grid.Columns().Items();
  const auto found =
      std::ranges::find_if(columns, [&](const TCDColumn* each) { return SameText(each->FieldName(), field); });
  return found == columns.end() ? -1 : int(found - columns.begin());
}

QString TextAt(const TkvGrid& grid, int col, int row) { return col < 0 ? QString() : grid.Store().Text(col, row); }

}  // namespace

void StoredRows::Stamp(DataSet& record) const {
  for (const auto& [field, value] : stamps) record[field].SetValue(value);
}

int FieldIndex(const QStringList& fields, const QString& name) {
  const auto found = std::ranges::find_if(fields, [&](const QString& each) { return SameText(each, name); });
  return found == fields.end() ? -1 : int(found - fields.begin());
}

void LoadStoredRows(std::initializer_list<TkvGrid*> grids, const StoredRows& stored, const QStringList& also,
                    const PlaceRecord& place) {
  const std::vector<const TkvGrid*> shown(grids.begin(), grids.end());
  const SelectedFields selected = FieldsFor(shown, stored, also);
  std::vector<std::unique_ptr<ReadRows>> rows;
  for (TkvGrid* grid : grids) {
    // Before any text is held: the grid lets go of all of its own.
    grid->Reset();
    rows.push_back(std::make_unique<ReadRows>(*grid, selected));
  }
  HostDB->GetConnection().ReadEach(
      Sql("SELECT " + selected.names.join(u',')) + stored.Source() + " ORDER BY ID",
      [&](const ReadRecord& record) {
        const RecordPlace at = place ? place(record, selected.names) : RecordPlace();
        if (at.grid >= 0) rows[at.grid]->Add(record, at.rank);
      },
      Connection::Fetching::kAlongside);
  for (const auto& each : rows) each->Write();
}

void LoadRows(TkvGrid& grid, const Sql& query) {
  DataSet record(*HostDB, query);
  grid.Reset();
  grid.SetRowCount(record.RecordCount() + 2);
  FillRows(grid, record, 1, AllPositions(record));
  grid.UpdateTotals();
}

void LoadedRows::Remember(const TkvGrid& suggestions, int first) {
  const int suggested = ColumnOfField(suggestions, kSuggestedField);
  const int supplier = ColumnOfField(suggestions, kSupplierField);
  if (first == 1) rows_.clear();
  rows_.reserve(rows_.size() + size_t(std::max(suggestions.GetMaxPos() - first, 0)));
  for (int row = first; row < suggestions.GetMaxPos(); ++row) {
    if (const int id = suggestions.GetIDs(0, row); id > 0) {
      rows_.push_back({id, TextAt(suggestions, suggested, row), TextAt(suggestions, supplier, row)});
    }
  }
  // Rows loaded come by their IDs.
  if (!std::ranges::is_sorted(rows_, {}, &Loaded::id)) std::ranges::sort(rows_, {}, &Loaded::id);
}

LoadedRows::Loaded* LoadedRows::Find(int id) {
  const auto found = std::ranges::lower_bound(rows_, id, {}, &Loaded::id);
  return found != rows_.end() && found->id == id ? &*found : nullptr;
}

void LoadedRows::TakeOverChanges(TkvGrid& suggestions, const StoredRows& stored) {
  const int suggested = ColumnOfField(suggestions, kSuggestedField);
  const int supplier = ColumnOfField(suggestions, kSupplierField);
  QHash<int, int> row_of;
  for (int row = 1; row < suggestions.GetMaxPos(); ++row) row_of[suggestions.GetIDs(0, row)] = row;
  for (const int id : suggestions.DeletedIds()) row_of[id] = 0;
  QString fields = "ID";
  for (const auto& [col, field] : {std::pair(suggested, kSuggestedField), std::pair(supplier, kSupplierField)}) {
    if (col >= 0) fields += u',' + QString(field);
  }
  QStringList added;
  for (DataSet record(*HostDB, Sql("SELECT " + fields) + stored.Source()); !record.Eof(); record.Next()) {
    const int id = record["ID"].AsInteger();
    const auto found = row_of.constFind(id);
    if (found == row_of.cend()) {
      added += QString::number(id);
      continue;
    }
    Loaded* loaded = *found == 0 ? nullptr : Find(id);
    if (!loaded) continue;
    const auto take_over = [&](int col, const char* field, QString& was) {
      if (col < 0 || TextAt(suggestions, col, *found) != was) return;  // changed here, which wins
      was = WriteStored(suggestions, col, *found, record[field]);
    };
    take_over(suggested, kSuggestedField, loaded->suggested);
    take_over(supplier, kSupplierField, loaded->supplier);
  }
  if (added.isEmpty()) return;
  DataSet more(*HostDB, "SELECT *" + stored.Source() + Sql(" AND ID IN (" + added.join(u',') + ") ORDER BY ID"));
  const int first = suggestions.GetMaxPos();
  suggestions.SetRowCount(first + more.RecordCount() + 1);
  FillRows(suggestions, more, first, AllPositions(more));
  {
    GridSheet rows(suggestions);
    for (int row = first; rows.Has(Col::kMergeKey) && row < rows.End(); ++row) {
      rows.Set(Col::kMergeKey, row, MergeKeyOf(rows, row));
    }
  }
  suggestions.UpdateTotals();
  Remember(suggestions, first);
}

void RewriteRows(TkvGrid& grid, const StoredRows& stored) {
  std::vector<int> rows;
  for (int row = 1, key_col = grid.GetKeyCol(); row < grid.GetMaxPos(); ++row) {
    if (!grid.Store().Text(key_col, row).isEmpty()) rows.push_back(row);
  }
  Connection& connection = HostDB->GetConnection();
  connection.DeleteWhere(stored.table, stored.condition);
  InsertRows(grid, rows, stored);
  if (const std::vector<qint64>& ids = connection.InsertedIds(); ids.size() == rows.size()) {
    for (size_t at = 0; at < rows.size(); ++at) grid.SetIDs(0, rows[at], int(ids[at]));
    return;
  }
  DataSet record(*HostDB, "SELECT ID" + stored.Source() + " ORDER BY ID");
  for (const int row : rows) {
    grid.SetIDs(0, row, record[0].AsInteger());
    record.Next();
  }
}

bool HasStoredRows(const TkvGrid& grid) {
  for (int row = 1; row < grid.GetMaxPos(); ++row) {
    if (grid.GetIDs(0, row) > 0) return true;
  }
  return false;
}

void TakeOverDocumentLinks(TkvGrid& suggestions, const StoredRows& stored) {
  GridSheet rows(suggestions);
  if (!rows.Has(Col::kDocumentNumber)) return;
  const int ordered = ColumnOfField(suggestions, "已下单量");
  DataSet linked(*HostDB, "SELECT ID,单据号,已下单量" + stored.Source() + " AND 单据号<>''");
  for (int row = 1; row < rows.End() && !linked.IsEmpty(); ++row) {
    if (!rows.IsBlank(Col::kDocumentNumber, row) || !linked.Locate("ID", suggestions.GetIDs(0, row))) continue;
    rows.Set(Col::kDocumentNumber, row, linked[1].AsString());
    // The figure shows as a reload would show it, not in the database's own text.
    if (ordered >= 0) WriteStored(suggestions, ordered, row, linked[2]);
  }
}

DocumentLinks LinksOf(TkvGrid& suggestions) {
  GridSheet rows(suggestions);
  DocumentLinks links(rows.End());
  for (int row = 1; row < rows.End(); ++row)
    links[row] = {rows.Text(Col::kDocumentNumber, row), rows.Text(Col::kOrdered, row)};
  return links;
}

void RestoreLinks(TkvGrid& suggestions, const DocumentLinks& links) {
  GridSheet rows(suggestions);
  for (int row = 1; row < rows.End() && row < std::ssize(links); ++row) {
    rows.Set(Col::kDocumentNumber, row, links[row].first);
    rows.Set(Col::kOrdered, row, links[row].second);
  }
}

void StoreDocumentLinks(TkvGrid& suggestions, const StoredRows& stored, const DocumentLinks& before) {
  const DocumentLinks now = LinksOf(suggestions);
  const bool has_ordered = GridSheet(suggestions).Has(Col::kOrdered);
  const QString update = "UPDATE " + stored.table + (has_ordered ? " SET 单据号=?,已下单量=?" : " SET 单据号=?");
  for (int row = 1; row < std::ssize(now); ++row) {
    if (row < std::ssize(before) && now[row] == before[row]) continue;
    const int id = suggestions.GetIDs(0, row);
    if (id <= 0) throw Exception("建议没有保存,不能记下生成的单据");
    SqlValues values = {now[row].first};
    if (has_ordered) values += now[row].second;
    values += id;
    // A row that is gone, or was renumbered elsewhere, would leave its document unknown to the next making.
    if (HostDB->GetConnection().Execute(Sql(update + " WHERE ID=? AND ", values) + stored.condition) == 0)
      throw Exception("需求建议已被删除或重新分析,请重新调入分析单!");
  }
}

}  // namespace pelmora
