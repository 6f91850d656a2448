/*
 * Fills the search boxes of two document lists and limits customers and rows to what the user may
 * see. The base list loads customers and products as it is constructed. The production notice list
 * lets it do so first, then loads its own box of contract numbers.
 */
#include "documents/sales/sales_lists.h"

#include "documents/sales/customer_scope.h"
#include "documents/sales/production_notice.h"
#include "frame/binding/item_lists.h"
#include "frame/host_objects.h"
#include "platform/core/number_text.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfbXBaseClass) { DEFINITION("sales_list"); }

void TfbXBaseClass::Construct() {
  Inherited::Construct();
  const Sql visible = VisibleCustomerCondition().Enclosed(" WHERE ");
  LoadSQLToGridCombo("SELECT 客户名, 客户代码 FROM XSKHB" + visible + " ORDER BY 客户名, 客户代码", 2, *cKH);
  LoadSQLToGridCombo("SELECT 物料编号, 品名规格 FROM SPMCB" + GetCategoryFilter(" WHERE ") + " ORDER BY 物料编号", 2,
                     *cPM);
}

// Added to the inherited condition, so a list keeps both restrictions.
Sql TfbXBaseClass::GetRightsFilter() { return Inherited::GetRightsFilter() + VisibleCustomerFilter(); }

PELMORA_PUBLISH(TfbSCTZB) { DEFINITION("production_notice_list"); }

void TfbSCTZB::Construct() {
  constexpr int kUsualLimit = 1000;
  Inherited::Construct();
  // A missing, non-numeric, zero or negative setting falls back to 1000 contracts, while 200 loads
  // the 200 highest numbers.
  const int limit = StrToIntDef(HostSettings->Value("BBYS"), 0);
  LoadSQLToGridCombo({"SELECT TOP (?) 合同编号 FROM SCTZB GROUP BY 合同编号 ORDER BY 合同编号 DESC",
                      {limit > 0 ? limit : kUsualLimit}},
                     1, *cbxHT, true);
}

const TClass* TfbSCTZB::DataFormClass() const { return &TfdSCTZD::Class(); }

}  // namespace pelmora
