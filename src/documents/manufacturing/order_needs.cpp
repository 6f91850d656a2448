#include "documents/manufacturing/order_needs.h"

#include <QSet>

#include "hostapi/db_pool.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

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
      "SELECT 层级,物料编号,单位用量,单位损耗量,BOM,本次占用量,分析单号 FROM MRP_SGLBOM_B WHERE 订单号=? AND 成品编号=?"
      " ORDER BY ID",
      {order, product});
  if (row->IsEmpty()) return std::nullopt;

  // Parts that the analysis suggests to make, or has made, on their own.
  QSet<QString> made_apart;
  const PooledQuery suggestion = database.OpenSQL(
      "SELECT 物料编号 FROM MRP_JY_B WHERE 订单号=? AND ISNULL(分析单号,'')=? AND (建议量>0 OR ISNULL(单据号,'')<>'')",
      {order, row["分析单号"].AsString()});
  for (; !suggestion->Eof(); suggestion->Next()) made_apart.insert(UpperCase(suggestion[0].AsString()));

  struct TreeRow {
    int level;
    MaterialNeed need;
    bool is_whole;
  };
  std::vector<TreeRow> tree;
  if (row["层级"].AsInteger() <= 0) row->Next();
  for (; !row->Eof() && row["层级"].AsInteger() > 0; row->Next()) {
    const QString material = row["物料编号"].AsString();
    const bool is_whole = row["本次占用量"].AsFloat() > 0 || made_apart.contains(UpperCase(material));
    tree.push_back({row["层级"].AsInteger(),
                    {material, row["单位用量"].AsFloat(), row["单位损耗量"].AsFloat(), row["BOM"].AsString()},
                    is_whole});
  }

  MaterialNeeds needs;
  std::vector<long double> usage_on_path = {1};
  int whole_level = depth;  // the rows below it are issued with it
  for (size_t at = 0; at < tree.size(); ++at) {
    const auto& [level, need, is_whole] = tree[at];
    if (level > whole_level) continue;
    whole_level = depth;
    usage_on_path.resize(level, 1);
    usage_on_path.push_back(usage_on_path.back() * need.usage);
    const bool has_parts = level < depth && at + 1 < tree.size() && tree[at + 1].level > level;
    if (has_parts && !is_whole) continue;
    whole_level = level;
    needs.push_back({need.material, usage_on_path.back(), need.loss_rate, need.bom});
  }
  return needs;
}

}  // namespace pelmora
