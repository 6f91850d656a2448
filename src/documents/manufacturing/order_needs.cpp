/*
 * Works out what one piece of a product takes, either by exploding its BOM or from the trees that
 * an analysis stored. Both ways end in MaterialNeeds, whose usage is for one product, so the
 * caller multiplies by the order's quantity. Stored trees are read in two steps: rows are first
 * grouped into trees, then each tree is walked to decide which rows are issued.
 */
#include "documents/manufacturing/order_needs.h"

#include <QSet>

#include "hostapi/db_pool.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {

MaterialNeeds NeedsByBom(BomRow product, int depth, BomSource& source) {
  // An explosion keeps eight decimals, too few for a third. Those of a large batch are enough.
  constexpr int kBatch = 1'000'000;
  // A part of which the product takes one third comes back as 333333.33333333; divided by the
  // batch, that leaves fourteen decimals instead of eight.
  product.Quantity = IntToStr(kBatch);
  BomExplodeLists rows = {product};
  ExplodeBomForOrder(rows, depth, source);

  MaterialNeeds needs;
  QString bom = product.BomNo;
  for (const BomRow& row : rows) {
    // A row without a BOM number takes the last one named before it, at first the product's own.
    if (!row.BomNo.isEmpty()) bom = row.BomNo;
    const long double quantity = ParseFraction(row.Quantity).Value();
    // The loss is stored for the whole quantity: 100000 lost on 2000000 gives a rate of 0.05. A
    // zero quantity cannot be divided by, so the row's unit loss serves instead.
    const long double loss_rate =
        quantity == 0 ? ParseFraction(row.UnitLoss).Value() : ParseFraction(row.LossQty).Value() / quantity;
    needs.push_back({row.Material, quantity / kBatch, loss_rate, bom});
  }
  return needs;
}

namespace {

/// Those of the stored trees that meet the condition, which begins with AND.
std::vector<IssuedTree> ReadIssuedTrees(tdDBPool& database, const Sql& of_order, const Sql& of_product, int depth) {
  const PooledQuery row = database.OpenSQL(
      "SELECT ID,订单号,层级,物料编号,单位用量,单位损耗量,BOM,本次占用量,分析单号 FROM MRP_SGLBOM_B WHERE 1=1" +
      of_order + of_product + " ORDER BY ID");

  // Parts that an analysis of an order suggests to make, or has made, on their own.
  QSet<QString> made_apart;
  // The separators keep neighbouring parts of the key from running together. Upper case lets the
  // material match whatever its case.
  const auto apart = [](const QString& order, const QString& analysis, const QString& material) {
    return order + u'\n' + analysis + u'\n' + UpperCase(material);
  };
  const PooledQuery suggestion = database.OpenSQL(
      "SELECT 订单号,ISNULL(分析单号,''),物料编号 FROM MRP_JY_B WHERE (建议量>0 OR ISNULL(单据号,'')<>'')" + of_order);
  for (; !suggestion->Eof(); suggestion->Next())
    made_apart.insert(apart(suggestion[0].AsString(), suggestion[1].AsString(), suggestion[2].AsString()));

  struct TreeRow {
    IssuedTreeRow row;
    int level;
    bool is_whole;
  };
  std::vector<std::vector<TreeRow>> stored;
  QString order_before;
  for (; !row->Eof(); row->Next()) {
    const int level = row["层级"].AsInteger();
    const QString order = row["订单号"].AsString();
    // Rows arrive by ID, and the walk below needs parents before their parts. A row of level 0
    // opens a tree without being kept in it; a change of order opens one even without such a row.
    if (level <= 0 || stored.empty() || order != order_before) stored.emplace_back();
    order_before = order;
    if (level <= 0) continue;
    const QString material = row["物料编号"].AsString();
    const bool is_whole =
        row["本次占用量"].AsFloat() > 0 || made_apart.contains(apart(order, row["分析单号"].AsString(), material));
    stored.back().push_back(
        {{row["ID"].AsInteger(),
          {material, row["单位用量"].AsFloat(), row["单位损耗量"].AsFloat(), row["BOM"].AsString()}},
         level,
         is_whole});
  }

  std::vector<IssuedTree> trees;
  for (const std::vector<TreeRow>& tree : stored) {
    IssuedTree& issued = trees.emplace_back();
    std::vector<long double> usage_on_path = {1};
    int whole_level = depth;  // the rows below it are issued with it
    for (size_t at = 0; at < tree.size(); ++at) {
      const auto& [tree_row, level, is_whole] = tree[at];
      if (level > whole_level) continue;
      whole_level = depth;
      // The path is cut back to the row's parent, with the product's 1 at index 0. Levels 1 and 2
      // with usages 2 and 3 give {1, 2, 6}; a following level 1 row with usage 4 gives {1, 4}.
      usage_on_path.resize(level, 1);
      usage_on_path.push_back(usage_on_path.back() * tree_row.need.usage);
      // At the depth limit a sub-assembly counts as having no parts, so it is issued itself.
      const bool has_parts = level < depth && at + 1 < tree.size() && tree[at + 1].level > level;
      if (has_parts && !is_whole) continue;
      whole_level = level;
      issued.push_back(tree_row);
      issued.back().need.usage = usage_on_path.back();
    }
  }
  return trees;
}

}  // namespace

std::vector<IssuedTree> IssuedTrees(tdDBPool& database, const QString& order, const QString& product, int depth) {
  if (order.isEmpty()) return {};
  return ReadIssuedTrees(database, Sql(" AND 订单号=?", {order}),
                         product.isEmpty() ? Sql() : Sql(" AND 成品编号=?", {product}), depth);
}

std::vector<IssuedTree> EveryIssuedTree(tdDBPool& database) { return ReadIssuedTrees(database, {}, {}, kEveryLevel); }

std::optional<MaterialNeeds> NeedsByAnalysis(tdDBPool& database, const QString& order, const QString& product,
                                             int depth) {
  const std::vector<IssuedTree> trees = IssuedTrees(database, order, product, depth);
  // Nothing means that no tree is stored. A tree without rows to issue gives an empty list
  // instead.
  if (trees.empty()) return std::nullopt;
  MaterialNeeds needs;
  for (const IssuedTreeRow& row : trees.front()) needs.push_back(row.need);
  return needs;
}

}  // namespace pelmora
