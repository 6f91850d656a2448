/*
 * Works the windows around BOMs largely by keys and clicks, as a user would, and compares what
 * their grids show with what the tables hold afterwards. The tests start from the fixture's P and
 * A and add versions such as P->B where a case needs them. What a modal window has to go through
 * is registered with ExpectForm before the call that opens it, and an expected message before the
 * click that raises it. Cycles are checked first in the list that FindBomCycles returns, then in
 * the text of the window.
 */
#include "documents/bom/bom_browser.h"
#include "documents/bom/bom_document.h"
#include "documents/bom/bom_fixture.h"
#include "documents/bom/cycle_check.h"
#include "documents/bom/cycle_check_window.h"
#include "documents/bom/material_replacement.h"
#include "documents/bom/substitutes.h"
#include "documents/bom/where_used_report.h"
#include "frame/windows/record_editors.h"

namespace pelmora {
namespace {

class BomTools : public BomFixture {
 protected:
  // Gives "none" when no BOM document is open, so that a failed comparison says so instead of
  // crashing on a null form.
  static QString OpenedBom() {
    const auto* bom = static_cast<TfdBomDan*>(FindOpenFormByClass(TfdBomDan::Class()));
    return bom ? bom->StoredNumber() : "none";
  }
};
ON_BOTH_ENGINES(BomTools);

TEST_P(BomTools, BrowserShowsTheChosenBomThroughItsLevels) {
  auto& browser = OpenReport<TfBomList>();
  EXPECT_EQ(Rows("SELECT 产品名称,子件名称 FROM BOMDB h JOIN BOMDB_ITEM l ON l.编号=h.编号 ORDER BY l.ID"),
            "台灯|灯座; 台灯|螺丝; 灯座|螺丝; 灯座|电线");
  ExpectInput("输入要查找的编号", "->");
  Press(*browser.treeBom, "Ctrl+K, Ctrl+K");
  // The usage is per unit of the row's parent, not of P: M under A shows 3, although one P takes 2
  // × 3 of them by way of A.
  EXPECT_EQ(GridText(*browser.Grid1, "LV,子件编号,用量"), "0|P|1; 1|A|2; 2|M|3; 2|N|0.5; 1|M|1");
  // An assembly's icon where the grid draws an expander, a component's on each leaf, the last row among them.
  QString icons;
  for (int row = 1; row <= 5; ++row) {
    icons += QString::number(browser.Grid1->GetIcons(browser.Grid1->FindColumn("子件编号"), row));
    icons += browser.Grid1->RowHasChildren(row) ? "+ " : "  ";
  }
  EXPECT_EQ(icons, "0+ 0+ 1  1  1  ");
  EXPECT_EQ(Find<TCDBEdit>(browser, "edtMC").Text(), "台灯");
  KeepPicture(browser, "bom_browser");

  // A row with a BOM of its own opens that one, as A in row 2 does. A leaf opens the BOM that
  // lists it: M in row 5 leads to P->, N in row 4 to A->.
  for (const auto& [row, bom] : {std::pair{2, "A->"}, {5, "P->"}, {4, "A->"}}) {
    browser.Show();
    browser.Grid1->SetRow(row);
    Click(browser, "aEdit");
    EXPECT_EQ(OpenedBom(), bom) << row;
  }
  browser.treeBom->SetSelected(browser.treeBom->Selected()->GetFirstChild()->GetLastChild());
  EXPECT_EQ(GridText(*browser.Grid1, "子件编号"), "A; M; N");
  browser.cBH->SetText("none");
  browser.RunQuery();
  EXPECT_FALSE(browser.HasDataRows());
  EXPECT_EQ(Find<TCDBEdit>(browser, "edtMC").Text(), "");
}

TEST_P(BomTools, WhereUsedListsEachUseAndOpensItsBom) {
  // M stands twice in P->B. Each line must give a row of its own, with the usage 1/3 still written
  // as a fraction.
  AddBom("P->B", "M|1/3; N; M|2");
  auto& report = OpenReport<TfbYZLInBomBiao>();
  report.cPM->SetText("M");
  report.RunQuery();
  EXPECT_EQ(GridText(*report.Grid1), "A||灯座|3; P||台灯|1; P|B|台灯|1/3; P|B|台灯|2");
  DoubleClickAt(*report.Grid1, report.Grid1->CellRect(0, 3).center());
  EXPECT_EQ(OpenedBom(), "P->B");
}

TEST_P(BomTools, ReplacesAComponentInTheTickedBoms) {
  AddBom("P->B", "M|1; M|2");
  Run("UPDATE BOMDB_ITEM SET 成本价=3 WHERE 子件编号='M'");
  Run("UPDATE SPMCB SET 成本价=11 WHERE 物料编号='A'");
  ExpectForm<TfChangYZLInBom>([&](TfChangYZLInBom& dialog) {
    const auto replace = [&](const char* message) {
      ExpectMessage(message);
      Click(dialog, "BitBtn1");
    };
    replace("请选择要替换的物料");
    Type(dialog, "cPM", "M\n");
    EXPECT_EQ(GridText(*dialog.Grid1, "编号,用量"), "A->|3; P->|1; P->B|1; P->B|2");
    // Rows 2 and 3 are P-> and the first of the two lines of P->B; A-> stays unticked.
    for (const int row : {2, 3}) ClickAt(*dialog.Grid1, dialog.Grid1->CellRect(4, row).center());
    KeepPicture(dialog, "material_replacement");
    replace("请选择替换后的物料");
    dialog.cPM2->SetText("M");
    replace("被替换物料与替换物料相同");
    dialog.cPM2->SetText("A");
    // The lines of P-> vanish while its row is still ticked in the grid, so the message below
    // counts 1 and not 2.
    Run("DELETE FROM BOMDB_ITEM WHERE 编号='P->'");
    replace("替换完毕,共替换 1 条记录");
    Click(dialog, "BitBtn2");
  });
  ShowModalForm(TfChangYZLInBom::Class());
  // One row of P->B was ticked, yet both its lines now hold A: the replacement covers the whole
  // BOM. Name, unit, cost and BOM come from the new material, which is why the cost goes from 3 to
  // 11.
  EXPECT_EQ(Rows("SELECT 子件编号,子件名称,单位,成本价,BOM FROM BOMDB_ITEM WHERE 编号='P->B'"),
            "A|灯座|个|11|A->; A|灯座|个|11|A->");
  EXPECT_EQ(Rows("SELECT 编号 FROM BOMDB_ITEM WHERE 子件编号='M'"), "A->");
}

TEST_P(BomTools, ReplacementLeavesAuditedBomsAndStampsAndLogsTheOthers) {
  AddBom("P->B", "M|1; M|2");
  Run("UPDATE BOMDB SET 审核='张三' WHERE 编号 IN ('A->', 'P->')");
  ExpectForm<TfChangYZLInBom>([&](TfChangYZLInBom& dialog) {
    Type(dialog, "cPM", "M\n");
    for (int row = 1; row < dialog.Grid1->RowCount(); ++row) {
      ClickAt(*dialog.Grid1, dialog.Grid1->CellRect(4, row).center());
    }
    dialog.cPM2->SetText("N");
    ExpectMessage("替换完毕,共替换 2 条记录;2 个BOM已审核了,没有替换");
    Click(dialog, "BitBtn1");
    EXPECT_EQ(GridText(*dialog.Grid1, "编号"), "A->; P->") << "the audited BOMs still use the material";
    Click(dialog, "BitBtn2");
  });
  ShowModalForm(TfChangYZLInBom::Class());
  EXPECT_EQ(Rows("SELECT 编号, 子件编号 FROM BOMDB_ITEM WHERE 子件编号 IN ('M', 'N') ORDER BY 编号, ID"),
            "A->|M; A->|N; P->|M; P->B|N; P->B|N");
  // Two lines of P->B changed in one go, but its revision rises just once, from NULL to 1. The
  // audited BOMs get no stamp.
  EXPECT_EQ(
      Rows("SELECT 编号, 修改人, 修改版次, CASE WHEN 修改时间 IS NULL THEN 0 ELSE 1 END FROM BOMDB ORDER BY 编号"),
      "A->|NULL|NULL|0; P->|NULL|NULL|0; P->B|" + CurrentUser() + "|1|1");
  EXPECT_EQ(Rows("SELECT 操作员, 类型, 动作, 描述 FROM LOG"),
            CurrentUser() + "|信息|修改|修改BOM(产品资料表):P->B,子件 M 换为 N");
}

TEST_P(BomTools, EditsTheSubstitutesOfAMaterialTogether) {
  Run("INSERT INTO BOMTHB (物料编号,替代编号) VALUES ('M','N'),('M','A'),('N','M')");
  auto& list = OpenReport<TfBTHBiao>();
  ExpectForm<TfAddBTH>([](TfAddBTH& editor) {
    Type(editor, "cbxWL", "M\t");
    EXPECT_EQ(GridText(*editor.Grid1, "替代编号"), "N; A");
    editor.Grid1->HideEditor();
    editor.Grid1->SetNewCell("替代编号", 1, {});
    EnterRows(*editor.Grid1, "替代编号", "P; N");
    Click(editor, "aSave");
  });
  Click(list, "aAdd");
  // Saving replaces the substitutes of M as a set: A, no longer in the grid, is gone, and the rows
  // of M now follow that of N, which is left alone.
  EXPECT_EQ(Rows("SELECT 物料编号,替代编号,品名规格 FROM BOMTHB ORDER BY ID"), "N|M|NULL; M|P|台灯; M|N|电线");
}

TEST_P(BomTools, SubstitutesWrittenAnewKeepTheirCreators) {
  Run("INSERT INTO BOMTHB (物料编号,替代编号,制单,建档时间) VALUES ('M','N','张三','2025-01-02 08:00:00')");
  SignInAs("李四", {{557, 0xFFFF}});
  ExpectForm<TfAddBTH>([](TfAddBTH& editor) {
    EnterRows(*editor.Grid1, "替代编号", "P", 2);
    Click(editor, "aSave");
  });
  EXPECT_TRUE(ShowDataEditForm(TfAddBTH::Class(), "M"));
  // N was there before and keeps its creator and time, gaining only a modifier. P is new, so the
  // signed-in user is its creator and nobody its modifier.
  EXPECT_EQ(Rows("SELECT 替代编号,制单,建档时间,修改人 FROM BOMTHB ORDER BY ID"),
            "N|张三|2025-01-02 08:00:00|李四; P|李四|2025-03-03 09:00:00|NULL");
}

TEST_P(BomTools, TheFirstSubstituteOfAMaterialTakesTheEntryRight) {
  Run("INSERT INTO BOMTHB (物料编号,替代编号) VALUES ('N','M')");
  SignInAs("工程师", {{557, 0xFFFF & ~int(ListRight::kEntry)}});
  auto& list = OpenReport<TfBTHBiao>();
  ExpectForm<TfAddBTH>([&](TfAddBTH& editor) {
    // The editor opens on N, but M has no substitutes yet, so saving under M counts as an entry
    // and not as an edit.
    editor.cbxWL->SetNewText("M");
    EnterRows(*editor.Grid1, "替代编号", "N");
    ExpectMessage("不具有录入权限");
    Click(editor, "aSave");
    editor.Close();
  });
  list.RefreshData();
  Click(list, "aEdit");
  EXPECT_EQ(Rows("SELECT 物料编号 FROM BOMTHB"), "N");
}

TEST_P(BomTools, CycleCheckFollowsTheNamedAndTheDefaultBom) {
  const auto cycles = [] {
    QStringList texts;
    for (const BomCycle& cycle : FindBomCycles(*HostDB)) texts << cycle.bom + ":" + cycle.path.join("");
    return texts.join(u' ');
  };
  EXPECT_EQ(cycles(), "");
  // A->2 leads to P, and P-> leads back to A, hence the path A, P, A. Starting from P, the line
  // names no BOM, so A's default A-> is taken, which ends in M and N.
  AddBom("A->2", "P");
  EXPECT_EQ(cycles(), "A->2:APA");  // although P's own BOM is sound
  AddBom("P->", "A|1||A->2");
  EXPECT_EQ(cycles(), "A->2:APA P->:PAP");
  AddBom("P->", "A|1||A->");
  // With A->2 ticked, P-> is reported again, although its line names the versionless A->.
  AddBom("A->2", "P", "√");
  EXPECT_EQ(cycles(), "A->2:APA P->:PAP");
  // A sub-assembly that was found sound is not so under another version of its own part.
  AddBom("A->2", "M");
  // B-> is sound because it takes C by the default C->, which holds only M. C->2 starts from C
  // itself and meets C again below B.
  AddBom("B->", "C");
  AddBom("C->", "M");
  AddBom("C->2", "B");
  EXPECT_EQ(cycles(), "C->2:CBC");
}

TEST_P(BomTools, CycleWindowWritesOutEachPath) {
  auto& window = static_cast<TfrmDctBom&>(*OpenSingleForm(TfrmDctBom::Class()));
  Click(window, "btnStart");
  EXPECT_EQ(window.meoLine->Text(), "没检测到死锁");
  AddBom("A->", "A");
  Click(window, "btnStart");
  // P-> is reported too, though its path never returns to P: it is enough that it runs into the
  // cycle of A.
  EXPECT_EQ(SplitLines(window.meoLine->Text()).join(u'|'),
            "开始检测....A->|A|A...存在死锁|结速检测A->||开始检测....P->|P|A|A...存在死锁|结速检测P->");
  EXPECT_EQ(window.stsProgress->Caption() + window.stsLastCycle->Caption(), "检测完成检测到死锁:A");
}

}  // namespace
}  // namespace pelmora
