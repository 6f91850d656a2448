/*
 * Looks up the supplier's record when one is set, shows its grade and guards the use of suppliers
 * on trial. The record goes to SupplierChanged for derived forms before approval is asked for, so
 * an override also runs for a supplier that is then turned down. Pick window, supplier list and
 * script conditions share the limit from PartnerScope.
 */
#include "documents/purchasing/purchase_document.h"

#include "documents/materials/material_classes.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"
#include "frame/windows/openers.h"
#include "frame/windows/record_editors.h"
#include "platform/ui/list_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"
#include "reportbase/pickers.h"

namespace pelmora {
namespace {

// Members of the group pass without a question. Others must enter a password that the host accepts
// for the group; a cancelled prompt, or a host that provides no check, counts as a refusal.
bool IsTrialSupplierApproved() {
  const QString kAdministrators = "管理组";
  if (SQLHasRecord({"SELECT 用户名 FROM STDLB WHERE 用户名=? AND 用户组=?", {CurrentUser(), kAdministrators}}))
    return true;
  const std::optional<QString> password =
      Modals().RunInput({.caption = "提示", .prompt = "供应商为试用等级,需输入密码确认?", .password = true});
  const auto& is_password_in_group = HostSettings->Slots().is_password_in_group;
  return password && is_password_in_group && is_password_in_group(kAdministrators, *password);
}

}  // namespace

PELMORA_PUBLISH(TfdCBaseClass) {
  DEFINITION("purchase_document");
  HANDLER(cGYSSetNewText);
  HANDLER(cGYSItemClick);
  HANDLER(cGYSDblClick);
  HANDLER(cGYSLoadData);
}

void TfdCBaseClass::Construct() {
  Inherited::Construct();
  if (!IsRefused()) FillMaterialClasses(*chklstWLLB, {}, true);
}

const TradeSide& TfdCBaseClass::Side() const {
  static const TradeSide side{.partner = "供应商",
                              .table = "CGGYSB",
                              .name_column = "供应商名",
                              .sells = false,
                              .price_too_high = "单价超出了此物料最高进价.",
                              .price_too_low = "单价超出了此物料最低进价."};
  return side;
}

Sql TfdCBaseClass::PartnerScope() const { return BuildScopeFilter("2", "标识1"); }

// The remembered list is dropped before the box's script data is set up again, so that a changed
// supplier can show up in it.
void TfdCBaseClass::BillNotify(int code) {
  Inherited::BillNotify(code);
  if (code != kSuppliersChanged) return;
  ForgetList(*cGYS);
  cGYS->InitScriptData();
}

// Row 3 takes the date of row 2. Row 1 gets today's date only if the box is ticked, and is
// otherwise left alone. A date already in the line is overwritten, so a caller that wants to keep
// it must test for it first.
void TfdCBaseClass::FillDeliveryDate(int row) {
  const QString kDate = "交货时间";
  if (row > 1) {
    Grid1->SetValueCells(kDate, row, Grid1->GetValueCells(kDate, row - 1));
  } else if (chkAutoJHDate->Checked()) {
    Grid1->SetValueCells(kDate, row, DateToStr(Today()));
  }
}

void TfdCBaseClass::cGYSSetNewText(TObject*, const QString& name) {
  if (name.isEmpty()) return;
  const QString grade = ReadSupplierGrade(name);
  SetStatusText(3, "供应商等级为 " + grade, clRed);
  // The order of the tests matters: the password prompt comes last, and appears only for a new
  // document with a supplier on trial.
  if (!IsNewBill() || grade != "试用" || IsTrialSupplierApproved()) return;
  cGYS->SetNewText({});
  if (cGYS->CanFocus()) cGYS->SetFocus();
}

// The query goes by the text of the box, not by `name`, so the box must already hold the new name.
// SupplierChanged is called even if the query is not open, and an override has to allow for that.
QString TfdCBaseClass::ReadSupplierGrade(const QString& name) {
  const PooledQuery supplier = HostDB->OpenSQL(
      "SELECT 供应商代码, 供应商名, 联系人, 电话, 地址, 传真, 等级, 币别 FROM CGGYSB WHERE " + PartnerCondition());
  const QString grade = supplier->Active() ? supplier["等级"].AsString() : QString();
  SupplierChanged(supplier, name);
  return grade;
}

void TfdCBaseClass::cGYSItemClick(TObject*, int& button) {
  if (button == 0) ShowDataEditFormByName("TfAddGYS");
}

void TfdCBaseClass::cGYSDblClick() { OpenReportFormByName("TfGYSBiao", PartnerCondition()); }
void TfdCBaseClass::cGYSLoadData() { SelectSupplier(*cGYS, PartnerScope(), cGYS->Text()); }

}  // namespace pelmora
