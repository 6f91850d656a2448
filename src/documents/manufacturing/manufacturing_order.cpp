/*
 * Runs the manufacturing order from its source to its material lines. Choosing a product proposes
 * a quantity and a BOM, and leaving a changed quantity field fills the lines, from an analysis if
 * there is one and otherwise from the BOM. Two fields carry the state between these events:
 * whether the quantity was changed since the last fill, and which quantity was proposed last.
 * Saving can make a requisition as well.
 */
#include "documents/manufacturing/manufacturing_order.h"

#include "documents/bom/bom_cells.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdZZD) {
  DEFINITION("manufacturing_order");
  HANDLER(cbxLYLXSetNewText);
  HANDLER(edtSLExit);
  HANDLER(tblPageChange);
}

void TfdZZD::Construct() {
  Inherited::Construct();
  if (IsRefused()) return;
  cbxLYLX->SetNewText("订单");
  // The preset source type is no change by the user.
  ClearModified();
}

void TfdZZD::InitNewBill() {
  Inherited::InitNewBill();
  quantity_changed_ = false;
  proposed_quantity_.clear();
}

void TfdZZD::AfterLoadBill(const QString& number) {
  Inherited::AfterLoadBill(number);
  // Reset after the inherited loading, so that nothing left from the bill before counts for this
  // one.
  quantity_changed_ = false;
  proposed_quantity_.clear();
  cbxLYLXSetNewText();
}

// Another source type leaves the list of numbers as it was.
void TfdZZD::cbxLYLXSetNewText() {
  if (cbxLYLX->Text() == "订单") {
    cbxLYD->SetInitScript("SELECT 订单号 FROM XSDDZZ_VIEW WHERE 未制造数>0 GROUP BY 订单号");
  } else if (cbxLYLX->Text() == "制令单") {
    cbxLYD->SetInitScript("SELECT 制令单号 FROM SCKDB GROUP BY 制令单号");
  }
}

// Typing a code passes through other products, whose quantities must not stay behind.
void TfdZZD::StartProduct(const QString& product) {
  // If 50 was proposed for one product and the field still shows 50, the next product's quantity
  // replaces it; a typed 60 stays.
  if (edtSL->Text().isEmpty() || edtSL->Text() == proposed_quantity_) {
    proposed_quantity_ = OpenQuantityOf(product);
    edtSL->SetText(proposed_quantity_);
  }
  ChooseDefaultBom(product);
}

// The analysis goes first: a suggested 100 with 30 already ordered gives 70. Without a value
// there, the order's unmade quantity is taken.
QString TfdZZD::OpenQuantityOf(const QString& product) const {
  const SqlValues keys = {cbxLYD->Text(), product};
  const QString suggested =
      GetSQLValue({"SELECT 建议量-ISNULL(已下单量,0) FROM MRP_JY_B WHERE 订单号=? AND 物料编号=? ORDER BY ID", keys});
  return !suggested.isEmpty() ? suggested
                              : GetSQLValue({"SELECT 未制造数 FROM XSDDZZ_VIEW WHERE 订单号=? AND 产品编号=?", keys});
}

void TfdZZD::edtSLChange() {
  // Changes made while the form itself is at work do not count as typing.
  if (!IsIdle()) return;
  quantity_changed_ = true;
  Inherited::edtSLChange();
}

void TfdZZD::edtSLExit() {
  if (quantity_changed_ && !cbxBom->Text().isEmpty()) FillMaterialLines();
}

void TfdZZD::FillMaterialLines() {
  // The picker of a phantom part takes the focus from the quantity, which must not fill once more.
  quantity_changed_ = false;
  // No value means that no analysis covers this order and product, and the chosen BOM is exploded
  // instead.
  const std::optional<MaterialNeeds> analysed =
      NeedsByAnalysis(*HostDB, cbxLYD->Text(), cbxProductName->Text(), Depth());
  ShowNeeds(analysed ? *analysed : ExplodeChosenBom(), [&](int row, const MaterialNeed& need) {
    // The explosion only knows in which BOM it found a material; the material's own one goes before that.
    if (analysed || !HasBomCell(*Grid1, row)) Grid1->SetValueCells(kBomHeader, row, need.bom);
  });
}

void TfdZZD::tblPageChange() {
  Grid1->SetVisible(tblPage->TabIndex() <= 0);
  Grid2->SetVisible(tblPage->TabIndex() > 0);
}

SaveResult TfdZZD::CheckBillData() {
  // Whole days are compared, so both dates may be the same day, and a blank one passes.
  const bool ends_first = !Date1->IsBlank() && !Date2->IsBlank() && DateOf(Date2->Date()) < DateOf(Date1->Date());
  return ends_first ? Refuse("数据冲突,生产时间大于完工时间!") : SaveResult::kDone;
}

// The requisition comes after a successful save because it looks up the order's stored number. If
// it fails, so does this step.
bool TfdZZD::AfterSaveBill() { return Inherited::AfterSaveBill() && (!chkgrlLLD->Checked() || MakeRequisition()); }

}  // namespace pelmora
