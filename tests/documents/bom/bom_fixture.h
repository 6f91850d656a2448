// A small factory. P and A are made, M and N bought, with 200 of each in stock.
//
//     P = 2 A (loss 0.1) + 1 M (loss 0.05)        A = 3 M (loss 0.05) + 0.5 N
#pragma once

#include "controls/edits/combo_box.h"
#include "controls/edits/inplace_edit.h"
#include "documents/documents_classes.h"
#include "reportbase/record_picker.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {

class BomFixture : public ModuleTest<RegisterDocumentClasses> {
 protected:
  BomFixture() {
    Run("DELETE FROM SPLBB");
    Run("INSERT INTO SPLBB (类别名称,类别编号) VALUES ('原材料','001'),('半成品','002'),('成品','003')");
    Run("INSERT INTO SPMCB (物料编号,品名规格,计量单位,类别,类型,物料来源,完成周期,成本价,预设仓库) VALUES "
        "('P','台灯','台','成品','成品','自制',1,NULL,'主仓'),('A','灯座','个','半成品','半成品','自制',2,NULL,'主仓'),"
        "('M','螺丝','粒','原材料','原材料','采购',3,3,'主仓'),('N','电线','米','原材料','原材料','采购',5.9,4,'主仓'"
        ")");
    Run("INSERT INTO CKMCB (仓库名称) VALUES ('主仓')");
    Run("INSERT INTO CKQTB (物料编号,仓库名称,数量) VALUES ('M','主仓',200),('N','主仓',200)");
    AddBom("P->", "A|2|0.1; M|1|0.05");
    AddBom("A->", "M|3|0.05; N|0.5");
  }

  /// Replaces the BOM of that number. A line is "component|usage|loss|BOM".
  void AddBom(const QString& number, const QString& lines, const Variant& default_flag = Variant::Null()) {
    Run({"DELETE FROM BOMDB WHERE 编号=?", {number}});
    Run({"DELETE FROM BOMDB_ITEM WHERE 编号=?", {number}});
    Run({"INSERT INTO BOMDB (编号,产品编号,版本号,基数,默认使用) VALUES (?,?,?,1,?)",
         {number, number.section("->", 0, 0), number.section("->", 1), default_flag}});
    for (const QString& line : lines.split("; ", Qt::SkipEmptyParts)) {
      const QStringList cells = line.split(u'|');
      Run({"INSERT INTO BOMDB_ITEM (编号,子件编号,用量,损耗量,BOM) VALUES (?,?,?,?,?)",
           {number, cells[0], cells.value(1, "1"), cells.value(2), cells.value(3)}});
    }
  }

  QString Stock() { return Rows("SELECT 物料编号,库存数量 FROM WLKC_VIEW ORDER BY 物料编号"); }

  /// The record picker comes, and the user presses these keys in its grid.
  static void ExpectPicker(const QString& keys) {
    ExpectForm<TfrmSelectDataForm>([keys](TfrmSelectDataForm& picker) { Press(*picker.Grid1, keys); });
  }

  /// The first column of the list that drops down for a box.
  static QString ListOf(TkvCustomComboBox& box) {
    box.InitScriptData();
    return box.Items().mid(1).join(u',');
  }

  static TkvCustomComboBox& OpenCell(TkvGrid& grid, const QString& header, int row) {
    grid.HideEdit();
    grid.SetFocus();
    grid.FocusCell(grid.FindColumn(header), row);
    grid.ShowEditor();
    return *grid.InplaceEditor()->ComboEditor();
  }

  static void ClickBomButton(TkvGrid& grid, int row) {
    TkvCustomComboBox& editor = OpenCell(grid, "BOM", row);
    ClickAt(editor, {editor.Width() - 8, editor.Height() / 2});
  }
};

}  // namespace pelmora
