#include "documents/bom/material_replacement.h"

#include <QSet>

#include "documents/bom/bom_source.h"
#include "frame/binding/item_lists.h"
#include "frame/grids/grid_loading.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Whether a line was changed. A failure is shown; the lines stay replaced when only the refresh fails.
bool ReplaceInBom(const QString& bom, const QString& old_material, const QString& new_material) {
  bool is_changed = false;
  try {
    // The name goes along, or the next save of this BOM would give the new material the old one's.
    is_changed =
        HostDB->GetConnection().Execute(
            "UPDATE BOMDB_ITEM SET 子件编号=m.物料编号,子件名称=m.品名规格,单位=m.计量单位,成本价=m.成本价,BOM=(" +
            DefaultBomQuery(new_material) +
            Sql(") FROM SPMCB m WHERE m.物料编号=? AND 编号=? AND 子件编号=?", {new_material, bom, old_material})) > 0;
    if (!is_changed) return false;
    DataSet head(*HostDB, {"SELECT 产品编号,版本号 FROM BOMDB WHERE 编号=?", {bom}});
    HostDB->CallProc("GrlABB", {"@ph", "@bb"}, {head["产品编号"].AsString(), head["版本号"].AsString()});
  } catch (const EDatabaseError& error) {
    ShowInfoMessage("执行失败,提示:" + error.Message());
  }
  return is_changed;
}

}  // namespace

PELMORA_PUBLISH(TfChangYZLInBom) {
  DEFINITION("material_replacement");
  HANDLER(BitBtn3Click);
  HANDLER(BitBtn1Click);
  HANDLER(cPMKeyDown);
  HANDLER(aCloseExecute);
}

void TfChangYZLInBom::Construct() {
  Inherited::Construct();
  const Sql parts = "SELECT 物料编号,品名规格 FROM SPMCB WHERE 类型<>'成品' ORDER BY 物料编号";
  LoadSQLToGridCombo(parts, 2, *cPM);
  LoadSQLToGridCombo(parts, 2, *cPM2);
}

void TfChangYZLInBom::cPMKeyDown(TObject*, int& key, TShiftState) {
  if (key != Qt::Key_Return) return;
  key = 0;
  BitBtn3Click();
}

void TfChangYZLInBom::BitBtn3Click() {
  OpenQueryToGrid({"SELECT 编号,产品编号,产品名称,用量,'' AS 选取 FROM BOMDB_VIEW WHERE 子件编号=? "
                   "GROUP BY 编号,产品编号,产品名称,用量 ORDER BY 编号,用量",
                   {cPM->Text()}},
                  *Grid1, {.mode = kLoadClearsRows});
}

void TfChangYZLInBom::BitBtn1Click() {
  if (cPM->Text().isEmpty()) return ShowInfoMessage("请选择要替换的物料");
  if (SameText(cPM->Text(), cPM2->Text())) return ShowInfoMessage("被替换物料与替换物料相同");
  if (cPM2->Text().isEmpty()) return ShowInfoMessage("请选择替换后的物料");

  QSet<QString> changed_boms;
  int changed_rows = 0;
  for (int row = 1; row < Grid1->RowCount(); ++row) {
    if (Grid1->GetValueCells("选取", row).isEmpty()) continue;
    const QString bom = Grid1->GetValueCells("编号", row);
    if (!changed_boms.contains(bom) && !ReplaceInBom(bom, cPM->Text(), cPM2->Text())) continue;
    changed_boms.insert(bom);
    ++changed_rows;
  }
  if (changed_rows > 0) BitBtn3Click();
  ShowInfoMessage("替换完毕,共替换 " + IntToStr(changed_rows) + " 条记录");
}

}  // namespace pelmora
