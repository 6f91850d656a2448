/*
 * Keeps the database's list of document kinds and their numbering rules. RegisterDocumentKind
 * writes one kind over whatever is stored, whereas LayMissingDocumentKinds goes through kKinds and
 * inserts only what is absent, so it can run again on a database in use. A kind is found by its
 * form class, its numbering rule by its name.
 */
#include "host/database/document_kinds.h"

#include "host/database/tables.h"
#include "platform/db/data_set.h"

namespace pelmora {
namespace {

/// Each prefix is used once, since slips name their order by its number alone. A kind without one is
/// numbered after its product or order, and gets a rule that makes no number.
constexpr struct {
  const char *form_class, *name, *table, *category;
  int rights_tag;
  const char* prefix;
} kKinds[] = {{"TfdBomDan", "BOM(产品资料表)", "BOMDB", "NA", 15, ""},
              {"TfdBomBatch", "BOM(产品资料表)", "BOMDB", "NA", 15, ""},
              {"TfdSPFlow", "产品工序流程", "SPFLOWB", "NA", 74, ""},
              {"TfdZZD", "制令单", "SCKDB", "NA", 501, "ZL"},
              {"TfdZZ3D", "制令单(多产品)", "SCKD3B", "NA", 501, "ZD"},
              {"TfdZZ2D", "制令单(组装)", "SCKD2B", "NA", 507, "ZZ"},
              {"TfdZZ4D", "制令单(折卸)", "SCKD4B", "NA", 508, "ZC"},
              {"TfdSCTZD", "生产通知单", "SCTZB", "销售", 73, "TZ"},
              {"TfdSCCHD", "生产验货出货排程", "SCCHPCB", "NA", 2, "PC"},
              {"TfdLLD", "生产领料单", "CKLLB", "货仓", 171, "LL"},
              {"TfdTLD", "生产退料单", "CKTLB", "货仓", 172, "TL"},
              {"TfdJCD", "生产入库单", "CKJCB", "货仓", 173, "RK"},
              {"TfdBLD", "生产补料单", "CKBLB", "货仓", 174, "BL"},
              {"TfdZLD", "占料单", "CKZLB", "NA", 170, "ZY"},
              {"TfdCDD", "采购订单", "CGDDB", "采购", 42, "CG"},
              {"TfdSGD", "申购单", "CGSGB", "采购", 45, "SG"},
              {"TfdMPSDan3", "生产计划", "SCJFB", "NA", 504, "JH"},
              {"TfdDDMrpDan", "订单物料需求分析", "MRPDDB", "NA", 504, ""},
              {"TfdZLMrp3Dan", "制令单物料需求分析", "MRPZL3B", "NA", 505, ""},
              {"TfdJFDD", "计划订单", "SCJFDDB", "NA", 509, "JD"}};

}  // namespace

void RegisterDocumentKind(Connection& database, const DocumentKind& kind) {
  DataSet row(database, {"SELECT * FROM DJ_NAME_TABLEB WHERE CLASSNAME=?", {kind.form_class}});
  // Serves a class without a row too, which is why CLASSNAME is written although the query
  // searched for it.
  row.Edit();
  row["CLASSNAME"].SetAsString(kind.form_class);
  row["DJNAME"].SetAsString(kind.name);
  row["TBNAME"].SetAsString(kind.table);
  row["KFIELD"].SetAsString(kind.key);
  row["DJKIND"].SetAsString(kind.category);
  if (kind.rights_tag > 0) row["Tag"].SetAsInteger(kind.rights_tag);
  row.Post();
}

void LayMissingDocumentKinds(Connection& database) {
  // The names are bound by position and must follow the order of the fields in kKinds.
  for (const auto& [form_class, name, table, category, rights_tag, prefix] : kKinds) {
    // The key field is the first key column of the kind's table, so each table in kKinds must be
    // one that FindTable knows.
    database.Execute(
        {"INSERT INTO DJ_NAME_TABLEB (CLASSNAME, Tag, DJNAME, TBNAME, KFIELD, DJKIND) VALUES "
         "(?,?,?,?,?,?) ON CONFLICT DO NOTHING",
         {form_class, rights_tag, name, table, FindTable(table)->Key()[0], category}});
    // The widths are for year, month, day and running number. With the prefix CG that makes 2 + 2
    // + 2 + 0 + 4 = 10 characters; an empty prefix gets zero widths throughout.
    const SqlValues digits = *prefix ? SqlValues{2, 2, 0, 4} : SqlValues{0, 0, 0, 0};
    // A separate statement, so that a kind already listed still gets a rule if it has none. The
    // two BOM kinds share a name and with it one rule.
    database.Execute(
        {"INSERT INTO DJBHRULE (单据名称, 单号前辍, 年份位数, 月份位数, 日期位数, 号码位数) VALUES (?,?,?,?,?,?) ON "
         "CONFLICT DO NOTHING",
         SqlValues{name, prefix} + digits});
  }
}

}  // namespace pelmora
