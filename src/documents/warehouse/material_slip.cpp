/*
 * Ties a slip to its source and offers lists that fit it. Markers are answered with queries for
 * the stage that the derived slip names, built from what the source boxes hold at that moment. The
 * issuing slips add a check against the stock whenever a warehouse or quantity changes.
 */
#include "documents/warehouse/material_slip.h"

#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdSlipBaseClass) {
  DEFINITION("material_slip");
  HANDLER(cbxDDSetNewText);
}

void TfdSlipBaseClass::Construct() {
  Inherited::Construct();
  // Any other value leaves both sources visible.
  const QString only_source = HostSettings->Value("LTKZDJ");
  if (only_source == "制令单") {
    lblDD->Hide();
    cbxDD->Hide();
  } else if (only_source == "客户订单") {
    lblZLD->Hide();
    cbxZLD->Hide();
  }
}

bool TfdSlipBaseClass::GetVarValue(const QString& name, Variant& value, TObject* extra) {
  if (Inherited::GetVarValue(name, value, extra)) return true;
  // Only the query of the matching name is built, which spares the tree reading that a sales
  // order's materials require. An unknown name leaves the query empty and is reported as
  // unanswered.
  const Sql list = name == "来源制令单" ? ManufacturingOrdersAt(Stage())
                   : name == "来源订单" ? SalesOrdersAt(Stage())
                   : name == "来源产品" ? ProductsAt(Stage(), cbxDD->Text())
                   : name == "来源物料" ? MaterialList()
                                        : Sql();
  if (!list.IsEmpty()) value = Variant(list);
  return !list.IsEmpty();
}

Sql TfdSlipBaseClass::MaterialList() {
  const Sql materials = Source().IsEmpty() ? "SELECT 物料编号, 品名规格, 计量单位 FROM SPMCB" + MaterialClassClause()
                                           : MaterialsAt(Stage(), Source());
  return materials + " ORDER BY 物料编号";
}

SaveResult TfdSlipBaseClass::CheckBillData() {
  // The texts are joined so that either source is enough; blanks alone do not count.
  const bool lacks_source = HostSettings->IsOn("LTDHKZ") && Trim(cbxDD->Text() + cbxZLD->Text()).isEmpty();
  return lacks_source ? Refuse("请输入领料用订单号或制令单号") : Inherited::CheckBillData();
}

long double TfdSlipBaseClass::CountedQuantity(const QString& material) const {
  // The manufacturing order goes first here too, as in RowsOf.
  const TCDBInplaceGridComboBox& source = cbxZLD->Text().isEmpty() ? *cbxDD : *cbxZLD;
  // If the box now names another source than the record does, the stored quantity is not part of
  // that source's figures and counts as 0.
  return SameText(GetFieldValue(source.FieldName()), source.Text()) ? StoredQuantity({{"物料编号", material}}) : 0;
}

void TfdSlipBaseClass::cbxDDSetNewText(TObject*, const QString& order) {
  // The lines belong to the order chosen before, so a new one clears them. Emptying the box keeps
  // them.
  if (IsIdle() && !order.isEmpty()) Grid1->Reset2();
}

PELMORA_PUBLISH(TfdIssueBaseClass) { DEFINITION("issue_slip"); }

void TfdIssueBaseClass::CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) {
  const QString header = grid.GetCells(col, 0);
  if (!IsIdle() || text.isEmpty() || (header != "仓位" && header != "数量")) return;
  const QString warehouse = grid.GetValueCells("仓位", row);
  // What the stored slip took has left the stock already.
  const long double taken = StoredQuantity({{"物料编号", MaterialAt(row)}, {"仓位", warehouse}});
  // Only the increase is tested against the stock: with 5 stored and 8 typed, that is 3. If the
  // check leaves 2 of it, the line becomes 5 + 2 = 7 when the box is ticked, and 0 when it is not.
  long double further = NumberAt("数量", row) - taken;
  if (!CheckStockLimit(MaterialAt(row), warehouse, further)) return;
  const long double possible = chkattrAutoSL->Checked() ? taken + further : 0;
  grid.SetNewShownCell("数量", row, FormatNumber(8, false, false, possible, false));
}

}  // namespace pelmora
