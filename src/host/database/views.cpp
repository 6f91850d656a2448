#include "host/database/views.h"

#include "host/database/tables.h"

namespace pelmora {
namespace {

struct View {
  QString name;
  QString query;
};

/// A document's lines `l`, each with its head `h`.
QString LinesWithHead(const QString& head) {
  return QString(" FROM %1 h JOIN %1_ITEM l ON l.%2=h.%2").arg(head, FindTable(head)->Key()[0]);
}

/// Every column of head and line, the line's where both have it. The head's bookkeeping comes last.
QString AllColumns(const QString& head, const QString& more) {
  const QStringList of_head = FindTable(head)->ColumnNames();
  QStringList of_line = FindTable(head + "_ITEM")->ColumnNames();
  of_line.removeAll("ID");
  of_line.removeAll(of_head[0]);
  QStringList columns;
  for (const QString& name : of_head) {
    if (name == "附注") columns << "l." + of_line.join(", l.") + (more.isEmpty() ? "" : ", " + more);
    if (name != "ID" && !of_line.contains(name)) columns << "h." + name;
  }
  return "SELECT " + columns.join(", ") + ", l.ID" + LinesWithHead(head);
}

View DocumentLines(const QString& name, const QString& more = {}) {
  return {name, AllColumns(name.section(u'_', 0, 0), more) + " ORDER BY l.ID"};
}

QString AllIssues() {
  const auto slips = [](const QString& head, const QString& verb, const QString& kind, const QString& sign) {
    return QString(
               "SELECT h.%1单号 AS 领料单号, h.%1时间 AS 领料时间, h.%1部门 AS 领料部门, '%2' AS 单据类型, h.制令单号, "
               "h.订单号, "
               "h.产品编号, l.物料编号, l.品名规格, l.单位, l.仓位, %3l.数量 AS 数量, l.单价, %3l.金额 AS 金额, "
               "h.制单, h.状态")
               .arg(verb, kind, sign) +
           LinesWithHead(head);
  };
  // Returns are negative, so that a column's total is what the shop floor has kept.
  return QStringList{slips("CKLLB", "领料", "领料", ""), slips("CKBLB", "领料", "补料", ""),
                     slips("CKTLB", "退料", "退料", "-")}
      .join(" UNION ALL ");
}

std::vector<View> DocumentViews() {
  // A line that nobody priced costs what its material does.
  const QString cost =
      "COALESCE(NULLIF(l.金额,0), l.数量*COALESCE(NULLIF(l.单价,0), (SELECT m.成本价 FROM SPMCB m WHERE "
      "m.物料编号=l.物料编号))) AS 成本金额";
  return {
      {"BOMDB_VIEW", AllColumns("BOMDB", "l.ID AS ID2")},
      DocumentLines("SCKDB_VIEW"),
      DocumentLines("SCKD3B_VIEW", "h.制造部门 AS 生产部门"),
      DocumentLines("SCTZB_VIEW"),
      DocumentLines("CKLLB_VIEW", cost),
      DocumentLines("CKBLB_VIEW", cost),
      DocumentLines("CKTLB_VIEW", cost),
      DocumentLines("CKJCB_VIEW"),
      DocumentLines("CKZLB_VIEW", "h.占料时间 AS 领料时间, h.来源单号 AS 订单号, '' AS 占料部门"),
      DocumentLines("CGDDB_VIEW"),
      DocumentLines("XSDDB_VIEW"),
      {"CKLLALL_VIEW", AllIssues()},
      // A purchase order copies every column of these two into its lines.
      {"CGXJB_VIEW",
       "SELECT h.询价单号, h.供应商, h.币别, h.汇率, l.物料编号, l.品名规格, l.单位, l.数量, l.单价, l.金额, h.制单, "
       "h.状态" +
           LinesWithHead("CGXJB") + " ORDER BY l.ID"},
      {"CGSGB_VIEW",
       "SELECT h.申购单号, h.供应商, h.币别, h.汇率, '' AS 销售订单, '' AS 产品编号, l.物料编号, l.品名规格, l.单位, "
       "l.申购数量 AS 数量, l.交货时间, h.制单, h.状态" +
           LinesWithHead("CGSGB") + " ORDER BY l.ID"}};
}

std::vector<View> SalesViews() {
  const QString same_product = " WHERE o.订单号=l.订单号 AND o.产品编号=l.产品编号";
  return {{"XSDDB_FX_VIEW",
           AllColumns("XSDDB", {}) + " WHERE l.数量>l.已交数 AND " + IsOpenDocument("h") + " ORDER BY l.ID"},
          // The first line of each product stands for all of them.
          {"XSDDZZ_VIEW",
           "SELECT h.订单号, h.客户, l.产品编号, l.品名规格, l.单位, GREATEST(ISNULL((SELECT SUM(o.数量) FROM "
           "XSDDB_ITEM o" +
               same_product +
               "),0)"
               " - ISNULL((SELECT SUM(m.制造数量) FROM SCKDB m WHERE m.来源类型='订单' AND m.来源单号=l.订单号 AND "
               "m.产品编号=l.产品编号),0)"
               " - ISNULL((SELECT SUM(m.制造数量) FROM SCKD3B_ITEM m WHERE m.销售订单=l.订单号 AND "
               "m.产品编号=l.产品编号),0), 0) AS 未制造数,"
               " h.制单, h.状态" +
               LinesWithHead("XSDDB") + " WHERE NOT EXISTS (SELECT 1 FROM XSDDB_ITEM o" + same_product +
               " AND o.ID<l.ID) ORDER BY l.ID"}};
}

View MaterialsByPartner() {
  const QString material =
      "SELECT m.物料编号, m.品名规格, m.计量单位, m.类别, m.类型, m.主供应商, m.主客户, m.备注, m.单重, m.预设仓库, ";
  return {"SPKHBH_VIEW",
          material + "'' AS 厂商, '' AS 厂商品号, '' AS 厂商品名, NULL AS 厂商单价 FROM SPMCB m UNION ALL " + material +
              "p.厂商, p.厂商品号, p.厂商品名, p.厂商单价 FROM SPMCB m JOIN SPKHBHB p ON p.物料编号=m.物料编号"};
}

/// What moves stock: the table, its columns of material and warehouse, and the signed quantity.
constexpr struct {
  const char *table, *material, *warehouse, *quantity;
} kStockMovements[] = {
    {"CKQTB", "物料编号", "仓库名称", "数量"},        {"CGSHB", "物料编号", "仓库名称", "数量"},
    {"XSCHB", "产品编号", "仓库名称", "数量*-1"},     {"CKJCB_ITEM", "产品编号", "仓位", "数量"},
    {"CKTLB_ITEM", "物料编号", "仓位", "数量"},       {"CKLLB_ITEM", "物料编号", "仓位", "数量*-1"},
    {"CKBLB_ITEM", "物料编号", "仓位", "数量*-1"},    {"SCKD2B", "产品编号", "成品仓位", "制造数量"},
    {"SCKD2B_ITEM", "物料编号", "仓位", "总用量*-1"}, {"SCKD4B", "产品编号", "成品仓位", "制造数量*-1"},
    {"SCKD4B_ITEM", "物料编号", "仓位", "总用量"}};

/// By material and warehouse. For all materials at once, WLKC_ALL_VIEW adds up the movements in one pass: the usable
/// stock of WLYXKC_VIEW, which an analysis reads of every material. WLKC_MX_VIEW lists the movements themselves, for a
/// reader that adds them up by material without having them sorted into groups first.
std::vector<View> Stock(Engine engine) {
  QStringList movements, sums;
  for (const auto& [table, material, warehouse, quantity] : kStockMovements) {
    movements << QString("SELECT %2 AS 物料编号, ISNULL(%3,'') AS 仓库名称, %4 AS 数量 FROM %1")
                     .arg(table, material, warehouse, quantity);
    sums << QString("ISNULL((SELECT SUM(%4) FROM %1 WHERE %2=k.物料编号 AND ISNULL(%3,'')=k.仓库名称),0)")
                .arg(table, material, warehouse, quantity);
  }
  const QString from = " FROM (" + movements.join(" UNION ALL ") + ") m WHERE 物料编号<>''";
  const View all = {"WLKC_ALL_VIEW", "SELECT 物料编号, 仓库名称, ISNULL(SUM(数量),0) AS 库存数量" + from +
                                         " GROUP BY 物料编号, 仓库名称"};
  const View moves = {"WLKC_MX_VIEW", "SELECT 物料编号, 仓库名称, 数量" + from};
  if (engine != Engine::kSqlite) return {{"WLKC_VIEW", all.query}, all, moves};
  // SQLite carries a condition into DISTINCT, but not into a GROUP BY that ignores case.
  return {{"WLKC_VIEW", "SELECT 物料编号, 仓库名称, " + sums.join(u'+') +
                            " AS 库存数量 FROM (SELECT DISTINCT 物料编号, 仓库名称" + from + ") k"},
          all,
          moves};
}

View SupplyInTransit() {
  const QString open = " AND " + IsOpenDocument("h");
  return {"WLZT_VIEW",
          "SELECT l.物料编号, l.数量-l.已交数 AS 未交数, l.交货时间, l.销售订单, '采购订单' AS 单据类型, h.订单号 AS "
          "单据号" +
              LinesWithHead("CGDDB") + " WHERE l.数量>l.已交数" + open +
              " UNION ALL SELECT h.产品编号, h.制造数量-h.已生产入库数, h.完工时间, CASE WHEN h.来源类型='订单' THEN "
              "h.来源单号 END, '制令单', h.制令单号"
              " FROM SCKDB h WHERE h.制造数量>h.已生产入库数" +
              open +
              " UNION ALL SELECT l.产品编号, l.制造数量-l.已交数量, h.完工时间, l.销售订单, '制令单', h.制令单号" +
              LinesWithHead("SCKD3B") + " WHERE l.制造数量>l.已交数量" + open};
}

/// What the analysis row `a` holds on to, once it is known to be in force.
constexpr char kHeldByAnalysis[] = "LEAST(ISNULL(a.需求量,0), ISNULL(a.本次占用量,0)+ISNULL(a.已下单量,0))-a.已领数量";

/// An order has ended when it is closed or sealed, or has lines and none of them is still due.
QString HasEnded(const QString& head, const QString& number, const QString& is_due) {
  const QString key = FindTable(head)->Key()[0];
  const QString line = QString("SELECT 1 FROM %1_ITEM d WHERE d.%2=o.%2").arg(head, key);
  return QString("EXISTS (SELECT 1 FROM %1 o WHERE o.%2=%3 AND (NOT %4 OR EXISTS (%5) AND NOT EXISTS (%5 AND %6)))")
      .arg(head, key, number, IsOpenDocument("o"), line, is_due);
}

QString TreeRowReserves() {
  return QString("a.占料<>'' AND a.订单号 IS NOT NULL AND %1>0 AND NOT ").arg(kHeldByAnalysis) +
         HasEnded("XSDDB", "a.订单号", "d.数量>d.已交数");
}

QString SuggestionReserves() {
  return QString("a.占料<>'' AND a.制令单号 IS NOT NULL AND %1>0 AND NOT ").arg(kHeldByAnalysis) +
         HasEnded("SCKD3B", "a.制令单号", "d.制造数量>d.已交数量") +
         " AND NOT EXISTS (SELECT 1 FROM SCKDB o WHERE o.制令单号=a.制令单号 AND (o.已生产入库数>=o.制造数量 OR NOT " +
         IsOpenDocument("o") + "))";
}

QString SlipIsInForce(const QString& head) {
  return IsOpenDocument(head) +
         QString(" AND ISNULL(%1.状态,'') NOT LIKE '%关闭%' AND (%1.过期时间 IS NULL OR %1.过期时间>=CURRENT_DATE)")
             .arg(head);
}

/// What reservation slips hold beyond their source's analysis. The first line of a source and material
/// stands for all of them.
QString HeldBySlips() {
  const QString fellows =
      " FROM CKZLB g CROSS JOIN CKZLB_ITEM f WHERE g.来源单号=h.来源单号 AND f.占料单号=g.占料单号 AND "
      "f.物料编号=l.物料编号 AND " +
      SlipIsInForce("g");
  const auto less = [](const QString& quantity, const QString& from) {
    return " - ISNULL((SELECT SUM(" + quantity + ")" + from + "),0)";
  };
  const auto issued = [&](const QString& head, const QString& quantity) {
    return less(quantity, QString(" FROM %1 s CROSS JOIN %1_ITEM i WHERE i.%2=s.%2 AND i.物料编号=l.物料编号"
                                  " AND (s.订单号=h.来源单号 OR s.制令单号=h.来源单号)")
                              .arg(head, FindTable(head)->Key()[0]));
  };
  return "SELECT h.来源单号 AS 占料单号, l.物料编号, l.品名规格, l.单位, (SELECT SUM(f.数量)" + fellows + ")" +
         issued("CKLLB", "i.数量") + issued("CKBLB", "i.数量") + issued("CKTLB", "-i.数量") +
         less(kHeldByAnalysis,
              " FROM MRP_SGLBOM_B a WHERE a.物料编号=l.物料编号 AND h.来源单号 IN (a.订单号, a.分析单号) AND " +
                  TreeRowReserves()) +
         less(kHeldByAnalysis,
              " FROM MRPZL3_JY_B a WHERE a.物料编号=l.物料编号 AND a.制令单号=h.来源单号 AND " + SuggestionReserves()) +
         " AS 占料数量" + LinesWithHead("CKZLB") + " WHERE h.来源单号<>'' AND " + SlipIsInForce("h") +
         " AND NOT EXISTS (SELECT 1" + fellows + " AND f.ID<l.ID)";
}

/// Planning leaves out its own reservations by comparing 占料单号 with its order, so that shows a slip's source.
View Reservations() {
  const QString held = QString("a.物料编号, a.品名规格, a.单位, %1 AS 占料数量").arg(kHeldByAnalysis);
  return {"WLZL_VIEW", "SELECT a.订单号 AS 占料单号, '订单分析' AS 占料类型, " + held + " FROM MRP_SGLBOM_B a WHERE " +
                           TreeRowReserves() + " UNION ALL SELECT a.制令单号, '制令单分析', " + held +
                           " FROM MRPZL3_JY_B a WHERE " + SuggestionReserves() +
                           " UNION ALL SELECT 占料单号, '占料单', 物料编号, 品名规格, 单位, 占料数量 FROM "
                           "CKZLB_SOURCE_VIEW WHERE 占料数量>0"
                           " UNION ALL SELECT h.占料单号, '占料单', l.物料编号, l.品名规格, l.单位, l.数量" +
                           LinesWithHead("CKZLB") + " WHERE ISNULL(h.来源单号,'')='' AND l.数量>0 AND " +
                           SlipIsInForce("h")};
}

}  // namespace

QString IsOpenDocument(const QString& head) {
  return QString(
             "(ISNULL(%1.状态,'') NOT LIKE '%结案%' AND ISNULL(%1.状态,'') NOT LIKE '%封存%' AND "
             "ISNULL(%1.结案,'')='')")
      .arg(head);
}

void LayMissingViews(Connection& database) {
  std::vector<View> balances = Stock(database.GetEngine());
  balances.insert(balances.end(), {MaterialsByPartner(),
                                   {"WLYXKC_VIEW", "SELECT * FROM WLKC_VIEW"},
                                   SupplyInTransit(),
                                   {"CKZLB_SOURCE_VIEW", HeldBySlips()},
                                   Reservations()});
  // In this order a view comes after those it reads.
  for (const auto& views : {DocumentViews(), SalesViews(), balances}) {
    for (const auto& [name, query] : views) {
      if (!database.HasTable(name)) database.Execute(Sql("CREATE VIEW " + name + " AS " + query));
    }
  }
}

}  // namespace pelmora
