#include "planning/analysis/production_plan.h"

#include "frame/data/sql_filters.h"
#include "frame/grids/number_display.h"
#include "frame/host_objects.h"
#include "frame/windows/panel_popup.h"
#include "planning/analysis/grid_sheet.h"
#include "platform/core/text.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kPickerDaysBack = 8;

}  // namespace

PELMORA_PUBLISH(TfdMPSDan3) {
  DEFINITION("production_plan");
  HANDLER(Grid1DataSave);
  HANDLER(SpeedButton1Click);
  HANDLER(btnGetSelectClick);
  HANDLER(btnOkClick);
}

void TfdMPSDan3::Construct() {
  // The head belongs to the first page here, which leaves the tree the whole window.
  PageControl1->SetName("pgeMain");
  PageControl1->SetParent(this);
  bottomPanel->SetParent(this);
  panelMain900->SetParent(TabSheet5);
  Inherited::Construct();
  if (IsRefused()) return;
  Label13->SetCaption("生产计划与物料需求分析");  // the kind has taken its shorter name from it by now
  For1->SetDateTime(Today() - kPickerDaysBack);
  To1->SetDateTime(Today() + 1);
  ApplyNumberDisplaySettings(*selectGrid);
  LockColumns(*grdSCJY, true);
  LockColumns(*grdJY, true);
  if (TCDColumn* pack = grdJY->ColumnByHeader("最小包装")) pack->SetTmpRdOnly(false);
}

AnalysisOptions TfdMPSDan3::ReadOptions() const {
  AnalysisOptions options = Inherited::ReadOptions();
  options.prices_production = true;
  return options;
}

StoredRows TfdMPSDan3::RowsIn(const QString& table, const QString& number) const {
  return {table, {"分析单号=?", {number}}, {{"分析单号", number}}};
}

// The analysis of one of its orders writes that order's branch anew, whose records then follow the others: the
// records of an order go where its first line is among the plan's lines, those of an order without lines first.
TfdMPSDan3::TreeRecords TfdMPSDan3::TreeQuery(const QString& number) const {
  // The lines are few and the records many: a join or a sort of whole rows in the engine cost more than putting
  // the read records in order.
  QHash<QString, int> first_lines;  // by the upper-cased order number
  for (DataSet line(*HostDB, {"SELECT 订单号, MIN(ID) FROM SCJFB_ITEM WHERE 计划单号=? GROUP BY 订单号", {number}});
       !line.Eof(); line.Next()) {
    if (line[0].IsNull()) continue;
    // The engine groups the numbers in any case.
    const QString order = UpperCase(line[0].AsString());
    const int id = line[1].AsInteger();
    if (const auto found = first_lines.constFind(order); found == first_lines.cend() || id < *found)
      first_lines.insert(order, id);
  }
  constexpr int kWithoutLine = std::numeric_limits<int>::min();
  int field = -1;
  std::optional<std::string> order;  // the last one looked up, whose records come one after the other
  int place = kWithoutLine;
  return {RowsIn(kTreeTable, number),
          [=](const ReadRecord& record, const QStringList& fields) mutable {
            if (field < 0) field = FieldIndex(fields, "订单号");
            if (record.IsNull(field)) return RecordPlace{.rank = kWithoutLine};
            if (const std::string_view each = record.Utf8(field); each != order) {
              place = first_lines.value(UpperCase(record.Text(field)), kWithoutLine);
              order = each;
            }
            return RecordPlace{.rank = place};
          },
          {"订单号"}};
}

PurchaseRules TfdMPSDan3::RulesForPurchasing() const {
  return {.number_stem = Inherited::RulesForPurchasing().number_stem, .missing_supplier_message = "物料没有指定厂商"};
}

// The orders do not name the plan. A number alone could have passed to another order since.
Sql TfdMPSDan3::MadeOrdersCondition() const {
  return {
      "订单号 IN (SELECT l.订单号 FROM MRP_JY_B s JOIN CGDDB_ITEM l ON l.订单号=s.单据号 AND l.物料编号=s.物料编号"
      " WHERE s.分析单号=? AND s.单据类型='采购订单' AND ISNULL(l.销售订单,'')=ISNULL(s.订单号,''))",
      {StoredNumber()}};
}

bool TfdMPSDan3::BeforeSaveBill() {
  const auto renumber = [this](const QString& table) {
    return HostDB->ExecSQL("UPDATE " + table + " SET 分析单号=? WHERE 分析单号=?", {Trim(Number()), StoredNumber()});
  };
  if (!AreLinesFree({Trim(Number()), StoredNumber()})) return false;
  return IsNewBill() || Number() == StoredNumber() || (renumber(kTreeTable) && renumber(kSuggestionTable));
}

void TfdMPSDan3::CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) {
  Inherited::CellTextChanged(grid, col, row, text);
  if (!IsIdle() || !grid.IsKeyCol(col)) return;
  PlanningData data(*HostDB, {});
  grid.SetValueCells("品名规格", row, data.Master(text).name);
  grid.SetValueCells("单位", row, data.Master(text).unit);
}

/// A line that is in any stored analysis is not offered again.
Sql TfdMPSDan3::OpenOrderLines() const {
  const auto day = [](TDateTime date) { return Variant::FromDate(DateOf(date)); };
  Sql query(
      "SELECT 客户,订单号,产品编号,品名规格,单位,数量,已交数,下单时间,交货时间,ID FROM XSDDB_FX_VIEW v"
      " WHERE 下单时间>=? AND 下单时间<? AND 数量>ISNULL(已交数,0)"
      " AND NOT EXISTS (SELECT 1 FROM SCJFB_ITEM p WHERE p.订单号=v.订单号 AND p.产品编号=v.产品编号)",
      {day(For1->GetDateTime()), day(To1->GetDateTime() + 1)});
  if (!cKH->Text().isEmpty()) query += Sql(" AND 客户=?", {cKH->Text()});
  return query + BuildBillStatusFilter(true, "AND") + " ORDER BY 订单号,ID";
}

void TfdMPSDan3::SpeedButton1Click() {
  btnGetSelectClick();
  ShowPanelInPopup(*panelDDSelect, this, "选取订单单据", selectGrid);
}

void TfdMPSDan3::btnOkClick() {
  using enum Col;
  const GridSheet offered(*selectGrid);
  std::vector<int> rows;
  QStringList ids;
  for (int row = 1; row < offered.End(); ++row) {
    if (!selectGrid->IsSelected(row)) continue;
    rows.push_back(row);
    ids += QString::number(selectGrid->GetIDs(0, row));
  }
  // Read from the lines themselves: a layout that the planner kept from before may lack a column, and the offered
  // quantities are shown as the display settings write them.
  QHash<int, std::pair<QString, QString>> quantities;  ///< 数量 and 已交数, by the line's ID
  if (!ids.isEmpty()) {
    DataSet line(*HostDB, "SELECT ID,数量,已交数 FROM XSDDB_ITEM WHERE ID IN (" + Sql::List(ids) + ")");
    for (; !line.Eof(); line.Next()) quantities.insert(line[0].AsInteger(), {line[1].AsString(), line[2].AsString()});
  }
  std::vector<OrderLine> chosen;
  for (const int row : rows) {
    const auto& [quantity, delivered] = quantities[selectGrid->GetIDs(0, row)];
    chosen.push_back({offered.Text(kOrder, row), offered.Text(kCustomer, row), offered.Text(kProduct, row),
                      offered.Text(kName, row), offered.Text(kUnit, row), quantity, offered.Text(kDueDate, row),
                      delivered});
  }
  TakeLines(chosen);
}

}  // namespace pelmora
