// The fixture of the documents that name materials: a few of them in three classes, and ways to work a line grid.
#pragma once

#include "controls/edits/combo_box.h"
#include "controls/grid/inplace_grid.h"
#include "docbase/document_form.h"
#include "documents/documents_classes.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {

class MaterialTest : public ModuleTest<RegisterDocumentClasses> {
 protected:
  MaterialTest() {
    Run("DELETE FROM SPLBB");
    Run("INSERT INTO SPLBB (类别名称,类别编号,父类别) VALUES ('原材料','001',NULL), ('塑料','001001','原材料'),"
        " ('五金','001002','原材料'), ('半成品','002',''), ('成品','003',NULL)");
    Run("INSERT INTO SPMCB (物料编号,品名规格,计量单位,类别,类型,成本价,参考进价,预设仓库) VALUES"
        " ('M','塑料粒','kg','塑料','原材料',2,3,'原料仓'), ('N','螺丝','个','五金','原材料',1,10,'原料仓'),"
        " ('A','机头','套','半成品','半成品',20,NULL,'半成品仓'), ('P','风扇','台','成品','成品',50,NULL,'成品仓'),"
        " ('Q','台扇','台','成品','成品',40,NULL,'成品仓')");
  }

  static void Set(const QString& key, const QString& value = "V") { HostSettings->SetValue(key, value); }
  static void Limit(const QString& key, const QString& list) { HostSettings->Slots().ScopeLimits.SetValue(key, list); }
  static void Choose(TForm& form, const QString& box, const QString& text) {
    Find<TkvCustomComboBox>(form, box).SetNewText(text);
  }
  static QString TextOf(TForm& form, const QString& name) { return BoundTextOf(Find<TControl>(form, name)); }
  static QString Pane(TForm& form, int pane) { return Find<TControl>(form, QString("stsDisp%1").arg(pane)).Caption(); }
  static void Tick(TForm& form, const QString& option, bool on = true) { Find<TCheckBox>(form, option).SetChecked(on); }

  /// The first cells of the box's list, as it is after the user has entered the box.
  static QString Offered(TForm& form, const QString& name) {
    auto& box = Find<TkvCustomComboBox>(form, name);
    box.InitScriptData();
    return box.Items().mid(1).join(u',');
  }
  /// The same for a cell of the lines.
  static QString Offered(TfdCustomBaseClass& form, const QString& header, int row) {
    GoTo(form, header, row);
    form.Grid1->ShowEditor();
    const QStringList items =
        form.Grid1->GetEditorGrid()->GetCols(0).Lines().mid(1, form.Grid1->GetEditorGrid()->RowCount() - 1);
    form.Grid1->HideEdit();
    return items.join(u',');
  }

  /// Through the cell's editor, which Enter then closes.
  static void TypeInCell(TfdCustomBaseClass& form, const QString& header, int row, const QString& text) {
    GoTo(form, header, row);
    Type(form, text + u'\n');
    form.Grid1->HideEdit();
  }

  /// Opens the pick window, ticks all rows and takes them. Answers these columns of its list.
  static QString PickAll(TfdCustomBaseClass& form, const QString& headers) {
    QString listed;
    ExpectForm("TfrmPopForm", [&](TForm&) {
      listed = GridText(Find<TkvGrid>(form, "grdAttData"), headers);
      Click(form, "bitbtnAllSelect");
      Click(form, "btnAttOK");
    });
    Click(form, "aLoadAttData");
    return listed;
  }

 private:
  static void GoTo(TfdCustomBaseClass& form, const QString& header, int row) {
    form.Grid1->SetFocus();
    form.Grid1->SetRow(row);
    form.Grid1->SetCol(form.Grid1->FindColumn(header));
  }
};

}  // namespace pelmora
