/*
 * Builds the SQL that tells which orders, products and materials stand at a given stage of issue,
 * and reads the totals of one material. RowsOf picks the table and the quantity column for a
 * source, and IsAt turns a stage into a condition on them. The material list and the check of a
 * single material both go through RowsOf, so they count the same rows. For a sales order, building
 * the query already reads its product trees from the database.
 */
#include "documents/warehouse/issue_sources.h"

#include "documents/manufacturing/order_needs.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"

namespace pelmora {
namespace {

constexpr char kIssued[] = "ISNULL(已领数量,0)";

/// Such orders keep their requirements in their analysis.
bool OrdersHaveSeveralProducts() { return HostSettings->IsOn("ZLMULSP"); }

// With 10 needed and 4 issued, a requirement is both open and begun; with 10 issued it is begun
// and complete. The callers pass either plain columns or sums, so the same test serves WHERE and
// HAVING.
Sql IsAt(IssueStage stage, const QString& needed, const QString& issued = kIssued) {
  switch (stage) {
    case IssueStage::kOpen: return Sql(issued + u'<' + needed);
    case IssueStage::kBegun: return Sql(issued + ">0");
    case IssueStage::kComplete: return Sql(issued + ">=" + needed);
  }
  return {};
}

struct RequirementRows {
  /// The column of the quantity.
  QString needed;
  /// FROM and WHERE.
  Sql rows;
};

/// The rows below the products of the order's trees. Those that are not issued need nothing; the issued quantity of
/// a material counts on each row of it, since the database spreads it over them all.
Sql TreeRowsOf(const IssueSource& source) {
  QStringList issued;
  for (const IssuedTree& tree : IssuedTrees(*HostDB, source.sales_order, source.product, kEveryLevel)) {
    for (const IssuedTreeRow& row : tree) issued << QString::number(row.id);
  }
  // SQL does not accept an empty IN list, so an order without issued rows gets a condition that is
  // false.
  const QString is_issued = issued.isEmpty() ? "1=0" : "ID IN (" + issued.join(u',') + u')';
  const Sql of_product = source.product.isEmpty() ? Sql() : Sql(" AND 成品编号=?", {source.product});
  // Rows that are not issued stay in the result with a need of 0, so that their share of the
  // issued quantity still counts. Their ID becomes NULL, which MIN(ID) skips when a caller sorts
  // by it. The closing WHERE 1=1 lets callers append conditions that begin with AND.
  return Sql(QString(" FROM (SELECT 物料编号,品名规格,单位,成品编号,成品名称,已领数量,CASE WHEN %1 THEN ID END AS ID,"
                     "CASE WHEN %1 THEN 需求量 ELSE 0 END AS 需求量 FROM MRP_SGLBOM_B WHERE 订单号=? AND 层级>0")
                 .arg(is_issued),
             {source.sales_order}) +
         of_product + ") A WHERE 1=1";
}

// A manufacturing order takes precedence over a sales order. Each result already contains a WHERE,
// which the callers rely on when they append AND.
RequirementRows RowsOf(const IssueSource& source) {
  if (source.manufacturing_order.isEmpty()) return {"需求量", TreeRowsOf(source)};
  const Sql of_order(" WHERE 制令单号=?", {source.manufacturing_order});
  if (OrdersHaveSeveralProducts()) return {"需求量", " FROM MRPZL3_JY_B" + of_order};
  return {"总用量", " FROM SCKDB_ITEM" + of_order};
}

// `rows` must already hold a WHERE, because the status filter is joined with AND. Grouping gives
// an order with several matching lines a single row.
Sql OpenOrders(const QString& number, const Sql& rows) {
  return Sql("SELECT A." + number) + rows + BuildBillStatusFilter(true, "AND") +
         Sql(QString(" GROUP BY A.%1 ORDER BY A.%1 DESC").arg(number));
}

}  // namespace

Sql ManufacturingOrdersAt(IssueStage stage) {
  if (!OrdersHaveSeveralProducts()) return OpenOrders("制令单号", " FROM SCKDB_VIEW A WHERE " + IsAt(stage, "总用量"));
  return OpenOrders("制令单号",
                    " FROM MRPZL3_JY_B A, SCKD3B B WHERE A.制令单号=B.制令单号 AND " + IsAt(stage, "需求量"));
}

Sql SalesOrdersAt(IssueStage stage) {
  return OpenOrders("订单号", " FROM MRP_JY_B A, XSDDB B WHERE A.订单号=B.订单号 AND " + IsAt(stage, "需求量"));
}

// The stage is tested on each row before grouping, so one matching row is enough to list the
// product.
Sql ProductsAt(IssueStage stage, const QString& sales_order) {
  return "SELECT 成品编号, 成品名称" + RowsOf({{}, sales_order}).rows + " AND " + IsAt(stage, "需求量") +
         " GROUP BY 成品编号, 成品名称 ORDER BY 成品编号";
}

// The stage is tested on sums. Two lines that need 5 each, with 5 and 2 issued, make one open
// material with 3 remaining.
Sql MaterialsAt(IssueStage stage, const IssueSource& source) {
  const auto [needed_column, rows] = RowsOf(source);
  const QString needed = "SUM(" + needed_column + ")";
  const QString issued = QString("SUM(%1)").arg(kIssued);
  const QString rest = needed + u'-' + issued;
  QString columns = "SELECT 物料编号, MAX(品名规格) AS 品名规格, MAX(单位) AS 单位, ";
  // The remainder has a different name for each kind of source, so the requisition reads it by
  // position. It must stay the last column at kOpen.
  if (source.manufacturing_order.isEmpty()) {
    columns += stage == IssueStage::kOpen ? rest + " AS 未领量" : issued + " AS 已领数量";
  } else {
    columns += needed + " AS " + needed_column + ", " + issued + " AS 已领数量";
    if (stage == IssueStage::kOpen) columns += ", " + rest + " AS 余数";
  }
  return Sql(columns) + rows + " GROUP BY 物料编号 HAVING " + IsAt(stage, needed, issued);
}

Requirement RequirementOf(const QString& material, const IssueSource& source) {
  const auto [needed, rows] = RowsOf(source);
  const PooledQuery sums =
      HostDB->OpenSQL(Sql("SELECT SUM(" + needed + "), SUM(已领数量)") + rows + Sql(" AND 物料编号=?", {material}));
  return sums->Active() ? Requirement{sums[0].AsFloat(), sums[1].AsFloat()} : Requirement{};
}

}  // namespace pelmora
