/*
 * Keeps the derived fields of a BOM form in step with what is entered. The chosen product fills in
 * the material's details, product and version make the number, and the grid's rows make the
 * material cost, which joins the other two costs in the total. Handlers that could also run while
 * the form is filling its fields first ask IsIdle. CheckBillData works the cost out again to test
 * the rates, and AfterSaveBill settles which version is the default.
 */
#include "documents/bom/bom_document.h"

#include "controls/popups/message_dialog.h"
#include "documents/bom/bom_cells.h"
#include "documents/bom/bom_pickers.h"
#include "documents/bom/explosion.h"
#include "documents/materials/material_classes.h"
#include "frame/data/withheld_prices.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "platform/core/text.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"
#include "reportbase/pickers.h"

namespace pelmora {
namespace {

constexpr char kLoss[] = "损耗量";
constexpr char kCostPrice[] = "成本价";
constexpr char kDefaultFlag[] = "默认使用";
/// In that column: the version was the default, or has seen another become it.
constexpr char kNotDefault[] = "F";

}  // namespace

PELMORA_PUBLISH(TfdBomDan) {
  DEFINITION("bom_document");
  HANDLER(cbxProductCodeSetNewText);
  HANDLER(edtEditionChange);
  HANDLER(edtZJRGChange);
  HANDLER(CheckBox1DataGet);
  HANDLER(CheckBox1DataSave);
  HANDLER(Grid1LoadData);
  HANDLER(Grid1InplaceButtonClick);
  HANDLER(Grid1GetCellColor);
  HANDLER(Grid1AfterDeleteLine);
}

void TfdBomDan::Construct() {
  Inherited::Construct();
  // A refused form stays as the base class's Construct left it: no class lists, no column
  // settings.
  if (IsRefused()) return;
  FillMaterialClasses(*chklstCPLB);
  FillMaterialClasses(*chklstWLLB);
  KeepRatesExact(*Grid1, {kUsage, kLoss});
  // The three costs are bound, and withheld with the other prices; their sum is not.
  if (MaySeePrices()) return;
  FindComponent<TControl>("lblHJCB")->Hide();
  edtHJCB->Hide();
}

void TfdBomDan::InitNewBill() {
  Inherited::InitNewBill();
  CDBEdit8->SetText("1");
}

void TfdBomDan::AfterLoadBill(const QString&) {
  // Nobody types the product or version of a copy, so its number has to be worked out here.
  if (IsNewBill()) edtEditionChange();  // a copy
}

bool TfdBomDan::GetVarValue(const QString& name, Variant& value, TObject* extra) {
  // The first that answers ends the chain, so the base class is asked only for names that neither
  // class list takes.
  return AnswerClassMarker(name, "子件条件", value, *chklstWLLB, "原材料") ||
         AnswerClassMarker(name, "父件条件", value, *chklstCPLB, "成品") || Inherited::GetVarValue(name, value, extra);
}

void TfdBomDan::BillNotify(int code) {
  Inherited::BillNotify(code);
  if (code == kMaterialsChanged) ForgetList(*cbxProductCode);
}

void TfdBomDan::cbxProductCodeSetNewText(TObject*, const QString& product) {
  if (!IsIdle()) return;
  const PooledQuery material =
      HostDB->OpenSQL("SELECT 品名规格,类别,主客户,标准工时 FROM SPMCB WHERE 物料编号=?", {product});
  // Without a result the fields keep what they held.
  if (!material->Active()) return;
  edtProductName->SetText(material["品名规格"].AsString());
  edtLB->SetText(material["类别"].AsString());
  edtKH->SetText(material["主客户"].AsString());
  edtGS->SetText(material["标准工时"].AsString());
  // The version belonged to the product chosen before. With it empty, product "P02" has the number
  // "P02->".
  edtEdition->SetText({});
}

void TfdBomDan::edtEditionChange() {
  if (!IsIdle()) return;
  SetModified();
  const QString product = Trim(cbxProductCode->Text());
  // "P01" with version " A " gives "P01->A", and without a version "P01->". Without a product the
  // number is emptied, or it would be a bare "->".
  DanJiHao->SetText(product.isEmpty() ? QString() : BomNumber(product, Trim(edtEdition->Text())));
}

void TfdBomDan::AskLoadExistingBill() {
  if (ConfirmLoss("BOM已存在,要调入吗")) {
    // The user has just agreed to lose the input, so the form no longer counts as modified when
    // the other BOM is opened.
    ClearModified();
    OpenBill(Number());
  } else {
    cbxProductCode->SetNewText({});
  }
}

void TfdBomDan::CheckBox1DataGet(TObject*, DataSet* head) {
  if (head && SameText((*head)[kDefaultFlag].AsString(), kNotDefault)) CheckBox1->SetChecked(false);
}

// "F" sorts above an empty flag, so losing it could change which version is the default.
void TfdBomDan::CheckBox1DataSave(TObject*, DataSet* head) {
  if (head && !CheckBox1->Checked() && SameText(GetFieldValue(kDefaultFlag), kNotDefault))
    (*head)[kDefaultFlag].SetAsString(kNotDefault);
}

SaveResult TfdBomDan::CheckBillData() {
  MaterialCost();  // raises for a usage or loss that no explosion could read
  return SaveResult::kDone;
}

bool TfdBomDan::AfterSaveBill() {
  // Unticked, nothing is written and the answer is true. Ticked on "P01->B", the other BOMs of P01
  // get "F", while the saved one is spared by its number. Otherwise the update's own result is
  // returned.
  return !CheckBox1->Checked() || HostDB->ExecSQL("UPDATE BOMDB SET 默认使用=? WHERE 产品编号=? AND 编号<>?",
                                                  {kNotDefault, Trim(cbxProductCode->Text()), Number()});
}

void TfdBomDan::CellTextChanged(TkvGrid& grid, int col, int, const QString&) {
  const QString header = grid.GetCells(col, 0);
  // Only these three columns enter the sum; other edits leave the cost alone.
  if (header == kUsage || header == kLoss || header == kCostPrice) ShowMaterialCost();
}

void TfdBomDan::Grid1AfterDeleteLine() {
  Inherited::Grid1AfterDeleteLine();
  // The deleted row's share has to leave the sum, so this comes after the base class's handling.
  ShowMaterialCost();
}

// Row 0 holds the headers, so the sum starts at 1 and ends before GetMaxPos. Usage "1/2" with loss
// "0.1" at a price of 10 adds (0.5 + 0.1) * 10 = 6. A rate that cannot be read raises out of the
// whole sum, so no partial cost is ever returned.
long double TfdBomDan::MaterialCost() const {
  long double cost = 0;
  for (int row = 1; row < Grid1->GetMaxPos(); ++row) {
    const auto cell = [&](const char* header) { return Grid1->GetValueCells(header, row); };
    cost +=
        (ParseFraction(cell(kUsage)).Value() + ParseFraction(cell(kLoss)).Value()) * TextToFloatDef(cell(kCostPrice));
  }
  return cost;
}

void TfdBomDan::ShowMaterialCost() {
  if (!IsIdle()) return;
  try {
    edtZJZL->SetText(QuantityText(MaterialCost()));
  } catch (const Exception&) {
    // During an edit the field keeps the last cost that could be worked out; outside one the error
    // goes on to the caller.
    if (!Grid1->InEdit()) throw;  // "1/0.5" is typed by way of "1/0"
  }
}

// Adds up the texts as the three fields show them: 5, 6 and 2 give 13.
void TfdBomDan::edtZJRGChange() {
  edtHJCB->SetText(QuantityText(TextToFloatDef(edtZJRG->Text()) + TextToFloatDef(edtZJZL->Text()) +
                                TextToFloatDef(edtZJZZ->Text())));
}

void TfdBomDan::Grid1LoadData() { SelectMaterialOrGoods(*Grid1, {.kind = MaterialChoice::kPurchased}); }

void TfdBomDan::Grid1InplaceButtonClick(TObject*, int row, int) {
  // Cancelling or picking the same BOM again answers false, so the form is not marked as modified
  // for it.
  if (PickBomOfLine(*Grid1, row, Grid1->GetValueCells(kComponent, row))) SetModified();
}

void TfdBomDan::Grid1GetCellColor(TObject* sender, int col, int row, TColor& brush_color, TColor& font_color) {
  Inherited::Grid1GetCellColor(sender, col, row, brush_color, font_color);
  // Set after the base class has chosen its colours, so this background wins over its own; the
  // font colour stays.
  if (HasBomCell(*Grid1, row)) brush_color = Rgb(0xDA, 0xB6, 0x78);
}

}  // namespace pelmora
