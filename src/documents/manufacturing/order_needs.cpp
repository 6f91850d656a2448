#include "documents/manufacturing/order_needs.h"

#include "hostapi/db_pool.h"
#include "platform/core/number_text.h"

namespace pelmora {

MaterialNeeds NeedsByBom(BomRow product, int depth, BomSource& source) {
  // An explosion keeps eight decimals, too few for a third. Those of a large batch are enough.
  constexpr int kBatch = 1'000'000;
  product.Quantity = IntToStr(kBatch);
  BomExplodeLists rows = {product};
  ExplodeBomForOrder(rows, depth, source);

  MaterialNeeds needs;
  QString bom = product.BomNo;
  for (const BomRow& row : rows) {
    if (!row.BomNo.isEmpty()) bom = row.BomNo;
    const long double quantity = ParseFraction(row.Quantity).Value();
    const long double loss_rate =
        quantity == 0 ? ParseFraction(row.UnitLoss).Value() : ParseFraction(row.LossQty).Value() / quantity;
    needs.push_back({row.Material, quantity / kBatch, loss_rate, bom});
  }
  return needs;
}

std::optional<MaterialNeeds> NeedsByAnalysis(tdDBPool& database, const QString& order, const QString& product,
                                             int depth) {
  if (order.isEmpty()) return std::nullopt;
  const PooledQuery row = database.OpenSQL(
      "SELECT 层级,物料编号,单位用量,单位损耗量,BOM FROM MRP_SGLBOM_B WHERE 订单号=? AND 成品编号=? ORDER BY ID",
      {order, product});
  if (row->IsEmpty()) return std::nullopt;

  MaterialNeeds needs;
  std::vector<long double> usage_on_path = {1};
  if (row["层级"].AsInteger() <= 0) row->Next();
  for (; !row->Eof() && row["层级"].AsInteger() > 0; row->Next()) {
    const int level = row["层级"].AsInteger();
    if (level > depth) continue;
    usage_on_path.resize(level, 1);
    usage_on_path.push_back(usage_on_path.back() * row["单位用量"].AsFloat());
    needs.push_back(
        {row["物料编号"].AsString(), usage_on_path.back(), row["单位损耗量"].AsFloat(), row["BOM"].AsString()});
  }
  return needs;
}

}  // namespace pelmora
