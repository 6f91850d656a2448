/*
 * Builds small grids on a form from text descriptions, drives them with simulated keys, typed text
 * and direct cell writes, and compares the result with literal strings. Shown() gives the filled
 * rows with cells parted by "|" and rows by ";". Cell calls take the column before the row; data
 * rows start at 1. Hand-overs gather in the form's log, and expected messages are announced before
 * the step that raises them.
 */
#include "controls/data/multi_strings.h"
#include "controls/edits/inplace_edit.h"
#include "grid_fixture.h"

namespace pelmora {
namespace {

class GridEditing : public GridTest {
 protected:
  // Adds "end" and "set" entries to the log that already receives "script" entries, so one string
  // proves the order of all three.
  void LogHandOvers() {
    grid->OnEndEdit = [this](TObject*, TControl*, int, int, const QString& text) { form->log << "end " + text; };
    grid->OnSetEditScript = [this](TObject*, int, int, const QString& text) { form->log << "set " + text; };
  }
  // Emptying the log while reading it makes each check cover only what happened since the previous
  // one.
  QString TakeLog() const { return std::exchange(form->log, {}).join("; "); }

  // Each inner list is one field with its heading at index 0, so index 2 across the lists is the
  // record B2, 垫圈, 片.
  void GiveMaterials(int col) const {
    auto table = std::make_shared<TMultiStrings>();
    table->SetCount(3);
    (*table)[0] = {"编号", "A1", "B2"};
    (*table)[1] = {"名称", "螺钉", "垫圈"};
    (*table)[2] = {"计量单位", "个", "片"};
    grid->SetGridObjects(col, table);
  }
};

TEST_F(GridEditing, TypedNumbersRunThroughFormulasIntoTheTotal) {
  MakeGrid(
      "单位用量 DataType = cdNumeric; 数量 DataType = cdNumeric;"
      "用量 DataType = cdNumeric Script = '[单位用量]*[数量]' DispZero = True IgnoreZero = True Total = True;"
      "损耗量 DataType = cdNumeric; 需求量 DataType = cdNumeric Script = '用量+损耗量' Decimal = 3",
      "ValidMaxPos = True FixBottomRow = 1");
  // Characters that are no digits drop out, leaving 10001. The product 1250.125 is rounded to
  // 1250.13, and the last column adds that rounded value: with three decimals it would otherwise
  // show 1250.125.
  Type(*grid, "0.125\n1x00个01\n");
  EXPECT_EQ(Shown(), "0.125|10001|1,250.13||1250.13");
  EXPECT_EQ(grid->GetBCell("用量"), "1,250.13");
  grid->DeleteLine(1);
  EXPECT_EQ(grid->GetBCell("用量"), "");
}

TEST_F(GridEditing, FormulasEndAndFailQuietly) {
  MakeGrid(
      "数量 DataType = cdNumeric; 单价 DataType = cdNumeric Script = '金额/数量';"
      "金额 DataType = cdNumeric Script = '数量*单价'; COLOR; 标签 Script = 'COLOR+COL3+后缀'");
  // Answers names that are no column. The "?" would appear in 标签 if COLOR or COL3, the column at
  // index 3, were asked for here.
  grid->OnGetValue = [](TObject*, const QString& name, Variant& value) { value = name == "后缀" ? "!" : "?"; };
  Fill("4|2|8");
  // The steps build on each other. 单价 and 金额 refer to one another, yet the edited one keeps its
  // value: 10/4 gives 2.5, then 4*3 gives 12. Dividing by zero leaves blanks.
  const struct {
    const char *header, *text, *row;
  } steps[] = {{"金额", "10", "4|2.5|10||"},
               {"单价", "3", "4|3|12||"},
               {"COLOR", "红", "4|3|12|红|红红!"},
               {"数量", "0", "0|||红|红红!"}};
  for (const auto& step : steps) {
    grid->SetNewCell(step.header, 1, step.text);
    EXPECT_EQ(Shown(), step.row);
  }
}

TEST_F(GridEditing, ATotalPutsUpWithHalfANumberUntilTheEditorCloses) {
  MakeGrid("数量 DataType = cdNumeric Total = True; 备注", "FixBottomRow = 1");
  Type(*grid, ".5");
  EXPECT_EQ(grid->GetBCells(0), "0.5");
  // The cell now holds ".5-", which is no number; the complaint waits for Down to close the
  // editor, and the total then loses the 0.5.
  Type(*grid, "-");
  ExpectMessage(".5-");
  Press(*grid, "Down");
  EXPECT_EQ(grid->GetBCells(0), "");
  Type(*grid, "2");
  grid->SetNewCells(0, 1, "1");
  EXPECT_EQ(grid->GetBCells(0), "3");
}

TEST_F(GridEditing, OnlyAChangedCellIsHandedOver) {
  MakeGrid("编号 DataType = cdDropDown; 名称; 单位 AfterSetRun = True");
  LogHandOvers();
  // The middle write logs nothing, because 名称 is neither a drop-down column nor marked
  // AfterSetRun.
  grid->SetNewCells(0, 2, "A1");
  grid->SetNewCells(1, 2, "螺钉");
  grid->SetNewCells(2, 2, "个");
  EXPECT_EQ(TakeLog(), "script 0,2; set A1; script 2,2; set 个");
  grid->SetRow(2);
  EXPECT_TRUE(grid->InEdit());
  Press(*grid, "Return, F2, Return");
  EXPECT_EQ(TakeLog(), "");
  // The cell takes the text at once, but the hand-over waits until focus leaves the grid.
  Commit(*grid, "千克");
  EXPECT_EQ(grid->GetCells(2, 2), "千克");
  Find<TEdit>(*form, "Other").SetFocus();
  EXPECT_EQ(TakeLog(), "end 千克; script 2,2; set 千克");
  EXPECT_FALSE(grid->InEdit());
}

TEST_F(GridEditing, CompositionOpensNothingAndReadOnlyCellsTakeNothing) {
  MakeGrid("名称; 锁定 TmpRdOnly = True");
  Fill("旧|x");
  Compose(*grid, "luo'ding");
  EXPECT_FALSE(grid->InEdit());
  Commit(*grid, "螺钉");
  Press(*grid, "Return, F2");
  Type(*grid, "y改");
  EXPECT_EQ(Shown(), "螺钉|x");
  Column(1).SetTmpRdOnly(false);
  Type(*grid, "z");
  EXPECT_EQ(Shown(), "螺钉|z");
}

TEST_F(GridEditing, ADuplicateKeyIsRefusedWhenTheEditorCloses) {
  MakeGrid("编号; 名称", "Unique = True ValidMaxPos = True");
  Fill("A1; B; C");
  LogHandOvers();
  grid->SetRow(2);
  Type(*grid, "A10");
  Press(*grid, "Down");
  EXPECT_EQ(TakeLog(), "end A10; script 0,2; set A10");
  // Keys compare without regard to case, so "a1" collides with A1 in row 1 and row 3 keeps C.
  // Writing "a1" into row 1 itself later is no duplicate.
  Type(*grid, "a1");
  ExpectMessage("此数据已在第 1 行");
  Press(*grid, "Down");
  ExpectMessage("此数据已在第 2 行");
  grid->SetNewCells(0, 4, "A10");
  EXPECT_EQ(TakeLog(), "");
  grid->SetNewCells(0, 1, "a1");
  EXPECT_EQ(Shown(), "a1|; A10|; C|");
}

TEST_F(GridEditing, APickFillsTheRowThatWasEdited) {
  MakeGrid("编号 DataType = cdDropDownAndMate AfterRowScript = '计量单位:单位,颜色'; 名称; 单位",
           "ValidMaxPos = True MaxRight = 0");
  GiveMaterials(0);
  // Part of a name is enough to find the record. 计量单位 reaches 单位 through the script, and 颜色, which
  // has no column here, does no harm.
  Type(*grid, "垫\n");
  EXPECT_EQ(Shown(), "B2|垫圈|片");
  grid->Reset2();
  Type(*grid, "a");
  Find<TEdit>(*form, "Other").SetFocus();
  EXPECT_EQ(Shown(), "A1|螺钉|个");
}

TEST_F(GridEditing, HandlersMayChangeTheRowsDuringTheHandOver) {
  MakeGrid("编号; 名称", "ValidMaxPos = True");
  Fill("A; B; C");
  const auto edit_with = [&](std::function<void(int row)> handler) {
    // Captures by copy because the grid keeps the handler after edit_with has returned and its
    // parameter is gone.
    grid->OnEndEdit = [=](TObject*, TControl*, int, int row, const QString&) { handler(row); };
    // Without this, the third run would type "x" over an "x", and an unchanged cell is not handed
    // over.
    grid->SetCells(1, 2, "");
    grid->FocusCell(1, 2);
    Type(*grid, "x");
    Press(*grid, "Down");
    EXPECT_FALSE(grid->InEdit());
    return Shown() + " / " + TakeLog();
  };
  // The edited row moves from 2 to 3, and the script follows it. When the handler deletes the row
  // or resets the grid, no script runs; when it throws, "x" stays in the cell.
  EXPECT_EQ(edit_with([&](int) { grid->InsertLine(1, 1); }), "|; A|; B|x; C| / script 1,3");
  EXPECT_EQ(edit_with([&](int row) { grid->DeleteLine(row); }), "|; B|x; C| / ");
  EXPECT_EQ(edit_with([&](int) { grid->Reset(); }), " / ");
  Fill("A; B");
  ExpectMessage("不行");
  EXPECT_EQ(edit_with([](int) { throw Exception("不行"); }), "A|; B|x / ");
}

TEST_F(GridEditing, InsertsAndDeletesRowsByKeys) {
  MakeGrid("编号", "ValidMaxPos = True RowCount = 2");
  Fill("A; B; C");
  for (int row = 1; row <= 3; ++row) grid->SetIDs(0, row, 10 * row);
  grid->OnCanDelete = [&](TObject*, int line, int) { return grid->GetCells(0, line) != "C"; };
  // Ctrl+Ins inserts above the current row, Ctrl+Alt+Ins below it.
  Press(*grid, "Down, Ctrl+Ins, Down, Ctrl+Alt+Ins");
  EXPECT_EQ(Shown(), "A; ; B; ; C");
  // The cursor stays on row 3: B goes, then the empty row, then C is refused by OnCanDelete. Only
  // B had an ID, so only 20 is recorded.
  Press(*grid, "Ctrl+Del, Ctrl+Del, Ctrl+Del, Down, Ctrl+Del");
  EXPECT_EQ(Shown(), "A; ; C");
  EXPECT_EQ(grid->RowCount(), 5) << "the empty row stays";
  EXPECT_EQ(grid->DeletedIds(), std::vector{20});
  // Resetting records the remaining IDs too, even that of C, which the keys could not delete.
  grid->Reset2();
  EXPECT_EQ(grid->DeletedIds(), (std::vector{20, 10, 30}));
}

TEST_F(GridEditing, QuietWritesStillCountTheRowsAndReachTheEditor) {
  MakeGrid("编号; 名称", "ValidMaxPos = True");
  Fill("A|a; B|b; C|c");
  {
    const GridCells::QuietWrites quiet(*grid);
    grid->SetCells(1, 1, "a2");
    grid->DeleteLine(3);
    grid->SetCells(0, 3, "D");  // in the place of a row that went
    grid->SetCells(0, 4, "E");
  }
  EXPECT_EQ(Shown(), "A|a2; B|b; D|; E|");
  EXPECT_EQ(grid->RowCount(), 6) << "an empty row follows";

  grid->FocusCell(1, 2);
  Type(*grid, "x");
  {
    const GridCells::QuietWrites quiet(*grid);
    grid->SetCells(1, 2, "b2");
  }
  EXPECT_EQ(grid->InplaceEditor()->GetText(), "b2");
}

// Only a filled key cell brings a written row into use, and an empty row then follows it.
TEST_F(GridEditing, ARowWriteCountsTheRowByItsKey) {
  const struct {
    const char *columns, *key;
    QStringList texts;
    // max_pos is one past the last row in use: 1 when the key cell stayed empty, 2 when row 1
    // counts.
    int max_pos, row_count;
  } cases[] = {
      {"编号; 名称; 数量", "名称", {"A", "", "1"}, 1, 3},
      {"编号; 名称; 数量", "名称", {"", "b"}, 2, 3},
      {"No DataType = cdSequence; 编号; 名称", "", {"", "", "a"}, 1, 3},
      {"No DataType = cdSequence; 编号; 名称", "", {"", "A"}, 2, 3},
      {"code; CODE; 数量", "CODE", {"x", "", "1"}, 1, 3},  // the first header alike in letters is not the key
      {"code; CODE; 数量", "CODE", {"", "x"}, 2, 3},
  };
  for (const auto& c : cases) {
    MakeGrid(c.columns, QString("ValidMaxPos = True RowCount = 2 KeyCell = '%1'").arg(c.key));
    grid->SetRowCells(1, c.texts);
    EXPECT_EQ(std::pair(grid->GetMaxPos(), grid->RowCount()), std::pair(c.max_pos, c.row_count))
        << c.columns << " " << c.texts.join(u'|').toStdString();
    form->Free();
  }
}

TEST_F(GridEditing, ResetKeepsWhatBelongsToTheColumns) {
  MakeGrid("No DataType = cdSequence; 编号; 项目 ContainData = True",
           "RowCount = 50 FixBottomRow = 1 SumText = '合计'");
  // Writing starts at column 1, so 税率 lands in the ContainData column and survives the clearing,
  // while A does not.
  grid->SetRowCells(1, QStringList{"A", "税率"}, 1);
  grid->SetTags(2, 1, 5);
  grid->SetBCells(2, "9");
  // Leaves an editor open in a row that the reset removes; its "x" must not be written back
  // afterwards.
  grid->FocusCell(1, 40);
  Type(*grid, "x");
  grid->Perform(CDBClearData);
  EXPECT_EQ(grid->GetRows(1).Lines().join(u'|'), "1||税率");
  EXPECT_EQ(std::tuple(grid->GetTags(2, 1), grid->GetBCells(1), grid->GetBCells(2)), std::tuple(0, "合计", ""));
  EXPECT_EQ(std::tuple(grid->RowCount(), Cursor(), grid->GetCells(1, 40)), std::tuple(11, "1,1", ""));
}

TEST_F(GridEditing, TheEditorMakesRoomForTreeAndLines) {
  MakeGrid("编号 Width = 120; 备注 DataType = cdMemo", "TreeCol = '编号'");
  Fill("A|一\r\n二\r\n三");
  grid->SetRowLevels(1, 2);
  Press(*grid, "F2");
  EXPECT_EQ(grid->InplaceEditor()->Left(), 43);
  Press(*grid, "Return, F2");
  EXPECT_GT(grid->InplaceEditor()->Height(), 2 * grid->DefaultRowHeight());
}

TEST_F(GridEditing, AddressesCellsByHeader) {
  MakeGrid("Code; 名称", "KeyCell = '名称'");
  // With -1 as column the text goes to the key column 名称, and the cursor moves on to row 2.
  grid->Perform(CDBSetText, "甲", -1);
  EXPECT_EQ(Cursor(), "0,2");
  grid->SetValueCell("CODE", 1, "A");
  EXPECT_EQ(grid->GetValueCell("名称", 1), "甲");
  EXPECT_THROW(grid->GetValueCell("无", 1), EListError);
  EXPECT_THROW(grid->SetValueCell("无", 1, "x"), EListError);
  // Unlike GetValueCell, this getter answers an unknown header with an empty text.
  EXPECT_EQ(grid->GetValueCells("无", 1), "");
  // The lookup follows the current header text, so the name that threw above now finds column 0.
  Column(0).SetDispText("无");
  EXPECT_EQ(grid->GetValueCell("无", 1), "A");
}

}  // namespace
}  // namespace pelmora
