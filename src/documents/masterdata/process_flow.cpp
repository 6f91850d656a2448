/*
 * Keeps a process flow tied to its product: choosing a product sets the document number, and after
 * loading the product box is set back from that number. Step names and a default time unit are
 * filled in as step codes are entered.
 */
#include "documents/masterdata/process_flow.h"

#include "frame/binding/item_lists.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfdSPFlow) {
  DEFINITION("process_flow");
  HANDLER(cPMChange);
}

void TfdSPFlow::Construct() {
  Inherited::Construct();
  if (IsRefused()) return;
  LoadSQLToGridCombo("SELECT 物料编号,品名规格 FROM SPMCB WHERE 类型='成品' OR 类型='半成品' ORDER BY 物料编号", 2,
                     *cPM);
  LoadColumnItemsByName("SELECT 工序代码,工序名称 FROM SCGXB ORDER BY 工序代码", 2, *Grid1, "工序代号");
  LoadColumnItemsByName("SELECT 单位名称 FROM STDWB WHERE 单位类型='时间'", 1, *Grid1, "时间单位");
  LoadColumnItemsByName("SELECT 供应商名,供应商代码 FROM CGGYSB", 2, *Grid1, "外发厂商");
}

void TfdSPFlow::cPMChange() {
  if (!IsIdle()) return;
  // The number is the key of the flow, so it must follow the product.
  DanJiHao->SetText(cPM->Text());
  const PooledQuery product = HostDB->OpenSQL("SELECT 品名规格, 计量单位 FROM SPMCB WHERE 物料编号=?", {cPM->Text()});
  if (!product->Active()) return;
  ePM->SetText(product["品名规格"].AsString());
  eDW->SetText(product["计量单位"].AsString());
}

// A copy takes the other flow's steps, but keeps its own number and so its own product.
void TfdSPFlow::AfterLoadBill(const QString&) { cPM->SetText(Number()); }

void TfdSPFlow::AskLoadExistingBill() {
  Inherited::AskLoadExistingBill();
  // The inherited call may change the number, so the box is set after it.
  cPM->SetText(Number());
}

void TfdSPFlow::CellTextChanged(TkvGrid& grid, int col, int row, const QString& text) {
  if (!grid.IsKeyCol(col)) return;
  grid.SetValueCells("工序名称", row, GetSQLValue({"SELECT 工序名称 FROM SCGXB WHERE 工序代码=?", {text}}));
  // A unit already entered stays when the step code changes.
  if (grid.GetValueCells("时间单位", row).isEmpty()) grid.SetValueCells("时间单位", row, "H");
}

}  // namespace pelmora
