#include "planning/reports/shortage_report.h"

#include <QSet>
#include <algorithm>
#include <iterator>

#include "documents/manufacturing/order_needs.h"
#include "documents/warehouse/warehouse_lists.h"
#include "frame/binding/search_conditions.h"
#include "frame/host_objects.h"
#include "frame/windows/openers.h"
#include "planning/tree_outline.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// The orders of which a row that is issued is neither taken from stock nor delivered in full. Rows below a
/// sub-assembly that is issued whole are not wanted for the order, nor is a sub-assembly that is issued by its parts.
SqlValues ShortOrders() {
  QSet<int> issued;
  for (const IssuedTree& tree : EveryIssuedTree(*HostDB)) {
    for (const IssuedTreeRow& row : tree) issued.insert(row.id);
  }
  // Rounded, so that 0.1 and 0.7 cover 0.8.
  const PooledQuery row = HostDB->OpenSQL(
      "SELECT 订单号,ID FROM MRP_SGLBOM_B WHERE 层级>0 AND 订单号 IS NOT NULL"
      " AND ROUND(ISNULL(本次占用量,0)+ISNULL(已交数量,0)-用量,8)<0 ORDER BY 订单号");
  SqlValues orders;
  QString listed;
  for (; !row->Eof(); row->Next()) {
    const QString order = row[0].AsString();
    if (!issued.contains(row[1].AsInteger()) || (!orders.isEmpty() && order == listed)) continue;
    orders << Variant(order);
    listed = order;
  }
  return orders;
}

// Selected to find each row in its stored tree, and not shown.
const QString kRowId = QStringLiteral("ID");

/// The parent of each row of stored trees, from their rows in ID order: the nearest row before it in its order's tree
/// at a shallower level. A product has none.
class StoredTreeWalk {
 public:
  explicit StoredTreeWalk(qsizetype rows = 0) { parents_.reserve(rows); }

  /// The ID of the row of the same order added before, 0 for its first.
  int Add(int id, const QString& order, int level) {
    // Orders compare as the database compares them. The rows of an order mostly follow one another, and are then
    // found without a search.
    if (!path_ || order != order_) {
      order_ = order;
      path_ = &paths_[UpperCase(order)];
    }
    std::vector<std::pair<int, int>>& path = *path_;
    const int before = path.empty() ? 0 : path.back().second;
    while (!path.empty() && path.back().first >= level) path.pop_back();
    if (!path.empty()) parents_.insert(id, path.back().second);
    path.emplace_back(level, id);
    return before;
  }
  QHash<int, int> TakeParents() { return std::move(parents_); }

 private:
  QHash<int, int> parents_;
  /// For each order, the level and ID of each row that its next row may hang under; the last is its row added last.
  QHash<QString, std::vector<std::pair<int, int>>> paths_;
  /// The order of the row added last, as it came, and its path; a search for another order may move the paths.
  QString order_;
  std::vector<std::pair<int, int>>* path_ = nullptr;
};

/// Of the stored trees of the orders that `condition` lists rows of.
QHash<int, int> StoredParents(const Sql& condition) {
  const PooledQuery row = HostDB->OpenSQL(
      "SELECT ID,订单号,层级 FROM MRP_SGLBOM_B WHERE 订单号 IN (SELECT A.订单号 FROM MRP_SGLBOM_B A WHERE " +
      condition + ") ORDER BY ID");
  StoredTreeWalk walk;
  for (; !row->Eof(); row->Next()) walk.Add(row[0].AsInteger(), row[1].AsString(), row[2].AsInteger());
  return walk.TakeParents();
}

/// Stands for the kind of document where a product is issued to the customer.
constexpr char kShipment[] = "销售送货单";

constexpr struct {
  const char *header, *kind, *report, *order_field, *material_field;
} kDrillDowns[] = {{"已领数量", kShipment, "TfbXSHB", "订单号", "产品编号"},
                   {"已领数量", "外发订单", "TfbWWLLBiao", "销售订单", "物料编号"},
                   {"已领数量", "制令单", "TfbLLB", "订单号", "物料编号"},
                   {"已下单量", "制令单", "TfbSCB", "来源单号", "产品编号"},
                   {"已下单量", "采购订单", "TfbCDDB", "销售订单", "物料编号"},
                   {"已下单量", "外发订单", "TfbWWDDBiao", "销售订单", "物料编号"},
                   {"已交数量", "制令单", "TfbJCB", "订单号", "产品编号"},
                   {"已交数量", "采购订单", "TfbCSHB", "销售订单", "物料编号"},
                   {"已交数量", "外发订单", "TfbWWRKBiao", "销售订单", "物料编号"}};

}  // namespace

PELMORA_PUBLISH(TfbDDQLBiao) { DEFINITION("shortage_report"); }

void TfbDDQLBiao::Construct() {
  Inherited::Construct();
  InitCalendarMonthRange(*For1, *To1);
}

Sql TfbDDQLBiao::GetExtraFilter(TControl& control, const QString&) {
  if (&control == To1.get() && To1->Hint() == u"<=" && !To1->IsBlank()) {
    return {"交货时间<?", {DateToStr(To1->GetDateTime() + 1)}};
  }
  if (&control != cbxQL.get()) return {};
  const bool complete = cbxQL->Text() == u"已齐料";
  if (!complete && cbxQL->Text() != u"未齐料") return " ";
  const SqlValues short_orders = ShortOrders();
  if (short_orders.isEmpty()) return complete ? " " : " 1=0";
  const QString listed = "(" + QStringList(short_orders.size(), "?").join(u',') + u')';
  return Sql(QString(complete ? " 订单号 NOT IN " : " 订单号 IN ") + listed, short_orders);
}

void TfbDDQLBiao::RefreshData() {
  if (!MayQuery() || AsksForCondition(UserCondition())) return;
  row_ids_.clear();
  own_parents_.clear();
  const bool loaded = LoadTree(
      "SELECT 订单号,层级,物料编号,品名规格,单位,用量,需求量,本次占用量,已下单量,已交数量,已领数量,"
      "需求量-ISNULL(已领数量,0) AS 未领数量,单据类型,A.ID FROM MRP_SGLBOM_B A WHERE " +
          UserCondition() +
          " AND 订单号 IN (SELECT 订单号 FROM XSDDB WHERE ISNULL(状态,'') NOT LIKE '%结案%') ORDER BY A.ID",
      {.hide_list = kRowId});
  if (!loaded) return;
  const std::optional<QHash<int, int>> parents = ParentsAmongListed();
  HangRowsUnderTheirOwn(parents ? *parents : StoredParents(UserCondition()));
}

// A row's ancestors come before it in its tree. Where no row of the tree is left out between the first row listed of
// an order and the last, every ancestor after the first is listed, and one before it has no ancestor listed either.
// Empty where the IDs of an order's rows leave a gap.
std::optional<QHash<int, int>> TfbDDQLBiao::ParentsAmongListed() const {
  const int order_col = Grid1->FindColumn("订单号");
  if (order_col < 0) return std::nullopt;
  StoredTreeWalk walk(std::ssize(row_ids_));
  for (int row = 1; row < std::ssize(row_ids_); ++row) {
    const int id = row_ids_[row];
    if (id <= 0) continue;  // a total
    const int before = walk.Add(id, Grid1->GetCells(order_col, row), Grid1->RowLevels(row));
    if (before > 0 && before + 1 != id) return std::nullopt;
  }
  return walk.TakeParents();
}

void TfbDDQLBiao::Grid1DataGet(TObject* sender, DataSet& record, int row) {
  Inherited::Grid1DataGet(sender, record, row);
  if (row >= std::ssize(row_ids_)) row_ids_.resize(row + 1);
  row_ids_[row] = record[kRowId].AsInteger();
}

// The dates may leave out a row's parent, due later. By the levels alone the row would then hang under the one above
// it at the parent's level, another branch's or another order's: folding that one would hide it, and its issues would
// seem to go to that one's documents. It hangs under the nearest of its ancestors that is listed instead, and without
// one it begins a tree, as a part of its order's product. So it does where that ancestor's branch was broken off by
// rows of another tree, which two desks that saved at once can leave between a row and its parent.
void TfbDDQLBiao::HangRowsUnderTheirOwn(const QHash<int, int>& stored_parents) {
  QHash<int, int> listed;  // the row of each ID
  listed.reserve(std::ssize(row_ids_));
  own_parents_.assign(row_ids_.size(), 0);
  // The parent that the grid finds for each row, walking up from the row above as it does.
  std::vector<int> drawn_parents(row_ids_.size(), 0);
  const auto drawn_parent = [&](int row, int level) {
    int parent = row - 1;
    while (parent > 0 && Grid1->RowLevels(parent) >= level) parent = drawn_parents[parent];
    return parent;
  };
  for (int row = 1; row < std::ssize(row_ids_); ++row) {
    const int id = row_ids_[row];
    if (id <= 0) {  // a total
      drawn_parents[row] = drawn_parent(row, Grid1->RowLevels(row));
      continue;
    }
    listed.insert(id, row);
    const int own_parent = stored_parents.value(id);
    int ancestor = own_parent;
    auto found = listed.constFind(ancestor);
    while (ancestor > 0 && found == listed.cend()) found = listed.constFind(ancestor = stored_parents.value(ancestor));
    int parent = found == listed.cend() ? 0 : *found;
    own_parents_[row] = ancestor == own_parent ? parent : 0;
    if (parent > 0 && drawn_parent(row, Grid1->RowLevels(parent) + 1) != parent) parent = 0;
    Grid1->SetRowLevels(row, parent > 0 ? Grid1->RowLevels(parent) + 1 : std::min(Grid1->RowLevels(row), 1));
    Grid1->SetRowBeginsTree(row, parent == 0);
    drawn_parents[row] = parent;
  }
  ShowBranches(*Grid1);
}

/// A component is issued to the document that makes its parent. Empty when the search left the parent out. A row
/// without a level is no product: the database counts what is issued to it, not what is shipped.
QString TfbDDQLBiao::IssuingKind(int row) const {
  if (Grid1->GetValueCells("层级", row) == u"0") return kShipment;
  const int parent = row < std::ssize(own_parents_) ? own_parents_[row] : 0;
  return parent > 0 ? Grid1->GetValueCells("单据类型", parent) : QString();
}

void TfbDDQLBiao::OpenDocumentsBehind(const QString& header, int row) {
  const QString kind = header == u"已领数量" ? IssuingKind(row) : Grid1->GetValueCells("单据类型", row);
  for (const auto& way : kDrillDowns) {
    if (header != way.header || kind != way.kind) continue;
    const Sql condition = RowCondition(row, way.order_field, way.material_field);
    // Another module may have put its own requisition list into the host's.
    TfbLLB::Class().Name() == way.report ? OpenReportForm(TfbLLB::Class(), condition)
                                         : OpenReportFormByName(way.report, condition);
    return;
  }
}

}  // namespace pelmora
