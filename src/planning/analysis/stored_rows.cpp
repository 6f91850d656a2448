#include "planning/analysis/stored_rows.h"

#include <bit>
#include <cmath>
#include <unordered_map>

#include "frame/host_objects.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/engine/suggestions.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

QString CellText(const Field& field, const TCDColumn& column) {
  const Variant value = field.Value();
  if (value.IsNull()) return {};
  if (value.IsDate()) return DateToStr(value.ToDate());
  if (!value.IsNumber() || !IsNumberKind(column.DataType())) return value.ToText();
  return column.NumberText(value.ToDouble());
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
  HostDB->GetConnection().InsertRows(stored.table, fields, [&](SqlValues& values) {
    if (rows.empty()) return false;
    for (const int col : cols) values += grid.Store().Text(col, rows.front());
    for (const auto& [field, value] : stored.stamps) values += value;
    rows = rows.subspan(1);
    return true;
  });
}

/// The text of each number or date that a column has shown. A stored analysis repeats few of its values
/// thousands of times, and making their texts takes longest.
class ShownValues {
 public:
  const QString& Of(const Field& field, const TCDColumn& column) {
    const Variant value = field.Value();
    if (value.IsNull()) return none_;
    if (!value.IsNumber() && !value.IsDate()) return last_ = value.ToText();
    const quint64 bits = std::bit_cast<quint64>(value.ToDouble());
    if (previous_ && previous_->first == bits && value.IsDate() == previous_is_date_) return previous_->second;
    auto& shown = value.IsDate() ? dates_ : numbers_;
    const auto [made, is_new] = shown.try_emplace(bits);
    if (is_new) made->second = CellText(field, column);
    previous_ = &*made;
    previous_is_date_ = value.IsDate();
    return made->second;
  }

 private:
  std::unordered_map<quint64, QString> numbers_, dates_;  ///< by their bits
  /// Rows next to each other often hold the same.
  const std::pair<const quint64, QString>* previous_ = nullptr;
  bool previous_is_date_ = false;
  const QString none_;
  QString last_;
};

/// Fills rows from `first` on with what the records hold.
void FillRows(TkvGrid& grid, DataSet& record, int first) {
  const Field* id = record.FindField("ID");
  std::vector<const Field*> fields;
  for (const TCDColumn* column : grid.Columns().Items()) fields.push_back(record.FindField(column->FieldName()));
  std::vector<QString> texts(fields.size());
  std::vector<ShownValues> shown(fields.size());
  for (int row = first; !record.Eof(); ++row, record.Next()) {
    for (size_t col = 0; col < fields.size(); ++col) {
      if (fields[col]) texts[col] = shown[col].Of(*fields[col], *grid.Columns()[int(col)]);
    }
    grid.SetRowCells(row, texts);
    if (id) grid.SetIDs(0, row, id->AsInteger());
  }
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

void LoadRows(TkvGrid& grid, const Sql& query, const QString& order) {
  DataSet record(*HostDB, query);
  if (!order.isEmpty()) record.Sort(order);
  grid.Reset();
  grid.SetRowCount(record.RecordCount() + 2);
  FillRows(grid, record, 1);
  grid.UpdateTotals();
}

void LoadedRows::Remember(const TkvGrid& suggestions, int first) {
  const int suggested = ColumnOfField(suggestions, kSuggestedField);
  const int supplier = ColumnOfField(suggestions, kSupplierField);
  if (first == 1) rows_.clear();
  for (int row = first; row < suggestions.GetMaxPos(); ++row) {
    if (const int id = suggestions.GetIDs(0, row); id > 0) {
      rows_.push_back({id, TextAt(suggestions, suggested, row), TextAt(suggestions, supplier, row)});
    }
  }
  std::ranges::sort(rows_, {}, &Loaded::id);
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
      was = CellText(record[field], *suggestions.Columns()[col]);
      suggestions.SetCells(col, *found, was);
    };
    take_over(suggested, kSuggestedField, loaded->suggested);
    take_over(supplier, kSupplierField, loaded->supplier);
  }
  if (added.isEmpty()) return;
  DataSet more(*HostDB, "SELECT *" + stored.Source() + Sql(" AND ID IN (" + added.join(u',') + ") ORDER BY ID"));
  const int first = suggestions.GetMaxPos();
  suggestions.SetRowCount(first + more.RecordCount() + 1);
  FillRows(suggestions, more, first);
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
  HostDB->GetConnection().DeleteWhere(stored.table, stored.condition);
  InsertRows(grid, rows, stored);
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
  DataSet linked(*HostDB, "SELECT ID,单据号,已下单量" + stored.Source() + " AND 单据号<>''");
  for (int row = 1; row < rows.End() && !linked.IsEmpty(); ++row) {
    if (!rows.IsBlank(Col::kDocumentNumber, row) || !linked.Locate("ID", suggestions.GetIDs(0, row))) continue;
    rows.Set(Col::kDocumentNumber, row, linked[1].AsString());
    rows.Set(Col::kOrdered, row, linked[2].AsString());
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
