/*
 * Loads a folder of CSV files into the tables they are named after, all in one transaction.
 * ImportFolder decodes each file with ReadCsvFile and passes the text to ImportCsv, where a
 * TableLoader matches the header to the table and adds or updates row by row. The loader only
 * notes the codes that point to other tables; CheckCodes looks them up when all files are in.
 * CompleteFromMasterData then fills the gaps, and the commit comes last.
 */
#include "host/database/csv_import.h"

#include <QDir>

#include "host/database/tables.h"
#include "host/database/users.h"
#include "platform/core/csv.h"
#include "platform/core/files.h"
#include "platform/core/gbk.h"
#include "platform/core/text.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"

namespace pelmora {

/// A table whose rows the forms' pickers offer, so that a code in another table must name one of them.
struct ReferencedTable {
  QString table;
  // The column of the table that a code is compared with.
  QString key;
  // What the message about a missing code calls it.
  QString noun;
};

/// A column whose codes the forms take from such a picker only.
struct Reference {
  QString table;
  QString column;
  const ReferencedTable& master;
};

namespace {

const ReferencedTable kMaterial{"SPMCB", "物料编号", "物料"};
const ReferencedTable kSupplier{"CGGYSB", "供应商名", "供应商"};
const ReferencedTable kWarehouse{"CKMCB", "仓库名称", "仓库"};
const ReferencedTable kCustomer{"XSKHB", "客户名", "客户"};

// A table may occur more than once, as BOMTHB and SPMCB do, with one entry for each column.
// CodeUse and the lookup in CheckCodes hold the addresses of these entries, so the array must
// outlive each import.
const Reference kReferences[] = {{"BOMDB", "产品编号", kMaterial},       {"BOMDB_ITEM", "子件编号", kMaterial},
                                 {"BOMTHB", "物料编号", kMaterial},      {"BOMTHB", "替代编号", kMaterial},
                                 {"SPFLOWB", "产品编号", kMaterial},     {"XSDDB_ITEM", "产品编号", kMaterial},
                                 {"CGDDB_ITEM", "物料编号", kMaterial},  {"CGSGB_ITEM", "物料编号", kMaterial},
                                 {"SCKDB", "产品编号", kMaterial},       {"SCKDB_ITEM", "物料编号", kMaterial},
                                 {"SCKD2B", "产品编号", kMaterial},      {"SCKD2B_ITEM", "物料编号", kMaterial},
                                 {"SCKD4B", "产品编号", kMaterial},      {"SCKD4B_ITEM", "物料编号", kMaterial},
                                 {"SCKD3B_ITEM", "产品编号", kMaterial}, {"SCJFDDB_ITEM", "产品编号", kMaterial},
                                 {"SCTZB_ITEM", "产品编号", kMaterial},  {"CKQTB", "物料编号", kMaterial},
                                 {"CGSHB", "物料编号", kMaterial},       {"XSCHB", "产品编号", kMaterial},
                                 {"CKLLB_ITEM", "物料编号", kMaterial},  {"CKBLB_ITEM", "物料编号", kMaterial},
                                 {"CKTLB_ITEM", "物料编号", kMaterial},  {"CKZLB_ITEM", "物料编号", kMaterial},
                                 {"CKJCB_ITEM", "产品编号", kMaterial},  {"SPMCB", "主供应商", kSupplier},
                                 {"CGDDB", "供应商", kSupplier},         {"CGSGB", "供应商", kSupplier},
                                 {"SPMCB", "预设仓库", kWarehouse},      {"CKQTB", "仓库名称", kWarehouse},
                                 {"CGSHB", "仓库名称", kWarehouse},      {"XSCHB", "仓库名称", kWarehouse},
                                 {"CKLLB", "仓库", kWarehouse},          {"CKBLB", "仓库", kWarehouse},
                                 {"CKTLB", "仓库", kWarehouse},          {"CKJCB", "仓库", kWarehouse},
                                 {"XSDDB", "客户", kCustomer},           {"SCTZB", "客户", kCustomer},
                                 {"SCKD3B", "客户", kCustomer},          {"SCCHPCB_ITEM", "客户", kCustomer},
                                 {"XSKHLXRB", "客户", kCustomer}};

// Writes the rows of one file to its table. The query selects the columns in the order of the
// header, so a field's index is also the index of its cell; the index lists below rest on that.
class TableLoader {
 public:
  TableLoader(Connection& database, const TableDefinition& table, const QStringList& header, const QString& file)
      : rows_(database), count_{table.name, file} {
    Open(database, table, header);
    // A key column may be missing from the header only if the table's definition lists it with a #
    // after its name. Without any key column, each row is added as a new one.
    for (const QString& name : table.Key()) {
      if (const Field* field = rows_.FindField(name)) {
        key_ << name;
        key_columns_.push_back(field->Index());
      } else if (!table.columns.contains(name + "#")) {
        throw Exception("缺少关键字段 " + name);
      }
    }
    // Opens the table again with all its rows, since Locate must find the existing ones. Without a
    // key the empty result from Open is enough to append to.
    if (!key_.isEmpty()) rows_.Open(query_);
    for (const QString& name : table.Fractions()) {
      if (const Field* field = rows_.FindField(name)) fraction_columns_.push_back(field->Index());
    }
    // Only columns that the header names are noted; a reference column left out of the file is not
    // checked.
    for (const Reference& reference : kReferences) {
      const Field* field = SameText(reference.table, table.name) ? rows_.FindField(reference.column) : nullptr;
      if (field) references_.push_back({field->Index(), &reference});
    }
    if (table.name == "STDLB") {
      if (const Field* field = rows_.FindField("密码")) password_column_ = field->Index();
      // A list of users seldom carries their passwords and rights: an empty cell keeps what the user has.
      for (const char* name : {"密码", "权限"}) {
        if (const Field* field = rows_.FindField(name)) kept_when_empty_.push_back(field->Index());
      }
    }
  }

  // Takes its own copy of the cells, because a password is replaced in it. The checks and Locate
  // come before Edit or Append, so a row they refuse has not been started.
  void Load(QStringList cells, int line) {
    // The code below indexes the cells by column without a further check, so a short row must stop
    // here.
    if (cells.size() != rows_.FieldCount()) {
      throw Exception(QString("有 %1 列,而标题行有 %2 列").arg(cells.size()).arg(rows_.FieldCount()));
    }
    // The text is only tested here; the cell is stored as it was written, not as the parsed value.
    // Blank cells pass.
    for (const int column : fraction_columns_) {
      if (!TrimView(cells[column]).isEmpty() && !ParseQuantity(cells[column])) {
        throw Exception("字段 " + rows_[column].FieldName() + ": '" + cells[column] + "' 不是有效的数字或分数");
      }
    }
    // A cell that is a hash already is stored unchanged; hashing it again would make the password
    // unusable.
    if (password_column_ >= 0 && !IsPasswordHash(cells[password_column_]))
      cells[password_column_] = HashPassword(cells[password_column_]);
    const bool exists = Locate(cells);
    exists ? rows_.Edit() : rows_.Append();
    // In an existing row, fields that cannot be modified are skipped, and blank cells listed in
    // kept_when_empty_ leave the stored value. Other blank cells are written too, so they
    // overwrite what the row had. A new row takes each cell.
    for (Field& field : rows_.Fields()) {
      const bool keeps = exists && TrimView(cells.at(field.Index())).isEmpty() &&
                         std::ranges::find(kept_when_empty_, field.Index()) != kept_when_empty_.end();
      if ((!exists || field.CanModify()) && !keeps) field.SetAsString(cells.at(field.Index()));
    }
    rows_.Post();
    ++(exists ? count_.updated : count_.added);
    // The row that a code names may stand in a file that is read later, so the code is noted with
    // its line and looked up in CheckCodes.
    for (const auto& [column, reference] : references_) {
      if (!TrimView(cells[column]).isEmpty()) count_.codes.push_back({line, reference, cells[column]});
    }
  }

  const ImportCount& Count() const { return count_; }

 private:
  void Open(Connection& database, const TableDefinition& table, const QStringList& header) {
    // A condition that no row meets gives the table's fields without reading its data.
    DataSet all(database, Sql("SELECT * FROM " + table.name + " WHERE 1<>1"));
    QStringList columns;
    for (const QString& title : header) {
      const Field* field = all.FindField(Trim(title));
      if (!field) throw Exception("字段 " + title + ": 表 " + table.name + " 没有这个字段");
      // The field's own name is compared, not the title: "单位" and " 单位" both find the same field
      // and count as a duplicate.
      const QString column = QuotedStr(field->FieldName(), u'"');
      if (columns.contains(column)) throw Exception("字段 " + title + ": 出现了两次");
      columns << column;
    }
    query_ = Sql("SELECT " + columns.join(u',') + " FROM " + table.name);
    rows_.Open(query_ + " WHERE 1<>1");
  }

  // A blank key cell is accepted for an auto-increment column only. If that is the whole key,
  // there is nothing to search for and the row counts as new.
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
  std::vector<int> fraction_columns_;
  std::vector<std::pair<int, const Reference*>> references_;
  // Stays -1 for a table other than STDLB and for a header without the column.
  int password_column_ = -1;
  std::vector<int> kept_when_empty_;
  ImportCount count_;
};

}  // namespace

// Asks the database once for each pair of column and code: a material on 200 lines of BOMDB_ITEM
// costs one query. Files and lines are taken in the order they were read, so the message names the
// first code that is missing.
void CheckCodes(Connection& database, const std::vector<ImportCount>& files) {
  QHash<std::pair<const Reference*, QString>, bool> known;
  for (const ImportCount& file : files) {
    for (const auto& [line, reference, code] : file.codes) {
      auto found = known.find({reference, code});
      if (found == known.end()) {
        const ReferencedTable& master = reference->master;
        const Sql query("SELECT 1 FROM " + master.table + " WHERE " + master.key + "=?", {code});
        found = known.insert({reference, code}, !database.QueryValue(query).IsNull());
      }
      if (!*found) {
        throw Exception(QString("%1:%2: 字段 %3: 没有%4 %5")
                            .arg(file.file)
                            .arg(line)
                            .arg(reference->column, reference->master.noun, code));
      }
    }
  }
}

namespace {

/// The file's text, or a failure that names the line and the byte where it is neither UTF-8 nor GBK.
QString ReadCsvFile(const QFileInfo& file) {
  const QByteArray bytes = ReadFile(file.filePath());
  if (const qsizetype at = FirstStrayByte(bytes); at >= 0) {
    const qsizetype line_start = bytes.lastIndexOf('\n', at) + 1;
    throw Exception(QString("%1:%2: 第 %3 个字节 0x%4 既不是 UTF-8 也不是 GBK 文字")
                        .arg(file.fileName())
                        .arg(bytes.first(at).count('\n') + 1)
                        .arg(at - line_start + 1)
                        .arg(QString::number(uchar(bytes[at]), 16).toUpper()));
  }
  return FromUtf8OrGbk(bytes);
}

/// What the forms fill in when a code is typed, taken from the master data for the rows that leave it empty.
struct Completion {
  // The table to fill; its columns appear in the expressions under its own name.
  QString table;
  QString from;  // the master table as m, or a grouped query as m
  // Ties a row of the table to its row in m. Rows without a partner stay as they are.
  QString join;
  // Here an empty string counts as a gap, just like NULL.
  QStringList texts;    // column=value
  // Here only NULL is a gap, so a stored 0 stays.
  QStringList numbers;  // column=value
};

// The order matters where one entry uses what another filled. For CGDDB the supplier gives 币别,
// STBZB then gives 汇率 for it, and the totals use that rate; the amounts of CGDDB_ITEM must be
// there before they are summed. A line with 数量 10 and 单价 2.5 gets 金额 25, and at a rate of 0.9 the
// order gets 原币金额 25 and 本位币金额 22.5.
const Completion kCompletions[] = {
    {"BOMDB", "SPMCB m", "m.物料编号=BOMDB.产品编号", {"产品名称=m.品名规格", "产品类别=m.类别"}, {"工时=m.标准工时"}},
    {"BOMDB_ITEM",
     "SPMCB m",
     "m.物料编号=BOMDB_ITEM.子件编号",
     {"子件名称=m.品名规格", "单位=m.计量单位", "来源=m.物料来源", "厂商=m.主供应商"},
     {"基数=1", "成本价=m.成本价"}},
    {"BOMTHB", "SPMCB m", "m.物料编号=BOMTHB.替代编号", {"品名规格=m.品名规格"}, {}},
    {"XSDDB_ITEM", "SPMCB m", "m.物料编号=XSDDB_ITEM.产品编号", {"品名规格=m.品名规格", "单位=m.计量单位"}, {}},
    {"CGDDB_ITEM",
     "SPMCB m",
     "m.物料编号=CGDDB_ITEM.物料编号",
     {"品名规格=m.品名规格", "单位=m.计量单位"},
     {"金额=ROUND(CGDDB_ITEM.数量*CGDDB_ITEM.单价,2)"}},
    {"CGDDB",
     "CGGYSB m",
     "m.供应商名=CGDDB.供应商",
     {"供应商代码=m.供应商代码", "供应商联系人=m.联系人", "供应商电话=m.电话", "供应商地址=m.地址", "币别=m.币别",
      "结算方式=m.结算方式", "采购员=m.采购员"},
     {}},
    {"CGDDB", "STBZB m", "m.货币符号=CGDDB.币别", {}, {"汇率=m.汇率"}},
    // The rate of a currency that STBZB lacks stays empty, and counts as 1, as when the order is saved.
    {"CGDDB",
     "(SELECT 订单号, SUM(金额) AS 金额 FROM CGDDB_ITEM GROUP BY 订单号) m",
     "m.订单号=CGDDB.订单号",
     {},
     {"原币金额=m.金额", "本位币金额=m.金额*COALESCE(CGDDB.汇率,1)"}},
    {"SCKDB", "SPMCB m", "m.物料编号=SCKDB.产品编号", {"产品名称=m.品名规格", "制造单位=m.计量单位"}, {}},
    {"SCKD2B", "SPMCB m", "m.物料编号=SCKD2B.产品编号", {"产品名称=m.品名规格", "制造单位=m.计量单位"}, {}},
    {"SCKD4B", "SPMCB m", "m.物料编号=SCKD4B.产品编号", {"产品名称=m.品名规格", "制造单位=m.计量单位"}, {}},
    {"SPFLOWB", "SPMCB m", "m.物料编号=SPFLOWB.产品编号", {"品名规格=m.品名规格", "单位=m.计量单位"}, {}},
    {"SCKDB_ITEM",
     "SPMCB m",
     "m.物料编号=SCKDB_ITEM.物料编号",
     {"品名规格=m.品名规格", "单位=m.计量单位"},
     {"成本单价=m.成本价"}},
    {"SCKD2B_ITEM", "SPMCB m", "m.物料编号=SCKD2B_ITEM.物料编号", {"品名规格=m.品名规格", "单位=m.计量单位"}, {}},
    {"SCKD4B_ITEM", "SPMCB m", "m.物料编号=SCKD4B_ITEM.物料编号", {"品名规格=m.品名规格", "单位=m.计量单位"}, {}},
    {"SCKD3B_ITEM", "SPMCB m", "m.物料编号=SCKD3B_ITEM.产品编号", {"品名规格=m.品名规格", "单位=m.计量单位"}, {}},
    {"CKLLB_ITEM",
     "SPMCB m",
     "m.物料编号=CKLLB_ITEM.物料编号",
     {"品名规格=m.品名规格", "单位=m.计量单位"},
     {"单价=m.成本价", "金额=ROUND(CKLLB_ITEM.数量*COALESCE(CKLLB_ITEM.单价,m.成本价),2)"}},
    {"CKBLB_ITEM",
     "SPMCB m",
     "m.物料编号=CKBLB_ITEM.物料编号",
     {"品名规格=m.品名规格", "单位=m.计量单位"},
     {"单价=m.成本价", "金额=ROUND(CKBLB_ITEM.数量*COALESCE(CKBLB_ITEM.单价,m.成本价),2)"}},
    {"CKTLB_ITEM",
     "SPMCB m",
     "m.物料编号=CKTLB_ITEM.物料编号",
     {"品名规格=m.品名规格", "单位=m.计量单位"},
     {"单价=m.成本价", "金额=ROUND(CKTLB_ITEM.数量*COALESCE(CKTLB_ITEM.单价,m.成本价),2)"}},
    {"CKJCB_ITEM",
     "SPMCB m",
     "m.物料编号=CKJCB_ITEM.产品编号",
     {"品名规格=m.品名规格", "单位=m.计量单位"},
     {"成本单价=m.成本价", "成本金额=ROUND(CKJCB_ITEM.数量*COALESCE(CKJCB_ITEM.成本单价,m.成本价),2)"}},
    {"CKZLB_ITEM", "SPMCB m", "m.物料编号=CKZLB_ITEM.物料编号", {"品名规格=m.品名规格", "单位=m.计量单位"}, {}},
    {"CGSGB_ITEM",
     "SPMCB m",
     "m.物料编号=CGSGB_ITEM.物料编号",
     {"品名规格=m.品名规格", "单位=m.计量单位"},
     {"单价=m.参考进价", "金额=ROUND(CGSGB_ITEM.实际数量*COALESCE(CGSGB_ITEM.单价,m.参考进价),2)"}},
    {"SCTZB_ITEM", "SPMCB m", "m.物料编号=SCTZB_ITEM.产品编号", {"品名规格=m.品名规格", "单位=m.计量单位"}, {}},
    {"SCJFDDB_ITEM", "SPMCB m", "m.物料编号=SCJFDDB_ITEM.产品编号", {"品名规格=m.品名规格", "单位=m.计量单位"}, {}},
    {"CGSGB",
     "CGGYSB m",
     "m.供应商名=CGSGB.供应商",
     {"供应商代码=m.供应商代码", "供应商联系人=m.联系人", "供应商电话=m.电话", "供应商地址=m.地址", "币别=m.币别"},
     {}},
    {"CGSGB", "STBZB m", "m.货币符号=CGSGB.币别", {}, {"汇率=m.汇率"}},
    {"SCTZB",
     "XSKHB m",
     "m.客户名=SCTZB.客户",
     {"客户代码=m.客户代码", "客户地址=m.地址", "客户联系人=m.联系人", "客户电话=m.电话", "币别=m.币别"},
     {}},
    {"SCTZB", "STBZB m", "m.货币符号=SCTZB.币别", {}, {"汇率=m.汇率"}}};

// Builds one UPDATE that fills gaps and leaves other values alone. An entry needs at least one
// text or number, or the SET list and the last condition would be empty.
Sql CompletionStatement(const Completion& completion) {
  QStringList sets, gaps;
  for (const QString& text : completion.texts) {
    // The table's name is needed in front, as m often has a column of the same name. The text is
    // split at the first equals sign.
    const QString column = completion.table + u'.' + text.section(u'=', 0, 0);
    sets << text.section(u'=', 0, 0) + "=COALESCE(NULLIF(" + column + ",''), " + text.section(u'=', 1) + u')';
    gaps << "COALESCE(" + column + ",'')=''";
  }
  // The right-hand sides see the row as it was before the UPDATE. That is why an amount such as
  // CKLLB_ITEM's repeats COALESCE(单价, m.成本价) instead of relying on the price set beside it: with
  // 数量 3, no 单价 and 成本价 1.234 it becomes 3.70.
  for (const QString& number : completion.numbers) {
    const QString column = completion.table + u'.' + number.section(u'=', 0, 0);
    sets << number.section(u'=', 0, 0) + "=COALESCE(" + column + ", " + number.section(u'=', 1) + u')';
    gaps << column + " IS NULL";
  }
  // Picks rows with at least one gap. Their filled columns are assigned too, but COALESCE gives
  // them back their own value.
  return Sql("UPDATE " + completion.table + " SET " + sets.join(", ") + " FROM " + completion.from + " WHERE " +
             completion.join + " AND (" + gaps.join(" OR ") + u')');
}

}  // namespace

// Works on whole tables, so gaps in rows that were there before the import are filled as well.
void CompleteFromMasterData(Connection& database) {
  for (const Completion& completion : kCompletions) database.Execute(CompletionStatement(completion));
}

// The name without its last suffix is the table: SPMCB.csv goes to SPMCB. Codes are only collected
// and gaps stay open; the caller runs CheckCodes and CompleteFromMasterData afterwards.
ImportCount ImportCsv(Connection& database, const QString& file_name, const QString& text) {
  const QString table_name = QFileInfo(file_name).completeBaseName();
  const TableDefinition* table = FindTable(table_name);
  if (!table) throw Exception(file_name + ": 没有名为 " + table_name + " 的表");
  // Stands outside the try so that the handler can still ask it for the line.
  CsvReader reader(text);
  try {
    QStringList cells;
    if (!reader.Read(cells)) throw Exception("缺少标题行");
    TableLoader loader(database, *table, cells, file_name);
    while (reader.Read(cells)) {
      // Spreadsheets leave rows of nothing but commas behind.
      if (!std::ranges::all_of(cells, &QString::isEmpty)) loader.Load(cells, reader.Line());
    }
    return loader.Count();
  } catch (const Exception& error) {
    // Puts file and line in front of messages that name at most the field, such as those of
    // TableLoader.
    throw Exception(file_name + ":" + QString::number(reader.Line()) + ": " + error.Message());
  }
}

std::vector<ImportCount> ImportFolder(Connection& database, const QString& folder) {
  const QFileInfoList files = QDir(folder).entryInfoList({"*.csv"}, QDir::Files, QDir::Name);
  if (files.isEmpty())
    throw Exception(QDir(folder).exists() ? "文件夹 " + folder + " 中没有 .csv 文件" : "没有文件夹 " + folder);
  std::vector<ImportCount> counts;
  // ReadCsvFile and ImportCsv raise out of this scope, before the commit, so the files stand or
  // fall together.
  Transaction transaction(database);
  for (const QFileInfo& file : files) {
    counts.push_back(ImportCsv(database, file.fileName(), ReadCsvFile(file)));
  }
  // Both steps need the complete set of files: by name, BOMDB_ITEM.csv is read before SPMCB.csv,
  // which holds its materials. They run before the commit so that a missing code still stops the
  // whole import.
  CheckCodes(database, counts);
  CompleteFromMasterData(database);
  transaction.Commit();
  return counts;
}

}  // namespace pelmora
