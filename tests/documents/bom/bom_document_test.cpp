/*
 * Checks how a BOM is entered, stored, loaded, copied and deleted, in the single window and in the
 * batch window with its tree. Its number is the product, "->" and the version, so version B of P
 * is P->B and the unnamed version is P->. A save also carries changed names and units into the
 * material table SPMCB, so several tests read that back along with BOMDB and BOMDB_ITEM.
 */
#include "documents/bom/bom_batch_editor.h"
#include "documents/bom/bom_fixture.h"
#include "documents/bom/bom_source.h"
#include "frame/data/queries.h"

namespace pelmora {
namespace {

class BomDocument : public BomFixture {
 protected:
  QString Flags() { return Rows("SELECT 编号,默认使用 FROM BOMDB WHERE 产品编号='P' ORDER BY ID"); }

  static void EnterVersion(TfdBomDan& bom, const QString& version, bool is_default) {
    bom.cbxProductCode->SetNewText("P");
    bom.edtEdition->SetText(version);
    bom.CheckBox1->SetChecked(is_default);
    EnterRows(*bom.Grid1, "子件编号,用量", "N|1");
  }
};
ON_BOTH_ENGINES(BomDocument);

TEST_P(BomDocument, StoresFractionsAndLoadsWhatWasStored) {
  auto& bom = OpenDocument<TfdBomDan>();
  EXPECT_EQ(ListOf(*bom.cbxProductCode), "P");
  EXPECT_EQ(ListOf(OpenCell(*bom.Grid1, "子件编号", 1)), "M,N");
  bom.Grid1->HideEditor();
  bom.cbxProductCode->SetNewText("P");
  Type(bom, "edtEdition", "B");
  EnterRows(*bom.Grid1, "子件编号,用量,损耗量", "M|1/3|; A|0.000125|; N|2|0.5");
  Type(bom, "edtZJRG", "4");
  // M costs 3 × 1/3 = 1, A has no cost and N costs 4 × (2 + 0.5) = 10, since the loss is added to
  // the quantity; these 11 and the 4 typed into edtZJRG make 15.
  EXPECT_EQ(bom.edtHJCB->Text(), "15");
  bom.Grid1->SetValueCells("BOM", 2, {});
  Click(bom, "aSave");
  EXPECT_EQ(Rows("SELECT 编号,产品名称,产品类别,基数,直接材料成本 FROM BOMDB WHERE 版本号='B'"), "P->B|台灯|成品|1|11");
  EXPECT_EQ(Rows("SELECT 子件名称,用量,基数 FROM BOMDB_ITEM WHERE 编号='P->B' ORDER BY ID"),
            "螺丝|1/3|1; 灯座|0.000125|1; 电线|2|1");

  // Lines keep the costs they were saved with, so the 3 and 4 expected below must outlast this
  // change.
  Run("UPDATE SPMCB SET 成本价=100");
  bom.Grid1->Columns()[0]->SetIndex(bom.Grid1->ColCount() - 1);  // the key's script now comes after all other cells
  bom.OpenBill("P->B");
  EXPECT_EQ(GridText(*bom.Grid1, "用量,成本价,类别,BOM"), "1/3|3|原材料|; 0.000125||半成品|; 2|4|原材料|");
  EXPECT_EQ(bom.edtEdition->Text() + "|" + bom.edtZJZL->Text(), "B|11");
  EXPECT_FALSE(bom.IsModified());
  bom.Grid1->DeleteLine(3);
  EXPECT_EQ(bom.edtZJZL->Text(), "1");

  bom.Grid1->SetValueCells("损耗量", 1, "1.2.3");
  ExpectMessage("1.2.3");
  EXPECT_EQ(bom.CheckSaveBill(SaveMode::kAtOnce), SaveResult::kRefused);

  // The decimals of quantities, changed while the window is open, leave the exact rates alone.
  IniFile edited(HomePath("system.ini"));
  edited.WriteString("display", "DEC", "2");
  edited.WriteString("display", "WIDEZERO", "1");
  edited.Save();
  // Answering no discards the deleted line and the bad 1.2.3, so all three stored lines are there
  // again.
  ExpectMessage("单据数据已改动,是否保存这张单据", mrNo);
  Click(bom, "aNew");
  bom.OpenBill("P->B");
  EXPECT_EQ(GridText(*bom.Grid1, "用量"), "1/3; 0.000125; 2");
}

TEST_P(BomDocument, ASaveWritesBackOnlyWhatTheUserChangedAndNeverAnEmptyName) {
  // A line of an old name, and one stored without a name or unit.
  Run("UPDATE BOMDB_ITEM SET 子件名称='旧螺丝', 单位='个' WHERE 编号='A->' AND 子件编号='M'");
  const Sql materials = "SELECT 品名规格, 计量单位 FROM SPMCB WHERE 物料编号 IN ('M', 'N') ORDER BY 物料编号";
  auto& bom = OpenDocument<TfdBomDan>();
  bom.OpenBill("A->");
  EXPECT_EQ(GridText(*bom.Grid1, "子件编号,子件名称,单位"), "M|旧螺丝|个; N||");
  // Only the quantity changes here, so neither the old name 旧螺丝 nor the missing name of N may
  // reach SPMCB.
  bom.Grid1->SetValueCells("用量", 2, "0.6");
  bom.SetModified();
  Click(bom, "aSave");
  EXPECT_EQ(Rows("SELECT 用量 FROM BOMDB_ITEM WHERE 编号='A->' ORDER BY ID"), "3; 0.6");
  EXPECT_EQ(Rows(materials), "螺丝|粒; 电线|米") << "the lines were loaded so, not changed";

  bom.Grid1->SetValueCells("子件名称", 1, "螺丝 M3");
  // An emptied unit is not written back: M keeps 粒 in SPMCB.
  bom.Grid1->SetValueCells("单位", 1, "");
  bom.Grid1->SetValueCells("子件名称", 2, "电线 1.5");
  bom.SetModified();
  Click(bom, "aSave");
  EXPECT_EQ(Rows(materials), "螺丝 M3|粒; 电线 1.5|米");
}

TEST_P(BomDocument, ALineCopiedFromAnotherBomWritesBackOnlyWhatTheUserChanged) {
  Run("UPDATE BOMDB_ITEM SET 子件名称='旧螺丝', 单位='个' WHERE 编号='A->' AND 子件编号='M'");
  Run("UPDATE BOMDB_ITEM SET 子件名称='旧电线' WHERE 编号='A->' AND 子件编号='N'");
  auto& bom = OpenDocument<TfdBomDan>();
  ExpectForm("TfrmPopForm", [&](TForm&) { Type(bom, "cbxSelectDJ", "A->\n"); });
  Click(bom, "aCopyFrom");
  ASSERT_EQ(GridText(*bom.Grid1, "子件编号,子件名称,单位"), "M|旧螺丝|个; N|旧电线|");
  bom.edtEdition->SetText("C");
  bom.Grid1->SetValueCells("子件名称", 2, "电线 2.5");
  Click(bom, "aSave");
  EXPECT_EQ(Rows("SELECT 编号, 子件名称 FROM BOMDB_ITEM WHERE 编号 LIKE 'A->_' ORDER BY ID"),
            "A->C|旧螺丝; A->C|电线 2.5");
  EXPECT_EQ(Rows("SELECT 品名规格, 计量单位 FROM SPMCB WHERE 物料编号 IN ('M', 'N') ORDER BY 物料编号"),
            "螺丝|粒; 电线 2.5|米")
      << "the copied lines' old names were the other BOM's, not this one's user's";
}

TEST_P(BomDocument, OffersToLoadAVersionThatExists) {
  auto& bom = OpenDocument<TfdBomDan>();
  ExpectMessage("BOM已存在,要调入吗", mrNo);
  // P with an empty version gives the number P->, which is stored already, hence the question.
  Type(bom, "cbxProductCode", "P\t");
  EXPECT_EQ(bom.cbxProductCode->Text() + bom.Number(), "");
  ExpectMessage("BOM已存在,要调入吗", mrYes);
  Type(bom, "cbxProductCode", "P\t");
  EXPECT_EQ(GridText(*bom.Grid1, "子件编号,用量"), "A|2; M|1");
}

TEST_P(BomDocument, KeepsOneDefaultVersion) {
  auto& bom = OpenDocument<TfdBomDan>();
  EnterVersion(bom, "B", true);
  Click(bom, "aSave");
  Click(bom, "aNew");
  EnterVersion(bom, "C", false);
  Click(bom, "aSave");
  EXPECT_EQ(GetSQLValue(DefaultBomQuery("P")), "P->B");

  bom.OpenBill("P->");
  EXPECT_FALSE(bom.CheckBox1->Checked());
  bom.SetModified();
  Click(bom, "aSave");
  EXPECT_EQ(Flags(), "P->|F; P->B|√; P->C|");
}

TEST_P(BomDocument, IsNotSavedWhenTheOtherVersionsKeepTheirMark) {
  auto& bom = OpenDocument<TfdBomDan>();
  EnterVersion(bom, "B", true);
  const AnyMessages messages;
  // Each turn makes the save fail one statement later, until the save has fewer statements than
  // that and goes through. After a failure the window still holds a new bill, so the next turn
  // saves the same input again.
  for (int statement = 1; bom.IsNewBill(); ++statement) {
    // Asked before the failure is set up, so that this query is not the one to fail; the unchanged
    // row shows that the attempt before was undone as a whole.
    EXPECT_EQ(Flags(), "P->|NULL") << statement;
    const FailingStatement failure(*HostDB, statement);
    bom.CheckSaveBill(SaveMode::kAtOnce);
  }
  EXPECT_EQ(Flags(), "P->|F; P->B|√");
}

TEST_P(BomDocument, PicksTheBomOfALine) {
  AddBom("A->2", "N");
  auto& bom = OpenDocument<TfdBomDan>("P->");
  ExpectPicker("Down, Return");
  ClickBomButton(*bom.Grid1, 1);
  ExpectPicker("Esc");
  ClickBomButton(*bom.Grid1, 1);
  Click(bom, "aSave");
  EXPECT_EQ(Rows("SELECT BOM FROM BOMDB_ITEM WHERE 子件编号='A'"), "A->2");
}

TEST_P(BomDocument, HidesCostsWithoutThePriceRight) {
  SignInAs("文员", {{15, 0xFF}});
  auto& bom = OpenDocument<TfdBomDan>();
  EXPECT_FALSE(bom.edtZJZL->Visible() || bom.edtHJCB->Visible() || Find<TControl>(bom, "lblZJRG").Visible());
}

class BomBatch : public BomDocument {
 protected:
  // The index counts from the top, children included: 0 Bom, 1 A->, 2 M, 3 N, 4 P->, 5 A, 6 M.
  TTreeNode& Node(int index) { return *editor_.List->Items().Item(index); }
  QPoint PlaceOf(int index) {
    Node(index).MakeVisible();
    return Node(index).DisplayRect().center();
  }
  QString TreeText() {
    QStringList texts;
    for (const TTreeNode* node : editor_.List->Items().All()) texts << node->Text();
    return texts.join(u' ');
  }
  void DragToLines(int index) {
    // Both ends are given in the tree's coordinates, hence the way through the screen for the drop
    // point.
    DragMouse(*editor_.List, PlaceOf(index), editor_.List->ScreenToClient(editor_.Grid1->ClientToScreen({100, 100})));
  }

  TfdBomBatch& editor_ = OpenDocument<TfdBomBatch>();
};
ON_SQLITE(BomBatch);

TEST_P(BomBatch, BuildsABomByDraggingAndKeepsTheTreeInStep) {
  EXPECT_EQ(TreeText(), "Bom A-> M N P-> A M");
  // A-> is dragged three times: yes copies its children M and N, cancel adds nothing, no adds A
  // itself without a quantity.
  for (const int answer : {mrYes, mrCancel, mrNo}) {
    ExpectMessage("复制其子件吗?", answer);
    DragToLines(1);
  }
  DragToLines(3);
  DragToLines(0);
  EXPECT_EQ(GridText(*editor_.Grid1, "子件编号,子件名称,用量"), "M|螺丝|3; N|电线|0.5; A|灯座|; N|电线|");

  EnterVersion(editor_, "B", true);
  Click(editor_, "aSave");
  EXPECT_EQ(Flags(), "P->|F; P->B|√");
  EXPECT_EQ(TreeText(), "Bom A-> M N P-> A M P->B A N N N");
  // Node 8 is the A below P->B; the deletion still takes the open document P->B, not A->.
  editor_.List->SetSelected(&Node(8));
  ExpectMessage("要删除这张单吗?", mrYes);
  Click(editor_, "aDel");
  EXPECT_EQ(TreeText(), "Bom A-> M N P-> A M");
}

TEST_P(BomBatch, OpensTheBomOfANodeWithoutDroppingEdits) {
  // Node 5 is a child of P->, and a double click on it opens P->, whose two lines leave row 3
  // free.
  DoubleClickAt(*editor_.List, PlaceOf(5));
  EnterRows(*editor_.Grid1, "子件编号,用量", "N|9", 3);
  ExpectMessage("是否保存", mrYes);
  DoubleClickAt(*editor_.List, PlaceOf(2));
  EXPECT_EQ(editor_.Number() + GridText(*editor_.Grid1, "子件编号"), "A->M; N");
  EXPECT_EQ(Rows("SELECT 编号 FROM BOMDB_ITEM WHERE 用量='9'"), "P->");

  // A-> matches too but lies above the node just opened, so finding P-> shows that the search goes
  // on from there.
  ExpectInput("输入要查找的编号", "->");
  Press(*editor_.List, "Ctrl+F");
  EXPECT_EQ(editor_.List->Selected()->Text(), "P->");
}

}  // namespace
}  // namespace pelmora
