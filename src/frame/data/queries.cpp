#include "frame/data/queries.h"

#include "frame/data/withheld_prices.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

template <class AddRecord>
void LoadStrings(TStringList& list, const Sql& query, AddRecord add_record) {
  QStringList items;
  try {
    for (const PooledQuery records = HostDB->OpenSQL(query); !records->Eof(); records->Next())
      add_record(items, *records);
  } catch (const Exception& error) {
    ShowInfoMessage("读数据失败.提示:" + error.Message());
  }
  list.Assign(items);
}

}  // namespace

RecordCheck CheckRecordExists(const QString& table, const QString& column, const QString& value) {
  try {
    const PooledQuery found = HostDB->OpenSQL(QString("SELECT %1 FROM %2 WHERE %1=?").arg(column, table), {value});
    if (!found->Active()) found->Open();
    return found->Eof() ? RecordCheck::kMissing : RecordCheck::kExists;
  } catch (const Exception& error) {
    ShowInfoMessage("检测数据失败.提示:" + error.Message());
    return RecordCheck::kFailed;
  }
}

bool SQLHasRecord(const Sql& query) {
  try {
    return !HostDB->OpenSQL(query)->Eof();
  } catch (const Exception&) {
    return false;
  }
}

QString GetSQLValue(const Sql& query) {
  try {
    return HostDB->OpenSQL(query)[0].AsString();
  } catch (const Exception&) {
    return {};
  }
}

void LoadSQLFieldToStrings(TStringList& list, const QString& column, const Sql& query) {
  LoadStrings(list, query, [&](QStringList& items, DataSet& record) { items += record[column].AsString(); });
}

void LoadSQLToStrings(TStringList& list, const Sql& query, bool keep_empty, const QString& excluded) {
  const TStringList unwanted = SplitCommaText(excluded);
  LoadStrings(list, query, [&](QStringList& items, DataSet& record) {
    const QString value = record[0].AsString();
    if ((keep_empty || !value.isEmpty()) && unwanted.IndexOf(value) < 0) items += value;
  });
}

void GetTableFieldNames(TStringList& list, const QString& table, bool with_types, const QString& excluded) {
  const PooledQuery columns = HostDB->OpenSQL(Sql("SELECT * FROM " + table + " WHERE 1<>1"));
  const TStringList unwanted = SplitCommaText(excluded);
  list.Clear();
  for (const Field& field : columns->Fields()) {
    if (unwanted.IndexOf(field.FieldName()) >= 0 || IsWithheldPrice(field.FieldName())) continue;
    list.Add(field.FieldName(), with_types ? std::any(field.DataType()) : std::any());
  }
}

void WriteRow(const QString& table, const ColumnValues& keys, const ColumnValues& values) {
  QList<Sql> conditions;
  for (const auto& [column, value] : keys) conditions += Sql(column + "=?", {value});
  const PooledQuery row = HostDB->OpenSQL(Sql("SELECT * FROM " + table + " WHERE ") + Sql::Join(conditions, " AND "));
  const bool is_new = row->IsEmpty();
  row->Edit();
  for (const auto& [column, value] : is_new ? keys + values : values) row[column].SetValue(value);
  row->Post();
}

void RunProductCostCalc(int year, int month) {
  HostDB->CallProc("CalcCPCB", {"@Y", "@M", "@D", "@WL", "@UR", "@T", "@FR"},
                   {IntToStr(year), IntToStr(month), "0", "", CurrentUser(), "0", ""});
}

}  // namespace pelmora
