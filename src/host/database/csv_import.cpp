#include "host/database/csv_import.h"

#include <QDir>

#include "host/database/tables.h"
#include "host/database/users.h"
#include "platform/core/csv.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"

namespace pelmora {
namespace {

class TableLoader {
 public:
  TableLoader(Connection& database, const TableDefinition& table, const QStringList& header)
      : rows_(database), count_{table.name} {
    Open(database, table, header);
    for (const QString& name : table.Key()) {
      if (const Field* field = rows_.FindField(name)) {
        key_ << name;
        key_columns_.push_back(field->Index());
      } else if (!table.columns.contains(name + "#")) {
        throw Exception("缺少关键字段 " + name);
      }
    }
    if (!key_.isEmpty()) rows_.Open(query_);
    if (table.name == "STDLB" && rows_.FindField("密码")) password_column_ = rows_["密码"].Index();
  }

  void Load(QStringList cells) {
    if (cells.size() != rows_.FieldCount()) {
      throw Exception(QString("有 %1 列,而标题行有 %2 列").arg(cells.size()).arg(rows_.FieldCount()));
    }
    if (password_column_ >= 0 && !IsPasswordHash(cells[password_column_]))
      cells[password_column_] = HashPassword(cells[password_column_]);
    const bool exists = Locate(cells);
    exists ? rows_.Edit() : rows_.Append();
    for (Field& field : rows_.Fields()) {
      if (!exists || field.CanModify()) field.SetAsString(cells.at(field.Index()));
    }
    rows_.Post();
    ++(exists ? count_.updated : count_.added);
  }

  const ImportCount& Count() const { return count_; }

 private:
  void Open(Connection& database, const TableDefinition& table, const QStringList& header) {
    DataSet all(database, Sql("SELECT * FROM " + table.name + " WHERE 1<>1"));
    QStringList columns;
    for (const QString& title : header) {
      const Field* field = all.FindField(Trim(title));
      if (!field) throw Exception("字段 " + title + ": 表 " + table.name + " 没有这个字段");
      const QString column = QuotedStr(field->FieldName(), u'"');
      if (columns.contains(column)) throw Exception("字段 " + title + ": 出现了两次");
      columns << column;
    }
    query_ = Sql("SELECT " + columns.join(u',') + " FROM " + table.name);
    rows_.Open(query_ + " WHERE 1<>1");
  }

  bool Locate(const QStringList& cells) {
    SqlValues key;
    for (const int column : key_columns_) {
      if (!TrimView(cells[column]).isEmpty()) {
        key << cells[column];
      } else if (rows_[column].DataType() != FieldType::kAutoInc) {
        throw Exception("字段 " + rows_[column].FieldName() + ": 关键字段不能为空");
      }
    }
    return !key.isEmpty() && rows_.Locate(key_, key);
  }

  DataSet rows_;
  Sql query_;
  QStringList key_;
  std::vector<int> key_columns_;
  int password_column_ = -1;
  ImportCount count_;
};

}  // namespace

ImportCount ImportCsv(Connection& database, const QString& file_name, const QString& text) {
  const QString table_name = QFileInfo(file_name).completeBaseName();
  const TableDefinition* table = FindTable(table_name);
  if (!table) throw Exception(file_name + ": 没有名为 " + table_name + " 的表");
  CsvReader reader(text);
  try {
    QStringList cells;
    if (!reader.Read(cells)) throw Exception("缺少标题行");
    TableLoader loader(database, *table, cells);
    while (reader.Read(cells)) {
      // Spreadsheets leave rows of nothing but commas behind.
      if (!std::ranges::all_of(cells, &QString::isEmpty)) loader.Load(cells);
    }
    return loader.Count();
  } catch (const Exception& error) {
    throw Exception(file_name + ":" + QString::number(reader.Line()) + ": " + error.Message());
  }
}

std::vector<ImportCount> ImportFolder(Connection& database, const QString& folder) {
  const QFileInfoList files = QDir(folder).entryInfoList({"*.csv"}, QDir::Files, QDir::Name);
  if (files.isEmpty())
    throw Exception(QDir(folder).exists() ? "文件夹 " + folder + " 中没有 .csv 文件" : "没有文件夹 " + folder);
  std::vector<ImportCount> counts;
  Transaction transaction(database);
  for (const QFileInfo& file : files) {
    counts.push_back(ImportCsv(database, file.fileName(), ReadTextFile(file.filePath(), TextEncoding::kUtf8)));
  }
  transaction.Commit();
  return counts;
}

}  // namespace pelmora
