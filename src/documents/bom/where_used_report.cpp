/*
 * Shows the BOMs that contain the chosen material, with product, version and usage, and opens the
 * BOM document of a double-clicked row. Its number is put together from the row's product and
 * version.
 */
#include "documents/bom/where_used_report.h"

#include "documents/bom/bom_document.h"
#include "documents/bom/bom_names.h"
#include "documents/bom/bom_source.h"
#include "frame/data/queries.h"
#include "frame/windows/openers.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfbYZLInBomBiao) { DEFINITION("where_used_report"); }

void TfbYZLInBomBiao::Construct() {
  Inherited::Construct();
  RefreshBomProductNames();
}

void TfbYZLInBomBiao::RefreshData() {
  if (!MayQuery()) return;
  // The name is fetched with each query, so that it belongs to the material whose lines are shown.
  edtPM->SetText(GetSQLValue({"SELECT 品名规格 FROM SPMCB WHERE 物料编号=?", {cPM->Text()}}));
  LoadQuery(
      {"SELECT 产品编号,版本号,产品名称,用量 FROM BOMDB_VIEW WHERE 子件编号=? ORDER BY 产品编号,版本号,产品名称,用量",
       {cPM->Text()}},
      {.match_by_header = true});
}

void TfbYZLInBomBiao::Grid1CellDblClick(TObject*, int, int row, bool) {
  if (!IsDataRow(row)) return;
  OpenBillForm(TfdBomDan::Class(),
               BomNumber(Grid1->GetValueCells("产品编号", row), Grid1->GetValueCells("版本号", row)));
}

}  // namespace pelmora
