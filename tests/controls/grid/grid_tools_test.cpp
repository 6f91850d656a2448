/*
 * Exercises the grid's tools: sorting, totals, filters, searching, CSV export, the column list,
 * stored layouts and painting. Most tests compare the shown rows or headers as text before and
 * after a tool runs; the layout tests free the form and build it again to see what was kept, and
 * the painting tests compare pixels.
 */
#include <QTemporaryDir>

#include "grid_fixture.h"
#include "platform/core/files.h"
#include "platform/core/gbk.h"
#include "platform/ui/button.h"

namespace pelmora {
namespace {

using GridTools = GridTest;

TEST_F(GridTools, HeaderClicksSortAndKeepEqualRowsInOrder) {
  MakeGrid("名称; 数量 DataType = cdNumeric", "CanSort = True ValidMaxPos = True");
  Fill("中|1,000; 啊|9; b|; B|9.0");
  grid->SetIDs(0, 1, 70000);
  const struct {
    int col;
    const char* rows;
  } clicks[] = {{1, "b|; 啊|9; B|9.0; 中|1,000"}, {1, "中|1,000; 啊|9; B|9.0; b|"}, {0, "B|9.0; b|; 啊|9; 中|1,000"}};
  // The second click turns the order round but is no plain reversal: 啊 and B both count as 9, and
  // 啊 stays ahead in both directions. An empty number sorts lowest.
  for (const auto& click : clicks) {
    ClickAt(*grid, At(click.col, 0));
    EXPECT_EQ(Shown(), click.rows);
  }
  // The id set on row 1 has followed 中 to row 4.
  EXPECT_EQ(grid->GetIDs(0, 4), 70000);

  grid->SetCells(1, 2, "x");
  // "x" cannot be read as a number; the failed sort must leave the rows in place and the column
  // open for editing.
  EXPECT_THROW(grid->Perform(WMSortCol, 0, 1), EConvertError);
  EXPECT_EQ(Shown(), "B|9.0; b|x; 啊|9; 中|1,000");
  EXPECT_FALSE(Column(1).GetRdOnly());
}

TEST_F(GridTools, TotalRowsFollowTheGroupsAndStayPutInASort) {
  MakeGrid("月 Group = 2; 客户 Group = 1; 金额 DataType = cdCurrency Total = True",
           "Total = True SumText = '总计,合计,小计'");
  const QString rows = "1|甲|10; 1|甲|5; 2|甲|1; 2|乙|7";
  Fill(rows);
  // Group columns are listed by their Group number, not by their position.
  EXPECT_EQ(grid->GetGroupCol(), "客户,月");
  grid->TotalCol();
  grid->Perform(WMCollectTotal);
  grid->Perform(WMSortCol, 0, 2);
  // The sort swaps 5 and 10 inside their group and leaves the total rows below it. The sums build
  // on each other: 5 + 10 = 15 for the month, 15 + 1 = 16 for 甲, 16 + 7 = 23 for the whole.
  EXPECT_EQ(Shown(), "1|甲|5; 1|甲|10; 小计||15; 2|甲|1; 小计||1; |合计|16; 2|乙|7; 小计||7; |合计|7; 总计||23");
  grid->ClearGroup();
  grid->CustomSort("客户", "金额", false);
  // ClearGroup has taken the total rows out, and the amounts run downwards within each customer:
  // 10, 5, 1 for 甲, then 7 for 乙.
  EXPECT_EQ(Shown(), rows);
  grid->Perform(WMRemovesameCol, 0, 1);
  EXPECT_EQ(Shown(), "1|甲|10; 1||5; 2||1; 2|乙|7");
}

TEST_F(GridTools, AHeaderFilterShowsTheRowsWithTheChosenText) {
  MakeGrid("类 Width = 100; 号", "ShowFilter = True CanSort = True");
  Fill("BB|1; B|2; A|3; |4; B|5");
  // The filter button sits at the right end of the 100-pixel header.
  const QPoint button(92, 10);
  ClickAt(*grid, button);
  Press(*grid, "Down, Down, Return");
  EXPECT_EQ(Shown(), "B|2; B|5");
  // Row 1 holds BB, which is no match for B, so the cursor stands on the first row still shown.
  EXPECT_EQ(grid->Row(), 2);
  // The edited row leaves the filter once the cursor moves on, as its text is no longer B; the
  // last step shows that the new text was kept.
  Type(*grid, "Cx");
  Press(*grid, "Down");
  EXPECT_EQ(Shown(), "B|5");
  ClickAt(*grid, button);
  Press(*grid, "Home, Return");
  EXPECT_EQ(Shown(), "BB|1; Cx|2; A|3; |4; B|5");
}

TEST_F(GridTools, AFilterTakesTheRowsItHidesOutOfTheSelection) {
  MakeGrid("类 Width = 100", "ShowFilter = True MultiSelect = True Options = [goRowSelect]");
  Fill("A; B; A");
  grid->SelectRow(1, 3);
  ClickAt(*grid, {92, 10});
  Press(*grid, "Down, Return");
  // Row 2 was selected too but is now hidden; -1 marks the end of the selection.
  EXPECT_EQ(std::tuple(grid->GetSelect(0), grid->GetSelect(1), grid->GetSelect(2)), std::tuple(1, 3, -1));
}

TEST_F(GridTools, FindsFromTheCursorOn) {
  MakeGrid("A; B");
  Fill("x|123; 12|y; z|12");
  const auto find = [&](bool contains) {
    // The handler is handed over before Ctrl+F opens the box it fills in. Ctrl+Home comes first so
    // that each search starts at the top.
    ExpectForm("TfrmFindBox", [=](TForm& box) {
      ExpectSoundLayout(box);
      KeepPicture(box, "find_box");
      Find<TCheckBox>(box, "chkContain").SetChecked(contains);
      Type(box, "Edit1", "12\n");
    });
    Press(*grid, "Ctrl+Home, Ctrl+F");
    return Cursor();
  };
  // 123 in row 1 contains 12, while a search for the whole cell passes it and stops at row 2.
  EXPECT_EQ(find(true), "1,1");
  EXPECT_EQ(find(false), "0,2");
  ExpectMessage("找不到 '12'");
  // The first repeat finds the 12 in row 3; the second finds nothing more, shows the message and
  // leaves the cursor there.
  Press(*grid, "Ctrl+K, Ctrl+K");
  EXPECT_EQ(Cursor(), "1,3");
}

TEST_F(GridTools, ExportsWhatIsShownAsCsv) {
  MakeGrid("No DataType = cdSequence; 名称; 密 Visible = False; 金额");
  Column(3).SetDataType(cdNumeric);
  Fill("螺钉,M3|x|1,234.50; 3\"管|y|1,2; 101,102|z|1,200; 1,234.50");
  const QTemporaryDir folder;
  ExpectFileDialog({folder.filePath("a.csv")});
  Press(*grid, "Ctrl+S");
  // The sequence and hidden columns are left out. 1,234.50 loses its separator in either column,
  // but 1,2 and the text 101,102 keep their commas and are quoted. A quote inside a text is
  // doubled, and the last row's missing amount leaves a bare comma at the end.
  EXPECT_EQ(FromGbk(ReadFile(folder.filePath("a.csv"))),
            "名称,金额\r\n\"螺钉,M3\",1234.50\r\n\"3\"\"管\",\"1,2\"\r\n\"101,102\",1200\r\n1234.50,\r\n");
}

TEST_F(GridTools, TheColumnListIsReadAndWritten) {
  MakeGrid("No DataType = cdSequence; A; B Decimal = 5; 上|下; D");
  Fill("a|b|c|d");
  EXPECT_EQ(grid->GetSQLDATA(), "A,B,[上|下],D");
  grid->SetValidText("1111111kb");
  EXPECT_EQ(grid->GetSQLDATA(), "A,B,[上|下]");
  // Names match without regard to case and a repeated one counts once, so "b,B" yields the one
  // existing column B, with its Decimal intact. A is not listed and goes; the sequence column
  // stays in front though the list never names it.
  grid->SetSQLDATA("[上|下],新,b,B");
  EXPECT_EQ(Headers(), "No|上|下|新|B");
  EXPECT_EQ(Column(3).Decimal(), 5);
  grid->SetSQLDATA("B,新,又");
  // B takes its cells along to its new place, while the new columns start empty.
  EXPECT_EQ(Shown(), "1|b||");
  grid->Columns().Delete(1);
  EXPECT_EQ(Headers(), "No|新|又");
}

TEST_F(GridTools, TheLayoutOutlivesTheForm) {
  const QString columns = "编号; 名称 Script = 'x''y'; 数量";
  const QString file = HomePath("TEMP/fdTest_Grid1.grd");
  MakeGrid(columns, "SaveStyle = True FixedCols = 1");
  Fill("A|甲|1");
  grid->SetIDs(0, 1, 5);
  grid->SetFixedCols(0);
  grid->MoveColumn(2, 0);
  Column(2).SetWidth(150);
  Column(2).SetVisible(false);
  grid->SetHeight(50);
  grid->SaveAllCudFile();
  // Writing the layout may neither disturb the rows nor mark the record with id 5 as deleted.
  EXPECT_EQ(Shown(), "1|A|甲");
  EXPECT_TRUE(grid->DeletedIds().empty());
  // This width is set after the explicit save, so finding 77 later shows that freeing the form
  // saves the layout too.
  Column(0).SetWidth(77);
  form->Free();

  MakeGrid(columns, "FixedCols = 1");
  EXPECT_EQ(Headers(), "数量|编号|名称");
  EXPECT_EQ(std::tuple(grid->GetColWidths(0), grid->GetColWidths(2), Column(2).Width(), Column(2).Script()),
            std::tuple(77, -1, 150, "x'y"));
  // The stored count of frozen columns wins over the FixedCols = 1 given here, but the height of
  // 50 was not kept.
  EXPECT_EQ(std::tuple(grid->FixedCols(), grid->Height()), std::tuple(0, 302));
  form->Free();

  // A layout file cut off in the middle is passed over, and the columns appear as designed.
  WriteFile(file, ReadFile(file).left(200));
  MakeGrid(columns);
  EXPECT_EQ(Headers(), "编号|名称|数量");
}

TEST_F(GridTools, TheKeyStaysOnItsColumnFromOneOpeningToTheNext) {
  const struct {
    const char* headers;
    bool numbered;
    int dragged;
  } cases[] = {{"编号|名称|数量", false, 1}, {"No|数量|名称|编号", true, 3}};
  for (const auto& c : cases) {
    const auto open = [&] {
      // KeyCol = 1 means 编号 in the designed order. Once a stored layout has moved the columns, the
      // key must follow that column rather than index 1. Each case has its own file, so neither
      // reads the other's layout.
      MakeGrid("名称; 编号; 数量",
               QString("SaveStyle = True Options = [goColMoving] CfgFile = '%1.grd' KeyCol = 1").arg(c.dragged));
      if (c.numbered) grid->AddSeq();
    };
    open();
    grid->SetFixedCols(0);
    DragMouse(*grid, At(c.dragged, 0), At(0, 0));
    form->Free();
    open();
    EXPECT_EQ(Headers(), c.headers);
    EXPECT_EQ(grid->GetCells(grid->GetKeyCol(), 0), "编号") << c.headers;
    form->Free();
  }
}

// A number cell reads as the text its form makes, and is painted as the column shows a stored number.
TEST_F(GridTools, PaintsANumberCellByTheColumnsDisplay) {
  MakeGrid("编码; 数量 DataType = cdNumeric Decimal = 2 DispZero = True IgnoreZero = True Alignment = taRightJustify",
           "RowCount = 3");
  // Pending messages are handled first so that the cell is grabbed with its latest content.
  const auto painted = [&](int col, int row) {
    Application().ProcessMessages();
    return grid->Surface()->grab(grid->CellRect(col, row)).toImage();
  };
  const struct {
    int col;
    long double number;
    const char* read;
    const char* shown;
  } cases[] = {
      {1, 3750, "3750", "3,750.00"},
      {1, 1.0L / 3, "0.33333333", "0.33333333"},  // two decimals would lose it
      {1, 1234.5L, "1234.5", "1,234.50"},
      {0, 3750, "3750", "3750"},  // a text column has no number display
  };
  for (const auto& c : cases) {
    // The formatted text is painted first as the model; the number must then look the same
    // although it reads as the plain text.
    grid->SetCells(c.col, 1, c.shown);
    const QImage as_text = painted(c.col, 1);
    grid->SetCells(c.col, 1, c.read);
    const QImage as_read = painted(c.col, 1);
    grid->SetNumber(c.col, 1, c.number, NumberForm::Quantity());
    EXPECT_EQ(grid->GetCells(c.col, 1), c.read);
    EXPECT_EQ(painted(c.col, 1), as_text) << c.shown;
    // Guards the comparison itself: where the two texts differ their pictures must differ too, or
    // equal pictures would prove nothing.
    EXPECT_EQ(as_read == as_text, QString(c.read) == c.shown) << "the display shows a difference";
  }
  grid->SetNumber(1, 2, 1234.5L, NumberForm::Quantity());
  KeepPicture(*form, "number_cells");
}

TEST_F(GridTools, PaintsEveryKindWithoutChangingAnything) {
  MakeGrid(
      "No DataType = cdSequence Alignment = taCenter; 物料编号 Width = 130; 选 DataType = cdCheck Width = 36;"
      "数量|需求 DataType = cdNumeric Alignment = taRightJustify Total = True IgnoreZero = True;"
      "数量|库存 DataType = cdNumeric Alignment = taRightJustify; 金额 DataType = cdJinE Total = True;"
      "品名 Width = 84; 图 DataType = cdImage Width = 40",
      "FixedCols = 1 MultiTitle = True ValidMaxPos = True FixBottomRow = 1 SumText = '合计' TreeCol = '物料编号' "
      "SameCol = '品名' RowCount = 12");
  const QString rows =
      "CP-001|√|1,200|30|1,234.5|台灯; WL-01||2400|0|12|十字槽沉头螺钉 M3; WL-02|√|5|7|0.5|十字槽沉头螺钉 M3";
  Fill(rows);
  for (const int row : {2, 3}) grid->SetRowLevels(row, 1);
  QImage green(60, 60, QImage::Format_RGB32);
  green.fill(Qt::darkGreen);
  grid->SetObjects(7, 1, CellPicture(green));
  grid->UpdateTotals();
  grid->FocusCell(4, 2);
  grid->OnGetCellColor = [](TObject*, int col, int row, TColor& brush, TColor&) {
    // Row -1 asks for the colour of the bottom band, which is why the pixel near the lower edge is
    // expected to be yellow as well.
    if (col == 4 && (row == 3 || row == -1)) brush = clYellow;
  };
  const QString before = Shown();
  const QImage picture = grid->Surface()->grab().toImage();
  KeepPicture(*form, "grid");
  const auto ground = [&](int col, int row) { return picture.pixelColor(grid->CellRect(col, row).topLeft()); };
  EXPECT_EQ(ground(4, 2), QColor(115, 135, 157));
  EXPECT_EQ(ground(4, 3), QColor(Qt::yellow));
  EXPECT_EQ(picture.pixelColor(At(4, 0).x(), picture.height() - 2), QColor(Qt::yellow));
  // The picture is scaled to its cell, so its green of 128 gets a small tolerance.
  EXPECT_NEAR(picture.pixelColor(At(7, 1)).green(), 128, 3);
  // Painting formats and merges what it draws, but the cell texts must remain as they were.
  EXPECT_EQ(Shown(), before);
}

}  // namespace
}  // namespace pelmora
