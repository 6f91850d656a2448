/*
 * Turns the product, quantity and BOM in the head into material lines. Choosing a product fills
 * its name and unit, lists its BOMs and calls StartProduct; choosing a BOM takes over its base
 * quantity and, when the order is ready, calls FillMaterialLines. The lines hold figures for one
 * product, which ShowNeeds writes, while formulas that ask for 数量 get Batches through
 * Grid1GetValue. Handlers for product, BOM and quantity do nothing unless the form is idle, so
 * that loading a bill does not refill it.
 */
#include "documents/manufacturing/product_order.h"

#include "documents/bom/bom_cells.h"
#include "documents/bom/bom_pickers.h"
#include "documents/materials/material_classes.h"
#include "documents/warehouse/warehouse_lists.h"
#include "frame/binding/item_lists.h"
#include "frame/data/queries.h"
#include "frame/grids/grid_lookup.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/openers.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdOrderBaseClass) {
  DEFINITION("product_order");
  HANDLER(cbxProductNameSetNewText);
  HANDLER(cbxBomSetNewText);
  HANDLER(edtSLChange);
  HANDLER(cBMExit);
  HANDLER(Grid1DataGet);
  HANDLER(Grid1GetValue);
  HANDLER(Grid1GetCellColor);
  HANDLER(Grid1InplaceButtonClick);
  HANDLER(SpeedButton1Click);
  HANDLER(N5Click);
  HANDLER(N6Click);
}

void TfdOrderBaseClass::Construct() {
  Inherited::Construct();
  if (IsRefused()) return;
  constexpr char kHiddenClassesScope[] = "4";
  FillMaterialClasses(*chklstFGLB, kHiddenClassesScope);
  FillMaterialClasses(*chklstWLLB, kHiddenClassesScope);
  KeepRatesExact(*Grid1, {kUnitUsage, kLossRate});
}

void TfdOrderBaseClass::Grid1DataGet(TObject*, DataSet&, int row) {
  // Row 1 starts a new load, so cells left from an earlier one are dropped. Columns without a
  // script need no keeping, as no formula replaces their text.
  if (row == 1) stored_quantities_.clear();
  for (int col = 0; col < Grid1->Columns().Count(); ++col) {
    if (!Grid1->Columns()[col]->Script().isEmpty()) stored_quantities_.push_back({col, row, Grid1->GetCells(col, row)});
  }
}

void TfdOrderBaseClass::AfterLoadBill(const QString&) {
  // Loading runs the formulas, but a quantity that the user typed over theirs is what was ordered.
  for (const auto& [col, row, text] : std::exchange(stored_quantities_, {})) Grid1->SetCells(col, row, text);
  // The totals have to follow the restored quantities. The BOM and team lists depend on the
  // product and department just loaded.
  Grid1->UpdateTotals();
  ListBoms();
  cBMExit();
}

bool TfdOrderBaseClass::GetVarValue(const QString& name, Variant& value, TObject* extra) {
  // The operands run in order until one answers. With no default classes, an empty default is
  // passed for both markers.
  return Inherited::GetVarValue(name, value, extra) ||
         AnswerClassMarker(name, kMaterialConditionMarker, value, *chklstWLLB, HasDefaultClasses() ? "原材料" : "") ||
         AnswerClassMarker(name, "产品条件", value, *chklstFGLB, HasDefaultClasses() ? "成品" : "");
}

void TfdOrderBaseClass::ListBoms() {
  LoadSQLToGridCombo({"SELECT 编号 FROM BOMDB WHERE 产品编号=? ORDER BY ID", {cbxProductName->Text()}}, 1, *cbxBom);
}

void TfdOrderBaseClass::cBMExit() {
  LoadSQLToGridCombo({"SELECT 组名 FROM SCBZB WHERE 所属部门=?", {cBM->Text()}}, 1, *cbxBZ);
}

void TfdOrderBaseClass::cbxProductNameSetNewText(TObject*, const QString& product) {
  if (!IsIdle()) return;
  const PooledQuery material = HostDB->OpenSQL("SELECT 品名规格,计量单位 FROM SPMCB WHERE 物料编号=?", {product});
  // An unknown code clears name and unit, so those of the previous product do not stay beside it.
  edtProductName->SetText(material->IsEmpty() ? QString() : material[0].AsString());
  edtDW->SetText(material->IsEmpty() ? QString() : material[1].AsString());
  ListBoms();
  StartProduct(product);
}

void TfdOrderBaseClass::ChooseDefaultBom(const QString& product) {
  const QString bom = GetSQLValue(DefaultBomQuery(product));
  // A product without a BOM is its own line. Before another such product the box does not change, yet that line must.
  const bool shows_last_product = Grid1->GetMaxPos() == 2 && Grid1->GetValueCells(kMaterial, 1) == exploded_product_;
  // GetMaxPos is the next free row, so 2 means a single line. After product A without a BOM,
  // choosing B, which has none either, leaves the box empty as before; the handler is therefore
  // called directly to replace line A by B.
  if (bom == cbxBom->Text() && shows_last_product) cbxBomSetNewText(cbxBom, bom);
  cbxBom->SetNewText(bom);
}

void TfdOrderBaseClass::cbxBomSetNewText(TObject*, const QString& bom) {
  if (!IsIdle()) return;
  // The base has to be in place before the lines are filled, because ShowNeeds ends in CalcTotal,
  // whose formulas may ask for Batches.
  edtJS->SetText(GetSQLValue({"SELECT 基数 FROM BOMDB WHERE 编号=?", {bom}}));
  if (IsReadyForLines()) FillMaterialLines();
}

void TfdOrderBaseClass::edtSLChange() {
  if (!IsIdle()) return;
  // A new quantity changes just what is calculated from it. The figures for one product stay, so
  // the BOM is not exploded again and edits to the lines survive.
  Grid1->CalcTotal();
  SetModified();
}

int TfdOrderBaseClass::Depth() const { return StrToIntDef(cbxFloor->Text(), 0); }

long double TfdOrderBaseClass::Batches() const {
  const long double base = TextToFloatDef(edtJS->Text());
  // A quantity of 500 with a base of 100 gives 5. An empty or zero base counts as 1, which gives
  // 500.
  return TextToFloatDef(edtSL->Text()) / (base == 0 ? 1 : base);
}

void TfdOrderBaseClass::Grid1GetValue(TObject*, const QString& name, Variant& value) {
  if (edtJS->Text().isEmpty()) {
    // The lines are being calculated just now, so the edit must not set that off again.
    const ScopedValue quiet(LoadState, DocumentLoadState::kLoading);
    edtJS->SetText("1");
  }
  if (name == "数量") value = Batches();
}

MaterialNeeds TfdOrderBaseClass::ExplodeChosenBom() {
  // Remembered so that ChooseDefaultBom can tell a line that is the last product itself from a
  // real material.
  exploded_product_ = cbxProductName->Text();
  BomSource source(*HostDB, PickPhantomReplacement);
  // With no date in the head, the needs are dated today.
  const QString date = DateToStr(Date1->IsBlank() ? Today() : Date1->GetDateTime());
  return NeedsByBom({.Material = exploded_product_, .BomNo = cbxBom->Text(), .NeedDate = date}, Depth(), source);
}

void TfdOrderBaseClass::SetFigure(const QString& header, int row, long double value) {
  const TCDColumn* column = Grid1->ColumnByHeader(header);
  // An order whose grid lacks the column is left as it is.
  if (column) Grid1->SetValueCells(header, row, value == 0 ? QString() : column->FormatValue(value));
}

void TfdOrderBaseClass::ShowNeeds(const MaterialNeeds& needs,
                                  const std::function<void(int, const MaterialNeed&)>& finish_line) {
  Grid1->HideEditor();
  Grid1->Reset2();
  for (const MaterialNeed& need : needs) {
    if (need.material.isEmpty()) continue;  // a phantom part for which the user chose nothing
    // Asked anew for each need, so a skipped phantom leaves no empty row between the lines.
    const int row = Grid1->GetMaxPos();
    Grid1->SetNewCell(kMaterial, row, need.material);
    SetFigure(kUnitUsage, row, need.usage);
    SetFigure(kLossRate, row, need.loss_rate);
    // Runs before CalcTotal, so that the cells it writes are there when the totals are formed.
    if (finish_line) finish_line(row, need);
  }
  Grid1->CalcTotal();
  SetModified();
}

void TfdOrderBaseClass::Grid1GetCellColor(TObject*, int, int row, TColor& brush_color, TColor& font_color) {
  if (!HasBomCell(*Grid1, row)) return;
  font_color = Rgb(0, 128, 128);
  brush_color = Rgb(254, 255, 240);
}

void TfdOrderBaseClass::Grid1InplaceButtonClick(TObject*, int row, int) {
  if (PickBomOfLine(*Grid1, row, Grid1->GetValueCells(kMaterial, row))) SetModified();
}

// Replaces the current line by the lines of its own BOM, one level down.
void TfdOrderBaseClass::SpeedButton1Click() {
  Grid1->HideEdit();
  const int row = Grid1->Row();
  const QString bom = Grid1->GetValueCells(kBomHeader, row);
  // A bought material shows the BOM in which it was found, and that one's lines are not its parts.
  if (!SQLHasRecord({"SELECT 1 FROM BOMDB WHERE 编号=? AND 产品编号=?", {bom, Grid1->GetValueCells(kMaterial, row)}}))
    return;
  BomSource source(*HostDB);
  const std::vector<BomLine>& lines = source.Lines(bom);
  if (lines.empty()) return;
  for (const BomLine& line : lines) ParseFraction(line.usage).Value();  // raises while the line is still there

  // Both values must be read before DeleteLine, after which the row number no longer means this
  // line.
  const tdFraction usage = ParseFraction(Grid1->GetValueCells(kUnitUsage, row));
  const QString loss_rate = Grid1->GetValueCells(kLossRate, row);
  Grid1->DeleteLine(row);
  for (const BomLine& line : lines) AddToLines(line, usage, loss_rate);
  Grid1->CalcTotal();
}

// Adds a component to the line that already has its material, or starts a new one. A new line
// takes the loss rate of the replaced parent, while an existing line keeps its own. With a parent
// usage of 2, a component usage of 3 and 4 already on the line, the result is 4 + 3 * 2 = 10.
void TfdOrderBaseClass::AddToLines(const BomLine& line, const tdFraction& parent_usage, const QString& loss_rate) {
  int row = FindGridRowByValues(*Grid1, {kMaterial}, {line.component});
  if (row < 0) {
    row = Grid1->GetMaxPos();
    Grid1->SetNewCell(kMaterial, row, line.component);
    Grid1->SetValueCells(kLossRate, row, loss_rate);
  }
  const tdFraction usage =
      ParseFraction(Grid1->GetValueCells(kUnitUsage, row)) + ParseFraction(line.usage) * parent_usage;
  Grid1->SetShownValueCells(kUnitUsage, row, usage.ToText());
}

void TfdOrderBaseClass::N5Click() {
  // Cost drawn for the order less cost returned. UNION ALL matters: two draws of 100 and a return
  // of 30 make 170, whereas UNION would merge the equal draws and give 70.
  edtZLFY->SetText(
      GetSQLValue({"SELECT SUM(金额) FROM (SELECT 成本金额 AS 金额 FROM CKLLB_VIEW WHERE 制令单号=? "
                   "UNION ALL SELECT -成本金额 FROM CKTLB_VIEW WHERE 制令单号=?) t",
                   {Number(), Number()}}));
}

void TfdOrderBaseClass::N6Click() { OpenReportForm(TfbLLB::Class(), {"制令单号=?", {Number()}}); }

}  // namespace pelmora
