/*
 * Drives the master data lists and their editors as a user would, by keys, clicks and typed text,
 * and checks the rows, the log and the rights that result. An editor is modal to its caller, so
 * each test first announces with ExpectForm what to do in it and then performs the step that opens
 * it; messages are announced ahead in the same way. ShowDataEditForm and ShowDataEditFormByName
 * answer true when something was saved and false when the editor was refused or left without
 * saving.
 */
#include "controls/data/data_combo_boxes.h"
#include "documents/documents_classes.h"
#include "documents/masterdata/departments.h"
#include "documents/masterdata/fallback_editors.h"
#include "reportbase/record_picker.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {
namespace {

class MasterData : public ModuleTest<RegisterDocumentClasses> {};
ON_BOTH_ENGINES(MasterData);

TEST_P(MasterData, DepartmentsAreAddedRenamedAndDeletedFromTheirList) {
  Run("INSERT INTO BMB(部门名称,部门属性,负责人) VALUES('注塑车间','生产','孙立军')");
  auto& list = OpenReport<TfBMBiao>();
  ExpectSoundLayout(list);
  ExpectForm<TfAddBM>([](TfAddBM& editor) {
    Type(editor, "生产\n装配车间\n王芳");
    ExpectSoundLayout(editor);
    KeepPicture(editor, "department_editor");
    // When adding, F2 saves and leaves the editor open and empty for the next record, so Esc has
    // to close it.
    Press(editor, "F2");
    EXPECT_EQ(BoundTextOf(Find<TControl>(editor, "Edit1")), "");
    Press(editor, "Esc");
  });
  Press(list, "F10");
  KeepPicture(list, "department_list");
  // The header counts as a row: 1+2 departments.
  EXPECT_EQ(list.Grid1->RowCount(), 3);
  // The creator and the time are filled in by the save; the modifier stays NULL until a later
  // edit.
  EXPECT_EQ(Rows("SELECT 部门属性,负责人,制单,建档时间,修改人 FROM BMB WHERE 部门名称='装配车间'"),
            "生产|王芳|管理员|2025-03-03 09:00:00|NULL");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM UNION_CLASSB WHERE CLASSNAME='TfAddBM' AND TAG='8' AND typ=5"), "3");

  // Narrows the list to one department, so that Return on the grid opens that one. The text stays
  // in the box, which is why the renamed department drops out of the list.
  Type(list, "Edit1", "装配车间\n");
  ExpectForm<TfAddBM>([](TfAddBM& editor) {
    Type(editor, "Edit1", "注塑车间");
    // The refused name leaves the editor open for another try. The second F2 saves and, since this
    // is an edit, also closes it.
    ExpectMessage("在系统中已存在部门名称为 注塑车间的记录,不允许重复");
    Press(editor, "F2");
    Type(editor, "Edit1", "总装车间");
    Press(editor, "F2");
  });
  Press(*list.Grid1, "Return");
  EXPECT_EQ(Rows("SELECT 负责人,修改人 FROM BMB WHERE 部门名称='总装车间'"), "王芳|管理员");
  // The refused rename leaves no entry.
  EXPECT_EQ(Rows("SELECT 动作,描述 FROM LOG ORDER BY 编号"),
            "新增部门名称|新增:装配车间; 修改部门名称|修改 装配车间->总装车间");

  Click(list, "aDelete");  // the list is empty now, and its header is no record
  Type(list, "Edit1", "总装车间\n");
  // The question is expected for this deletion alone; the click on the empty list has none
  // announced.
  ExpectMessage("真的要删除吗?", mrYes);
  Click(list, "aDelete");
  EXPECT_EQ(Rows("SELECT 部门名称 FROM BMB"), "注塑车间");
  EXPECT_FALSE(list.HasDataRows());
}

TEST_P(MasterData, AListShowsAndOffersOnlyWhatTheUserMay) {
  Run("INSERT INTO BMB(部门名称,制单) VALUES('甲','张三'),('乙','李四'),('丙','王五')");
  // Lets the user see a colleague's records besides his own. The third department has another
  // creator and stays hidden.
  Run("INSERT INTO CFGOQXB(OWNER,Tag,OFFSET,DESSTR) VALUES('张三','8','UR','李四')");
  SignInAs("张三", {{8, int(ListRight::kEntry)}});
  auto& list = OpenReport<TfBMBiao>();
  EXPECT_THAT(GridText(*list.Grid1, "部门名称").split("; "), testing::UnorderedElementsAre("甲", "乙"));
  for (const char* action : {"aAdd", "aEdit", "aDelete", "aExportSys", "aSetColumn"})
    EXPECT_EQ(Find<TAction>(list, action).Enabled(), action == QString("aAdd")) << action;
  // No editor is announced here: without the right to modify, Return opens none.
  Press(*list.Grid1, "Return");
}

TEST_P(MasterData, AnEditKeepsTheRecordsCreator) {
  Run("INSERT INTO BMB(部门名称,负责人,制单,建档时间) VALUES('注塑车间','孙立军','张三','2025-01-02 08:00:00')");
  SignInAs("李四", {{8, 0xFFFF}});
  ExpectForm<TfAddBM>([](TfAddBM& editor) {
    Type(editor, "Edit3", "王芳");
    Press(editor, "F2");
  });
  // The save may touch the responsible person and the two modification fields, while creator and
  // creation time keep their stored values.
  EXPECT_TRUE(ShowDataEditForm(TfAddBM::Class(), "注塑车间"));
  EXPECT_EQ(Rows("SELECT 负责人,制单,建档时间,修改人,修改时间 FROM BMB"),
            "王芳|张三|2025-01-02 08:00:00|李四|2025-03-03 09:00:00");
}

TEST_P(MasterData, ACodeInUseKeepsItsKeyAndTheEditorSaysWhere) {
  Run("INSERT INTO SPMCB(物料编号,类型) VALUES('M1','原材料'),('M2','原材料')");
  Run("INSERT INTO BOMDB_ITEM(编号,子件编号) VALUES('P->','M1')");
  Run("INSERT INTO CKLLB_ITEM(领料单号,物料编号) VALUES('L1','M1')");
  // Written in lower case on purpose: this use of M1 has to be found all the same.
  Run("INSERT INTO CGDDB_ITEM(订单号,物料编号) VALUES('C1','m1')");
  Run("INSERT INTO CGGYSB(供应商名) VALUES('恒力')");
  Run("INSERT INTO CGDDB(订单号,供应商) VALUES('C1','恒力')");
  Run("INSERT INTO BMB(部门名称) VALUES('注塑车间')");
  Run("INSERT INTO SCBZB(组名,所属部门) VALUES('一组','注塑车间')");
  Run("INSERT INTO CKLLB(领料单号,领料部门) VALUES('L1','注塑车间')");
  // A null message marks a rename that must go through. Otherwise the message has to name each
  // kind of document that uses the key.
  const struct {
    const TClass& editor;
    const char *key_control, *key, *new_key, *message;
  } cases[] = {{TfAddSP::Class(), "edtCode", "M1", "M9", "物料编号 M1 已用于BOM、生产领料单、采购订单,不能改为 M9"},
               {TfAddGYS::Class(), "edtName", "恒力", "恒力五金", "供应商名 恒力 已用于采购订单,不能改为 恒力五金"},
               {TfAddBM::Class(), "Edit1", "注塑车间", "注塑一车间",
                "部门名称 注塑车间 已用于制造班组、生产领料单,不能改为 注塑一车间"},
               {TfAddSP::Class(), "edtCode", "M2", "M3", nullptr},
               {TfAddSP::Class(), "edtCode", "M1", "m1", nullptr}};
  // M2 is used nowhere and may become M3. M1 is in use, but m1 differs in case alone and counts as
  // the same key, so the last case passes too.
  for (const auto& c : cases) {
    ExpectForm(c.editor.Name(), [&](TForm& editor) {
      Type(editor, c.key_control, c.new_key);
      if (c.message) ExpectMessage(c.message);
      Press(editor, "F2");
      // A refused rename keeps the editor open, and leaving it with Esc makes the call below
      // answer false.
      if (c.message) Press(editor, "Esc");
    });
    EXPECT_EQ(ShowDataEditForm(c.editor, c.key), !c.message) << c.key;
  }
  EXPECT_EQ(Rows("SELECT 物料编号 FROM SPMCB ORDER BY 物料编号"), "m1; M3");
  EXPECT_EQ(Rows("SELECT (SELECT 供应商名 FROM CGGYSB), (SELECT 部门名称 FROM BMB)"), "恒力|注塑车间");
}

TEST_P(MasterData, AMaterialMadeInThePickerCanBePickedAtOnce) {
  TForm& form = ShowFormFrom("object f: TForm object box: TCDBEdit end end");
  // Two announcements are nested: the picker opens at SelectMaterialOrGoods, and F2 in the picker
  // opens the editor.
  ExpectForm<TfrmSelectDataForm>([](TfrmSelectDataForm& picker) {
    ExpectForm<TfAddSP>([](TfAddSP& editor) {
      ExpectSoundLayout(editor);
      KeepPicture(editor, "material_editor");
      for (const char* code : {"M1", "M2"}) {
        Type(editor, code);
        Press(editor, "F2");
      }
      Press(editor, "Esc");
    });
    Press(picker, "F2");
    // The search ignores case and finds the record saved a moment ago, without the picker being
    // opened again.
    Type(*picker.cbxSelect, "m2\n");
    Press(picker, "Esc");
  });
  SelectMaterialOrGoods(Find<TControl>(form, "box"), {.kind = MaterialChoice::kPurchased});
  EXPECT_EQ(BoundTextOf(Find<TControl>(form, "box")), "M2");
  // Just the codes were typed; the type and the source were filled in for the new materials.
  EXPECT_EQ(Rows("SELECT 物料编号,类型,物料来源 FROM SPMCB ORDER BY 1"), "M1|原材料|采购; M2|原材料|采购");
}

TEST_P(MasterData, TheFallbackEditorsKeepToTheUsersRights) {
  Run("INSERT INTO SPMCB(物料编号,类型,参考进价) VALUES('M1','原材料',12.5)");
  SignInAs("张三", {{4, int(ListRight::kModify)}});
  // The user has a right for 4 alone, so the supplier editor does not open.
  EXPECT_FALSE(ShowDataEditFormByName("TfAddGYS"));
  ExpectForm<TfAddSP>([](TfAddSP& editor) {
    // Without the right to see prices the editor has no control for the price. Saving must then
    // leave the stored 12.5 alone rather than clear it.
    EXPECT_EQ(FindControlByFieldName(&editor, "参考进价", true), nullptr);
    Type(editor, "edtName", "螺钉");
    Press(editor, "F2");
  });
  EXPECT_TRUE(ShowDataEditFormByName("TfAddSP", "M1"));
  EXPECT_EQ(Rows("SELECT 品名规格,参考进价 FROM SPMCB"), "螺钉|12.5");
}

TEST_P(MasterData, ASavedSupplierIsAnnouncedToTheOtherForms) {
  // Stands in for any other open form and keeps the WParam of the last message it received.
  struct Listener : TForm {
    void WndProc(TMessage& message) override { code = message.WParam.Number(); }
    int code = 0;
  };
  const Listener& listener = *Application().CreateForm<Listener>();
  ExpectForm<TfAddGYS>([](TfAddGYS& editor) {
    Type(editor, "恒力五金\nG002");
    ExpectSoundLayout(editor);
    KeepPicture(editor, "supplier_editor");
    Press(editor, "F2");
    editor.Close();
  });
  EXPECT_TRUE(ShowDataEditFormByName("TfAddGYS"));
  // Lets waiting messages reach the listener before its code is read.
  Application().ProcessMessages();
  // The purchase order reloads its supplier list on the same 6.
  EXPECT_EQ(listener.code, 6);
  EXPECT_EQ(Rows("SELECT 供应商名,供应商代码 FROM CGGYSB"), "恒力五金|G002");
}

}  // namespace
}  // namespace pelmora
