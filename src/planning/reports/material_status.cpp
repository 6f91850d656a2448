/*
 * For the material typed in, shows its stock and sums of what is ordered but not done, each box
 * from a query of its own; Enter starts them.
 */
#include "planning/reports/material_status.h"

#include "frame/binding/item_lists.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfWLStatus) {
  DEFINITION("material_status");
  HANDLER(cPMKeyDown);
}

PELMORA_PUBLISH(TfWLZLList) { DEFINITION("reserved_materials"); }

void TfWLStatus::Construct() {
  Inherited::Construct();
  LoadSQLToKvGridCombo("SELECT 物料编号,品名规格 FROM SPMCB ORDER BY 物料编号", 1, *cPM);
}

void TfWLStatus::cPMKeyDown(TObject*, int& key, TShiftState) {
  if (key == Qt::Key_Return) ShowMaterialStatus();
}

void TfWLStatus::ShowMaterialStatus() {
  const QString material = cPM->Text();
  // A line with nothing done yet counts in full: 100 ordered and NULL done leave 100, where
  // without ISNULL the rest would be NULL and SUM would skip it.
  const auto rests = [&](const char* source, const char* code, const char* ordered, const char* done) {
    return Sql(QString("SELECT %1-ISNULL(%2,0) AS rest FROM %3 WHERE %4=?").arg(ordered, done, source, code),
               {material}) +
           BuildBillStatusFilter(true, " AND ");
  };
  const auto sum = [](const Sql& lines) { return GetSQLValue("SELECT SUM(rest) FROM (" + lines + ") lines"); };
  edtKC->SetText(GetSQLValue({"SELECT SUM(库存数量) FROM wlkc_view WHERE 物料编号=?", {material}}));
  edtXDD->SetText(sum(rests("xsddb_view", "产品编号", "数量", "已交数")));
  edtCDD->SetText(sum(rests("cgddb_view", "物料编号", "数量", "已交数")));
  // With a plain UNION equal rests would merge, and two lines of 50 would count as 50, not 100.
  edtZZ->SetText(sum(rests("SCKD3B_VIEW", "产品编号", "制造数量", "已交数量") + " UNION ALL " +
                     rests("SCKDB", "产品编号", "制造数量", "已生产入库数")));
}

}  // namespace pelmora
