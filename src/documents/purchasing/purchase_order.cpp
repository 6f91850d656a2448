/*
 * Fills an order from an inquiry or a purchase request, and keeps it from falling below what has
 * already been delivered. Choosing a kind of source lists its recent numbers, and choosing a
 * number loads its head values and lines. Saving compares the stored lines with the grid, since
 * deliveries are recorded against the stored ones; deleting asks the database. The totals in the
 * head are taken from the grid's total row when the record is saved.
 */
#include "documents/purchasing/purchase_order.h"

#include "frame/binding/item_lists.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "platform/core/text.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr char kMaterial[] = "物料编号";
constexpr int kDaysOfSources = 100;

constexpr struct {
  const char *kind, *table, *number, *date;
} kListedSources[] = {{"销售订单", "XSDDB", "订单号", "下单时间"},
                      {"询价单", "CGXJB", "询价单号", "询价时间"},
                      {"申购单", "CGSGB", "申购单号", "申购时间"},
                      {"生产计划", "SCJFB", "计划单号", "计划时间"}};

constexpr struct {
  const char *kind, *form_class;
} kSourceForms[] = {
    {"制令单", "TfdZZD"}, {"销售订单", "TfdXDD"}, {"物料需求分析单", "TfdMRPDan"}, {"生产计划", "TfdMPSDan3"}};

}  // namespace

PELMORA_PUBLISH(TfdCDD) {
  DEFINITION("purchase_order");
  HANDLER(cbxLYLXSetNewText);
  HANDLER(cbxLYDSetNewText);
  HANDLER(cbxLYDDblClick);
  HANDLER(CDBInplaceGridComboBox4DataSave);
  HANDLER(Grid1GetValue);
}

// For 销售订单 this lists each 订单号 of XSDDB whose 下单时间 lies within the last 100 days, highest number
// first. A kind that is not in the table leaves the list as it was.
void TfdCDD::cbxLYLXSetNewText(TObject*, const QString& kind) {
  for (const auto& source : kListedSources) {
    if (kind != source.kind) continue;
    const QString query =
        QString("SELECT %1 FROM %2 WHERE %3>? ORDER BY %1 DESC").arg(source.number, source.table, source.date);
    LoadSQLToGridCombo({query, {Variant::FromDate(Now() - kDaysOfSources)}}, 1, *cbxLYD);
  }
}

void TfdCDD::cbxLYDSetNewText(TObject*, const QString& number) {
  const bool is_inquiry = cbxLYLX->Text() == "询价单";
  if (!IsIdle() || number.isEmpty() || !(is_inquiry || cbxLYLX->Text() == "申购单")) return;
  const PooledQuery lines = HostDB->OpenSQL(
      is_inquiry ? "SELECT * FROM CGXJB_VIEW WHERE 询价单号=?" : "SELECT * FROM CGSGB_VIEW WHERE 申购单号=?", {number});
  // A number without lines must not cost the user the lines already entered, so this test comes
  // before the reset.
  if (lines->IsEmpty()) return;
  Grid1->Reset2();
  is_inquiry ? TakeInquiry(lines) : TakeRequest(lines);
  Grid1->CalcTotal();
}

// The supplier goes in first, because setting it fills in its own details; the inquiry's currency
// and rate are then written over them. They are taken only if chkattrLYJG is ticked, while the
// lines are always copied.
void TfdCDD::TakeInquiry(DataSet& lines) {
  if (const QString supplier = lines["供应商"].AsString(); !supplier.isEmpty()) cGYS->SetNewText(supplier);
  if (chkattrLYJG->Checked()) {
    if (const QString currency = lines["币别"].AsString(); !currency.isEmpty()) cBB->SetText(currency);
    TakeRate(lines);
  }
  CopyRecordsToGridByName(lines, *Grid1);
}

// Here currency and rate depend on whether a supplier is named, and the tick decides about the
// lines instead.
void TfdCDD::TakeRequest(DataSet& lines) {
  if (const QString supplier = lines["供应商"].AsString(); !supplier.isEmpty()) {
    cGYS->SetNewText(supplier);
    cBB->SetText(lines["币别"].AsString());
    TakeRate(lines);
  }
  if (chkattrAutoGetLYD->Checked()) CopyRecordsToGridByName(lines, *Grid1);
}

void TfdCDD::TakeRate(DataSet& source) {
  // A source without a rate leaves the present one in place.
  if (!source["汇率"].IsNull()) eHL->SetText(source["汇率"].AsString());
}

void TfdCDD::cbxLYDDblClick() {
  for (const auto& [kind, form_class] : kSourceForms) {
    if (cbxLYLX->Text() == kind) OpenBillFormByName(form_class, cbxLYD->Text());
  }
}

void TfdCDD::CellTextChanged(TkvGrid& grid, int col, int row, const QString&) {
  // A date that the line already has is kept when its material changes.
  if (IsIdle() && grid.IsKeyCol(col) && grid.GetValueCells("交货时间", row).isEmpty()) FillDeliveryDate(row);
}

void TfdCDD::Grid1GetValue(TObject*, const QString& name, Variant& value) {
  if (name != "以重计价") return;
  // The row being calculated can differ from the one the cursor is on.
  const QString material = Grid1->GetValueCells(kMaterial, Grid1->CalculatedRow());
  value = GetSQLValue({"SELECT 以重计价 FROM SPMCB WHERE 物料编号=?", {material}});
}

void TfdCDD::CDBInplaceGridComboBox4DataSave(TObject*, DataSet* head) {
  // A total of 1000 at a rate of 7 is stored as 1000 and 7000. With no rate entered, both amounts
  // are equal.
  const long double total = TextToFloatDef(Grid1->GetBCell("金额"));
  (*head)["原币金额"].SetValue(total);
  (*head)["本位币金额"].SetValue(total * Rate());
}

SaveResult TfdCDD::CheckBillData() {
  // Deliveries are checked only once the base has accepted the document. Any other result of the
  // base ends as a refusal.
  const bool accepted = Inherited::CheckBillData() == SaveResult::kDone && CheckDeliveredQuantities();
  return accepted ? SaveResult::kDone : SaveResult::kRefused;
}

// Sums per material, not per line: with 30 and 20 delivered on two stored lines, a grid total of
// 40 is refused, while 25 and 25 pass. The loop goes on after a failure, so the user hears of each
// material concerned.
bool TfdCDD::CheckDeliveredQuantities() const {
  constexpr long double kNoDelivery = 0.00001L;
  bool accepted = true;
  QSet<QString> checked;
  for (int row = 1; row < StoredLines().GetRowCount(); ++row) {
    const QString material = StoredLines().GetValue(kMaterial, row);
    // A line without deliveries is skipped but not marked as checked, so a later line of the same
    // material still counts. Capitals are used because the sums ignore case too.
    if (TextToFloatDef(StoredLines().GetValue("已交数", row)) <= kNoDelivery || checked.contains(UpperCase(material)))
      continue;
    checked.insert(UpperCase(material));
    const long double delivered = StoredQuantity({{kMaterial, material}}, "已交数");
    if (!Exceeds(delivered, QuantityInGrid({{kMaterial, material}}))) continue;
    accepted = false;
    // Tells a material that was removed from the order from one whose quantity was merely lowered.
    if (Grid1->GetCols(Grid1->FindColumn(kMaterial)).IndexOf(material) < 0) {
      ShowMessage(material + " 已经有交货记录,不能将其从订单中清除");
    } else {
      ShowMessage(material + " 的已交货数量" + FormatNumber(4, false, true, delivered, false) +
                  ",大於修改後的订购数量!.");
    }
  }
  return accepted;
}

bool TfdCDD::CanDeleteBill() {
  // A failure raises: it must not pass for "nothing delivered".
  const DataSet delivered(*HostDB, {"SELECT 订单号 FROM CGDDB_VIEW WHERE 订单号=? AND 已交数>0", {StoredNumber()}});
  if (!delivered.IsEmpty()) ShowInfoMessage("此订单已有交货记录,不允许删除");
  return delivered.IsEmpty();
}

}  // namespace pelmora
