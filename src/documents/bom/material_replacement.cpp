/*
 * Lists the BOM lines that use one material and replaces it by another in the ticked BOMs. The
 * search fills the grid, and the replace button goes through its ticked rows and calls
 * ReplaceInBom once for a BOM that succeeds. Each BOM has its own transaction, so those already
 * replaced stay so when a later one fails. The list is then queried again and the result is
 * reported.
 */
#include "documents/bom/material_replacement.h"

#include <QSet>

#include "documents/bom/bom_source.h"
#include "frame/binding/item_lists.h"
#include "frame/data/operation_log.h"
#include "frame/grids/grid_loading.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

// A failure that was shown is answered as kNone too; kAudited is kept apart so that the final
// message can count those BOMs.
enum class Replacement { kNone, kDone, kAudited };

/// A failure is shown; the lines stay replaced when only the refresh fails. An audited BOM stays as it was audited,
/// as a document refuses to change then; a changed one is stamped and logged as a document's save is.
Replacement ReplaceInBom(const QString& bom, const QString& old_material, const QString& new_material) {
  try {
    Connection& database = HostDB->GetConnection();
    Transaction transaction(database);
    DataSet head(*HostDB, {"SELECT 编号,产品编号,版本号,审核,修改时间,修改人,修改版次 FROM BOMDB WHERE 编号=?", {bom}});
    // Checked before the update, so an audited BOM is left without a change to its lines.
    if (!Trim(head["审核"].AsString()).isEmpty()) return Replacement::kAudited;
    // The name goes along, or the next save of this BOM would give the new material the old one's.
    const bool is_changed =
        database.Execute(
            "UPDATE BOMDB_ITEM SET 子件编号=m.物料编号,子件名称=m.品名规格,单位=m.计量单位,成本价=m.成本价,BOM=(" +
            DefaultBomQuery(new_material) +
            Sql(") FROM SPMCB m WHERE m.物料编号=? AND 编号=? AND 子件编号=?", {new_material, bom, old_material})) > 0;
    // No line is updated when the BOM no longer holds the old material or the new one is not in
    // SPMCB.
    if (!is_changed) return Replacement::kNone;
    if (!head.IsEmpty()) {
      head.Edit();
      head["修改时间"].SetAsString(DateToStr(Now()));
      head["修改人"].SetAsString(CurrentUser());
      head["修改版次"].SetAsInteger(head["修改版次"].AsInteger() + 1);
      head.Post();
    }
    WriteOperationLog(CurrentUser(), "信息", "修改",
                      "修改BOM(产品资料表):" + bom + ",子件 " + old_material + " 换为 " + new_material);
    // Lines, stamp and log entry are committed together. The procedure runs after that, so an
    // error in it cannot undo them.
    transaction.Commit();
    HostDB->CallProc("GrlABB", {"@ph", "@bb"}, {head["产品编号"].AsString(), head["版本号"].AsString()});
    return Replacement::kDone;
  } catch (const EDatabaseError& error) {
    ShowInfoMessage("执行失败,提示:" + error.Message());
  }
  return Replacement::kNone;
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

// Return starts the search, and the zeroed key counts as handled.
void TfChangYZLInBom::cPMKeyDown(TObject*, int& key, TShiftState) {
  if (key != Qt::Key_Return) return;
  key = 0;
  BitBtn3Click();
}

// Equal lines of a BOM are grouped into one row, but lines with different usages stay apart, so a
// BOM can appear several times.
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

  // The update replaces every line of the component in a BOM, so further ticked rows of that BOM
  // are only counted. With usages 1 and 2 both ticked, there is one update and the count is 2.
  QSet<QString> changed_boms, audited_boms;
  int changed_rows = 0;
  // Row 0 is the header.
  for (int row = 1; row < Grid1->RowCount(); ++row) {
    if (Grid1->GetValueCells("选取", row).isEmpty()) continue;
    const QString bom = Grid1->GetValueCells("编号", row);
    if (audited_boms.contains(bom)) continue;
    if (!changed_boms.contains(bom)) {
      const Replacement replacement = ReplaceInBom(bom, cPM->Text(), cPM2->Text());
      if (replacement == Replacement::kAudited) audited_boms.insert(bom);
      // A BOM that was not changed enters neither the count nor the set, so its next ticked row
      // tries again.
      if (replacement != Replacement::kDone) continue;
    }
    changed_boms.insert(bom);
    ++changed_rows;
  }
  // The search still asks for the old material, so replaced BOMs drop out of the list.
  if (changed_rows > 0) BitBtn3Click();
  const QString left =
      audited_boms.isEmpty() ? QString() : ";" + IntToStr(int(audited_boms.size())) + " 个BOM已审核了,没有替换";
  ShowInfoMessage("替换完毕,共替换 " + IntToStr(changed_rows) + " 条记录" + left);
}

}  // namespace pelmora
