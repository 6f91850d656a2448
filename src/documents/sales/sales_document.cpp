/*
 * Limits a sales document to the customers and materials its user may see, and shows the chosen
 * customer's credit, grade and contacts. The same customer scope narrows the document list, the
 * script conditions and the pick window. In that window the region tree decides which customers
 * the grid lists, and the chosen name goes through SetNewText, as if it had been entered, so that
 * the customer's details follow.
 */
#include "documents/sales/sales_document.h"

#include "documents/materials/material_classes.h"
#include "documents/sales/customer_scope.h"
#include "frame/binding/trees.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/grids/grid_loading.h"
#include "frame/grids/number_display.h"
#include "frame/text/conversions.h"
#include "frame/windows/openers.h"
#include "frame/windows/panel_popup.h"
#include "frame/windows/record_editors.h"
#include "platform/db/data_set.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Empty when the record has no such field.
QString TextOf(DataSet& record, const QString& name) {
  const Field* field = record.FindField(name);
  return field ? field->AsString() : QString();
}

/// The region and all below it.
Sql InRegion(const QString& name) {
  const QString code = GetSQLValue({"SELECT 区域编号 FROM QYB WHERE 区域名称=?", {name}});
  // Region 02 takes in 0201 and 0202 through the prefix of its code.
  return {"区域 IN (SELECT 区域名称 FROM QYB WHERE 区域编号 LIKE ?)", {EscapeLike(code) + u'%'}};
}

}  // namespace

PELMORA_PUBLISH(TfdXBaseClass) {
  DEFINITION("sales_document");
  HANDLER(cKHSetNewText);
  HANDLER(cKHAfterTextScript);
  HANDLER(cKHItemClick);
  HANDLER(cKHDblClick);
  HANDLER(cKHLoadData);
  HANDLER(eHLDataSave);
  HANDLER(treeQYChange);
  HANDLER(grdKHCellDblClick);
}

void TfdXBaseClass::Construct() {
  Inherited::Construct();
  // A refused form gets neither its class list nor its region tree.
  if (IsRefused()) return;
  // Classes that the user's scope hides are not offered for ticking.
  FillMaterialClasses(*chklstWLLB, kMaterialScope);
  LoadRegionTree();
}

const TradeSide& TfdXBaseClass::Side() const {
  static const TradeSide side{.partner = "客户",
                              .table = "XSKHB",
                              .name_column = "客户名",
                              .sells = true,
                              .price_too_high = "单价超出了此产品的最高进价.",
                              .price_too_low = "单价超出了此产品的最低售价."};
  return side;
}

Sql TfdXBaseClass::PartnerScope() const { return VisibleCustomerCondition(); }
// The added filter brings its own leading AND, or is empty when nothing limits the user.
Sql TfdXBaseClass::GetListFilter() { return Inherited::GetListFilter() + VisibleCustomerFilter(); }

Sql TfdXBaseClass::GetMaterialCondition() {
  // The inherited condition is never empty, so the AND has something to follow.
  return Inherited::GetMaterialCondition() + MaterialScopeCondition().Enclosed(" AND ");
}

void TfdXBaseClass::BillNotify(int code) {
  Inherited::BillNotify(code);
  if (code == kCustomersChanged) ForgetList(*cKH);
}

void TfdXBaseClass::cKHSetNewText(TObject*, const QString& name) {
  if (name.isEmpty()) return;
  // The credit function takes the customer's code, while the box holds the name.
  const QString code = GetSQLValue("SELECT 客户代码 FROM XSKHB WHERE " + PartnerCondition());
  const QString credit = GetSQLValue({"SELECT dbo.getkhcredit(?)", {code}});
  // Clears the panel, so that the previous customer's credit does not stay on show.
  if (credit.isEmpty()) return SetStatusText(4, {});
  SetStatusText(4, "客户可用信用额度为 " + DisplayText(TextToFloatDef(credit), GetAmountDisplaySettings()));
}

void TfdXBaseClass::CustomerChanged(TObject* sender, DataSet& customer) {
  if (sender != cKH.get()) return;
  LoadSQLToStrings(eKHLikeMan->Items(),
                   {"SELECT 姓名 FROM XSKHLXRB WHERE 客户=? GROUP BY 姓名 ORDER BY 姓名", {cKH->Text()}}, true);
  aMailModel->SetCategory(TextOf(customer, "电子邮箱"));
  // A record without this field leaves the status text alone, unlike one whose grade is merely
  // empty.
  if (!customer.FindField("等级")) return;
  const QString grade = TextOf(customer, "等级");
  const QString remark = TextOf(customer, "备注");
  // Grade 试用 with the remark X shows "客户等级: 试用 备注:X" in red. Empty parts drop out together with
  // their labels.
  SetStatusText(3, (grade.isEmpty() ? grade : "客户等级: " + grade) + (remark.isEmpty() ? remark : " 备注:" + remark),
                grade == "试用" ? clRed : clBlue);
}

void TfdXBaseClass::cKHItemClick(TObject*, int& button) {
  if (button == 0) ShowDataEditFormByName("TfAddKH");
}

void TfdXBaseClass::cKHDblClick() { OpenReportFormByName("TfKHBiao", PartnerCondition()); }

void TfdXBaseClass::eHLDataSave(TObject*, DataSet* head) {
  // Stores the same 1 that Rate() assumes for an empty box, so the record agrees with amounts
  // calculated from it.
  if (eHL->Text().isEmpty()) (*head)["汇率"].SetAsInteger(1);
}

void TfdXBaseClass::LoadRegionTree() {
  treeQY->Items().Clear();
  TTreeNode* root = treeQY->Items().AddChild(nullptr, "全部区域");
  // Sorting by code puts a region such as 01 ahead of 0101 below it.
  LoadSQLToCodeTree(*treeQY, root, "SELECT 区域名称,区域编号 FROM QYB ORDER BY 区域编号", "区域编号");
  treeQY->SetSelected(root);
  treeQY->FullExpand();
}

void TfdXBaseClass::treeQYChange(TObject*, TTreeNode* node) {
  if (!node) return;
  // The root sets no region condition. If the user has no scope limit either, no WHERE is added
  // and all customers are listed.
  const Sql condition = Sql::Join({node->Level() > 0 ? InRegion(node->Text()) : Sql(), PartnerScope()}, " AND ");
  OpenQueryToGrid(
      "SELECT 客户名, 客户代码, 区域 FROM XSKHB" + condition.Enclosed(" WHERE ") + " ORDER BY 客户名, 客户代码",
      *grdKH);
}

void TfdXBaseClass::cKHLoadData() {
  if (ShowPanelInPopup(*palPopKH, this, "选择客户", grdKH) != mrOk) return;
  const QString chosen = grdKH->GetValueCells("客户名", grdKH->Row());
  // With no customer in the current row, the box keeps what it had.
  if (!chosen.isEmpty()) cKH->SetNewText(chosen);
}

void TfdXBaseClass::grdKHCellDblClick(TObject*, int, int row, bool) {
  // Row 0 is the header. A double click on a customer does what the OK button does.
  if (row >= 1) btnKHOK->Click();
}

}  // namespace pelmora
