/*
 * Prices materials from their receipts up to the end of a month, noting where each price came
 * from. CostComponents fills the list in CBBH_WAIT_B, and CostListedMaterials prices whatever that
 * list holds, replacing the previous result. The price rule supplies the SQL expression for a
 * subquery on each listed material.
 */
#include "host/database/material_costs.h"

#include "platform/core/date_time.h"
#include "platform/core/number_text.h"

namespace pelmora {
namespace {

struct RuleQuery {
  const char* name;
  /// Over the receipts, whose price is "%1".
  const char* selection;
  const char* ending = "";
};

RuleQuery QueryOf(PriceRule rule) {
  switch (rule) {
    case PriceRule::kLowest: return {"最低价格", "MIN(%1)"};
    case PriceRule::kHighest: return {"最高价格", "MAX(%1)"};
    case PriceRule::kWeightedAverage: return {"加权均价", "SUM(r.数量*%1)/SUM(r.数量)"};
    default: return {"最新价格", "TOP 1 %1", " ORDER BY r.时间 DESC, r.ID DESC"};
  }
}

/// Of the listed material `w`; NULL when it was never received.
Sql PricePaid(const RuleQuery& rule, TDateTime before) {
  // A receipt without an order, or whose order has a rate of 0 or none, counts at rate 1.
  // Requiring quantities above 0 also keeps the weighted average from dividing by 0: 10 at 2 and
  // 30 at 4 give 140/40 = 3.5.
  return Sql("(SELECT " + QString(rule.selection).arg("r.单价*ISNULL(NULLIF(o.汇率,0),1)") +
                 " FROM CGSHB r LEFT JOIN CGDDB o ON o.订单号=r.订单号"
                 " WHERE r.物料编号=w.子件编号 AND r.数量>0 AND r.单价>0 AND (r.时间 IS NULL OR r.时间<?)" +
                 rule.ending + ")",
             {Variant::FromDate(before)});
}

}  // namespace

PriceRule PriceRuleOf(const QString& number) {
  // Text that is no number reads as 0; a value outside the range becomes kLatest.
  const auto rule = PriceRule(StrToIntDef(number, 0));
  return rule >= PriceRule::kLatest && rule <= PriceRule::kWeightedAverage ? rule : PriceRule::kLatest;
}

void CostListedMaterials(Connection& database, int year, int month, PriceRule rule) {
  database.Execute("DELETE FROM CPCBTMPB");
  const RuleQuery query = QueryOf(rule);
  // The bound is exclusive, so the month's last day counts whole; month 12 ends at 1 January of
  // the next year.
  const TDateTime next_month = month == 12 ? EncodeDate(year + 1, 1, 1) : EncodeDate(year, month + 1, 1);
  database.Execute(
      Sql("INSERT INTO CPCBTMPB (子件编号, 单价, 价格来源) SELECT 子件编号, ROUND(ISNULL(paid, 参考进价), 8), "
          "CASE WHEN paid IS NOT NULL THEN ? WHEN 参考进价 IS NOT NULL THEN '参考进价' ELSE '无价格' END "
          "FROM (SELECT w.子件编号, m.参考进价, ",
          {query.name}) +
      PricePaid(query, next_month) +
      " AS paid FROM (SELECT DISTINCT 子件编号 FROM CBBH_WAIT_B WHERE 子件编号 IS NOT NULL) w "
      "LEFT JOIN SPMCB m ON m.物料编号=w.子件编号) p");
}

void CostComponents(Connection& database, const QString& product, int year, int month, PriceRule rule) {
  database.Execute("DELETE FROM CBBH_WAIT_B");
  // An empty product lists the components of all products.
  database.Execute("INSERT INTO CBBH_WAIT_B (子件编号) SELECT DISTINCT 子件编号 FROM BOMDB_VIEW" +
                   (product.isEmpty() ? Sql() : Sql(" WHERE 产品编号=?", {product})));
  CostListedMaterials(database, year, month, rule);
}

}  // namespace pelmora
