/*
 * Connects the warehouse lists with the forms that open their documents and loads the product box
 * they search by. Most of the lists name one fixed form class. The combined list shows slips of
 * different kinds, so it finds the class from the number when a slip is opened.
 */
#include "documents/warehouse/warehouse_lists.h"

#include "documents/warehouse/material_return.h"
#include "documents/warehouse/product_receipt.h"
#include "documents/warehouse/replenishment.h"
#include "documents/warehouse/requisition.h"
#include "documents/warehouse/reservation.h"
#include "frame/binding/item_lists.h"
#include "frame/binding/search_conditions.h"
#include "frame/data/queries.h"
#include "frame/windows/openers.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

// Tries the requisitions first, then the returns. A number found in neither table is taken to be a
// replenishment, without a query to confirm it, so a further kind of slip would need its own test
// before the last line.
const TClass& SlipClassOf(const QString& number) {
  if (SQLHasRecord({"SELECT 领料单号 FROM CKLLB WHERE 领料单号=?", {number}})) return TfdLLD::Class();
  if (SQLHasRecord({"SELECT 退料单号 FROM CKTLB WHERE 退料单号=?", {number}})) return TfdTLD::Class();
  return TfdBLD::Class();
}

}  // namespace

PELMORA_PUBLISH(TfbCKBaseClass) { DEFINITION("warehouse_list"); }
PELMORA_PUBLISH(TfbSlipBaseClass) { DEFINITION("slip_list"); }
PELMORA_PUBLISH(TfbLLB) { DEFINITION("requisition_list"); }
PELMORA_PUBLISH(TfbBLB) { DEFINITION("replenishment_list"); }
PELMORA_PUBLISH(TfbTLB) { DEFINITION("return_list"); }
PELMORA_PUBLISH(TfbJCB) { DEFINITION("receipt_list"); }
PELMORA_PUBLISH(TfbZLB) { DEFINITION("reservation_list"); }
PELMORA_PUBLISH(TfbLLALLB) { DEFINITION("combined_slip_list"); }

void TfbCKBaseClass::Construct() {
  Inherited::Construct();
  // DISTINCT leaves one entry for each pair of number and description, so a product stored under
  // two descriptions appears twice.
  LoadSQLToGridCombo(
      "SELECT DISTINCT 物料编号, 品名规格 FROM SPKHBH_VIEW" + GetCategoryFilter(" WHERE ") + " ORDER BY 物料编号", 2,
      *cPM, true);
}

const TClass* TfbLLB::DataFormClass() const { return &TfdLLD::Class(); }
const TClass* TfbBLB::DataFormClass() const { return &TfdBLD::Class(); }
const TClass* TfbTLB::DataFormClass() const { return &TfdTLD::Class(); }
const TClass* TfbJCB::DataFormClass() const { return &TfdJCD::Class(); }
const TClass* TfbZLB::DataFormClass() const { return &TfdZLD::Class(); }

void TfbLLALLB::Construct() {
  Inherited::Construct();
  // Comes after the base's Construct, so this choice of dates is the one that remains.
  InitCalendarMonthRange(*For1, *To1, 0);
}

void TfbLLALLB::Grid1CellDblClick(TObject* sender, int col, int row, bool valid) {
  // Double clicks in other columns keep the inherited behaviour.
  if (Grid1->GetCells(col, 0) != "领料单号") return Inherited::Grid1CellDblClick(sender, col, row, valid);
  const QString number = Grid1->GetCells(col, row);
  // Testing the row first keeps the table lookups and the form from running for a row without
  // data, such as the header.
  if (IsDataRow(row)) OpenBillForm(SlipClassOf(number), number);
}

}  // namespace pelmora
