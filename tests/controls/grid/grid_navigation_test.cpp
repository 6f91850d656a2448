/*
 * Checks how a grid moves its cursor, scrolls, folds branches, sizes columns and reports clicks,
 * by driving it with simulated keys and mouse or with direct setters and comparing short texts
 * with what it then holds. Row 0 is the header, so data starts at row 1 and a row count is one
 * more than the number of data rows. In the tree tests levels are set first, BuildRowParents then
 * derives the parents, and folding and deleting rely on those parents.
 */
#include <QAbstractScrollArea>
#include <QScrollBar>

#include "controls/grid/inplace_grid.h"
#include "grid_fixture.h"

namespace pelmora {
namespace {

using GridNavigation = GridTest;

// The cast is unchecked, so the control passed in must have a scroll area as its widget.
QScrollBar& VerticalBar(TControl& grid) {
  return *static_cast<QAbstractScrollArea*>(grid.Widget())->verticalScrollBar();
}

TEST_F(GridNavigation, KeysPassOverWhatIsHidden) {
  MakeGrid("No DataType = cdSequence; A; B Visible = False; C; D; E; F Visible = False",
           "RowCount = 40 MaxRight = 4 Options = [goHorzLine, goVertLine, goTabs]");
  // Row 3 is hidden by this event and columns 2 and 6 by their properties, so Down from row 2
  // lands on 4 and Right from column 1 on 3.
  grid->OnRowVisible = [](TObject*, int row, bool& visible, bool&) { visible = row != 3; };
  const struct {
    int col, row;
    const char *keys, *cursor;
  } cases[] = {
      {1, 2, "Right", "3,2"},   {5, 2, "Right", "1,4"},  {3, 2, "Left, Left", "1,2"}, {1, 2, "Down", "1,4"},
      {1, 1, "Up", "1,1"},      {3, 2, "Return", "4,2"}, {4, 2, "Return", "1,4"},     {4, 39, "Return", "1,39"},
      {3, 2, "Home", "1,2"},    {3, 2, "End", "5,2"},    {1, 1, "Ctrl+End", "5,39"},  {5, 9, "Ctrl+Home", "1,1"},
      {1, 1, "PgDown", "1,12"}, {5, 2, "Tab", "1,4"},    {1, 4, "Shift+Tab", "5,2"},  {1, 2, "Ctrl+Return", "3,2"},
  };
  for (const auto& c : cases) {
    grid->FocusCell(c.col, c.row);
    Press(*grid, c.keys);
    EXPECT_EQ(Cursor(), c.cursor) << c.keys;
    // The cell must also have been scrolled into view; Ctrl+End, for one, has to bring row 39 onto
    // the screen.
    EXPECT_FALSE(grid->CellRect(grid->Col(), grid->Row()).isEmpty()) << c.keys;
  }
}

TEST_F(GridNavigation, StopsOnTheFirstEmptyRowAndKeepsOneAtTheEnd) {
  MakeGrid("编号; 名称", "ValidMaxPos = True RowCount = 3");
  Type(*grid, "A\n一\nB\n二\n");
  EXPECT_EQ(Shown(), "A|一; B|二");
  // Two filled rows, the header and one empty row for the next entry make four.
  EXPECT_EQ(grid->RowCount(), 4);
  grid->SetRowCount(30);
  // With 30 rows PgDown could go much further, but the cursor stops at row 3, the first one after
  // the two filled ones. Row 30 itself does not exist, as the last index is 29.
  Press(*grid, "Ctrl+Home, PgDown, Down");
  EXPECT_EQ(Cursor(), "0,3");
  EXPECT_THROW(grid->SetRow(30), EInvalidGridOperation);
}

TEST_F(GridNavigation, TheScrollBarCountsShownRowsAboveTheBottomBand) {
  MakeGrid("A", "RowCount = 100001 FixBottomRow = 1 TreeCol = 'A'");
  EXPECT_EQ(grid->VisibleRowCount(), 9);
  VerticalBar(*grid).setValue(VerticalBar(*grid).maximum());
  // The last nine rows, 99,992 to 100,000, fill the view when the bar is at its end.
  EXPECT_EQ(grid->TopRow(), 100'001 - 9);

  // Rows 2 to 99,989 become children of row 1. Folding it leaves row 1 and rows 99,990 to 100,000,
  // twelve in all, so the bar's maximum is 12 - 9 = 3 and its value 1 means the second shown row,
  // 99,990.
  for (int row = 2; row < 99'990; ++row) grid->SetRowLevels(row, 1);
  grid->BuildRowParents();
  grid->SetRowCollapsed(1, true);
  Application().ProcessMessages();
  EXPECT_EQ(VerticalBar(*grid).maximum(), 3);
  VerticalBar(*grid).setValue(1);
  EXPECT_EQ(grid->TopRow(), 99'990);
}

TEST_F(GridNavigation, TheExpanderFoldsABranchAndTakesTheCursorOutOfIt) {
  MakeGrid("层; 编号 Width = 120", "TreeCol = '编号'");
  Fill("0|P; 1|A; 2|a; 1|B; 0|Q");
  // Column 0 carries each row's level as text, which keeps the tree readable in the expected
  // strings.
  for (int row = 1; row < 6; ++row) grid->SetRowLevels(row, grid->GetCells(0, row).toInt());
  grid->BuildRowParents();
  grid->SetRow(3);
  // The expander moves right with the level: 20 pixels into the cell hits it at level 1, 8 pixels
  // at level 0.
  ClickAt(*grid, grid->CellRect(1, 2).topLeft() + QPoint(20, 10));
  EXPECT_EQ(Shown(), "0|P; 1|A; 1|B; 0|Q");
  // The cursor was on row 3, which is now hidden, so it moves to the folded parent.
  EXPECT_EQ(grid->Row(), 2);
  // Deleting a folded row takes its hidden child along: six rows become four.
  grid->DeleteLine(2);
  EXPECT_EQ(Shown(), "0|P; 1|B; 0|Q");
  EXPECT_EQ(grid->RowCount(), 4);
}

// K's own ancestors were left out of the list: it is nobody's child, though its level is deeper than A's.
TEST_F(GridNavigation, ARowThatBeginsATreeStandsInNoBranchAboveIt) {
  MakeGrid("层; 编号 Width = 120", "TreeCol = '编号'");
  Fill("0|P; 1|A; 2|K; 3|k; 2|L; 0|Q");
  for (int row = 1; row < 7; ++row) grid->SetRowLevels(row, grid->GetCells(0, row).toInt());
  grid->SetRowBeginsTree(3, true);
  grid->BuildRowParents();
  QStringList parents;
  // 0, the header's number, stands for no parent. The walk from L (row 5) ends at K (row 3), so L
  // gets 0 as K does, while k (row 4) still gets 3.
  for (int row = 1; row < 7; ++row) parents << QString::number(grid->RowParents(row));
  EXPECT_EQ(parents.join(u' '), "0 1 0 3 0 0");
  // A shows no expander: a click there folds nothing.
  ClickAt(*grid, grid->CellRect(1, 2).topLeft() + QPoint(20, 10));
  EXPECT_EQ(Shown(), "0|P; 1|A; 2|K; 3|k; 2|L; 0|Q");
  // Folding P hides A alone, because the branch ends where K begins its own tree.
  ClickAt(*grid, grid->CellRect(1, 1).topLeft() + QPoint(8, 10));
  EXPECT_EQ(Shown(), "0|P; 2|K; 3|k; 2|L; 0|Q");
  grid->SetRowCollapsed(1, false);
  grid->DeleteLine(1);  // with its branch, which ends above K
  EXPECT_EQ(Shown(), "2|K; 3|k; 2|L; 0|Q");
}

// L's walk to a parent ends at K, which begins a tree. Once K is deleted, L begins it in K's place: it joins neither
// A's branch nor anything above.
TEST_F(GridNavigation, TheRowAfterADeletedBeginningBeginsTheTreeInstead) {
  MakeGrid("层; 编号 Width = 120", "TreeCol = '编号'");
  Fill("0|P; 1|A; 2|K; 2|L; 0|Q");
  for (int row = 1; row < 6; ++row) grid->SetRowLevels(row, grid->GetCells(0, row).toInt());
  grid->SetRowBeginsTree(3, true);
  grid->BuildRowParents();
  grid->DeleteLine(3);
  // Parents are row numbers, so they are derived again after the deletion; L has moved up from row
  // 4 to row 3.
  grid->BuildRowParents();
  EXPECT_EQ(grid->RowParents(3), 0);
  grid->DeleteLine(2);  // A, without L
  EXPECT_EQ(Shown(), "0|P; 2|L; 0|Q");
}

TEST_F(GridNavigation, TheTreeColumnsIconsStayWithTheirRowsAndColumn) {
  MakeGrid("层; 编号 Width = 120", "TreeCol = '编号'");
  Fill("0|P; 1|A; 2|a; 1|B; 0|Q");
  grid->SetRowCount(7);  // row 6 holds nothing
  for (int row = 1; row < 7; ++row) {
    grid->SetRowLevels(row, grid->GetCells(0, row).toInt());
    // Both columns get icons, told apart by the added 10, so that a mix-up between columns would
    // show as well as one between rows.
    grid->SetIcons(1, row, row);
    grid->SetIcons(0, row, 10 + row);
  }
  grid->BuildRowParents();
  const auto icons = [&](int col) {
    QStringList shown;
    for (int row = 1; row < grid->RowCount(); ++row) shown << QString::number(grid->GetIcons(col, row));
    return shown.join(u' ');
  };
  // Row 6 was given icons too but reads -1, since it holds no text.
  EXPECT_EQ(icons(1) + " / " + icons(0), "1 2 3 4 5 -1 / 11 12 13 14 15 -1");
  grid->MoveColumn(1, 0);
  EXPECT_EQ(icons(0) + " / " + icons(1), "1 2 3 4 5 -1 / 11 12 13 14 15 -1");
  // The new row 4 starts without icons and pushes those of B and Q down by one.
  grid->InsertLine(4, 1);
  EXPECT_EQ(icons(0) + " / " + icons(1), "1 2 3 -1 4 5 -1 / 11 12 13 -1 14 15 -1");
  grid->DeleteLine(2);  // with its branch
  EXPECT_EQ(icons(0) + " / " + icons(1), "1 -1 4 5 -1 / 11 -1 14 15 -1");
}

TEST_F(GridNavigation, ADraggedColumnTakesAllItsOwnAlongButNotTheRecordId) {
  MakeGrid("编号 Width = 100; 数量 Decimal = 4 VAlignment = tvTop; 备注",
           "CanSort = True Options = [goColMoving, goColSizing]");
  Fill("B|2|x; A|1|y");
  // The record id belongs to column 0 by position and is still read there after the drag. The tag,
  // the key column and the width go with the dragged column to index 2.
  grid->SetIDs(0, 1, 57);
  grid->SetTags(0, 1, 9);
  grid->SetBCells(1, "3");
  DragMouse(*grid, At(0, 0), At(2, 0));
  EXPECT_EQ(Headers(), "数量|备注|编号");
  EXPECT_EQ(Shown(), "2|x|B; 1|y|A");
  EXPECT_EQ(std::tuple(Column(0).Decimal(), Column(0).VAlignment(), Column(2).Width()), std::tuple(4, tvTop, 100));
  EXPECT_EQ(std::tuple(grid->GetIDs(0, 1), grid->GetTags(2, 1), grid->GetKeyCol()), std::tuple(57, 9, 2));
  // The sequence column goes in at index 0 and is frozen; the record id is read from column 0
  // again, and the bottom text is still found by its header.
  grid->AddSeq();
  EXPECT_EQ(Shown(), "1|2|x|B; 2|1|y|A");
  EXPECT_EQ(std::tuple(grid->GetIDs(0, 1), grid->GetBCell("数量"), grid->FixedCols()), std::tuple(57, "3", 1));
}

TEST_F(GridNavigation, SizesFitsAndFreezesColumns) {
  MakeGrid("A Width = 100 MinWidth = 30; B Width = 200; 金额 DataType = cdJinE; C Visible = False", "CanSort = True");
  Fill("b; a");
  const auto widths = [&] { return std::tuple(grid->GetColWidths(0), grid->GetColWidths(1), grid->GetColWidths(2)); };
  DragMouse(*grid, {100, 10}, {10, 10});
  // The drag asks for a width of 10, but MinWidth holds the column at 30.
  EXPECT_EQ(widths(), std::tuple(30, 200, 121));
  EXPECT_EQ(Shown(), "b|||; a|||") << "sizing is no click";
  grid->SetColWidths(0, 100);
  grid->SetColsChange(cdbFirst);
  // With one line for each shown column, 192 + 283 + 121 + 3 = 599, one pixel less than the client
  // width.
  EXPECT_EQ(widths(), std::tuple(192, 283, 121));
  form->SetWidth(302);
  form->SetWidth(602);
  // Narrowing the form and widening it again must give the same widths, so the fit may not start
  // from the widths of the last fit.
  EXPECT_EQ(widths(), std::tuple(192, 283, 121));
  // A Shift click on column 1's header freezes columns 0 and 1; the same click again releases
  // them.
  for (const int frozen : {2, 0}) {
    ClickAt(*grid, At(1, 0), {ssShift});
    EXPECT_EQ(grid->FixedCols(), frozen);
  }
}

TEST_F(GridNavigation, FitsColumnsToTheWindowByTheirFirstWidths) {
  MakeGrid("No DataType = cdSequence Width = 30; A Width = 100; B Width = 50; 金额 DataType = cdJinE Width = 60");
  Fill("a|1|2");
  ASSERT_EQ(grid->ClientWidth(), 600);
  // Each column that stretches gets its part of the width by 100 + 50 + 60 + 2 + 30 = 242, and A also what
  // is left, less one pixel, counting one for each line: at 600, B gets 600 * 50 div 242 = 123 and A
  // 600 * 100 div 242 = 247 + 600 - (31 + 248 + 124 + 61) - 1 = 382. At 100 A would be left -15 pixels.
  const struct {
    int form_width;
    std::tuple<int, int, int, int> widths;
  } cases[] = {{602, {30, 382, 123, 60}}, {402, {30, 223, 82, 60}}, {102, {30, 11, 20, 60}}, {602, {30, 382, 123, 60}}};
  grid->SetColsChange(cdbFirst);
  // The client is two pixels narrower than the form. At 402, B gets 400 * 50 div 242 = 82 and A
  // 165 + 400 - (31 + 166 + 83 + 61) - 1 = 223. Coming back to 602 after the narrowest case must
  // restore the first widths.
  for (const auto& c : cases) {
    form->SetWidth(c.form_width);
    Application().ProcessMessages();
    EXPECT_EQ(std::tuple(grid->GetColWidths(0), grid->GetColWidths(1), grid->GetColWidths(2), grid->GetColWidths(3)),
              c.widths)
        << c.form_width;
  }
}

TEST_F(GridNavigation, SelectsSeveralRows) {
  MakeGrid("A", "MultiSelect = True Options = [goRowSelect] RowCount = 9");
  // Joins the selected row numbers as digits, which is unambiguous because rows stop at 8.
  const auto selected = [&] {
    QString rows;
    for (int row = 1; row < grid->RowCount(); ++row) rows += grid->IsSelected(row) ? QString::number(row) : "";
    return rows;
  };
  ClickAt(*grid, At(0, 2));
  ClickAt(*grid, At(0, 5), {ssCtrl});
  ClickAt(*grid, At(0, 7), {ssCtrl});
  EXPECT_EQ(selected(), "257");
  grid->DeleteLine(5);
  // Row 5 leaves the selection and the selected row 7 is now row 6.
  EXPECT_EQ(selected(), "26");
  ClickAt(*grid, At(0, 4), {ssShift});
  Press(*grid, "Shift+Down");
  // The range starts at row 2, the one clicked without a key. The plain Down that follows also
  // counts from there and selects 3, not 6.
  EXPECT_EQ(selected(), "2345");
  Press(*grid, "Down");
  EXPECT_EQ(selected(), "3");
}

TEST_F(GridNavigation, ReportsClicksAndTheLoadKey) {
  MakeGrid("A ReadOnly = True; 选 DataType = cdCheck", "ValidMaxPos = True ShortCutKey = 'F3'");
  Fill("a");
  QStringList& log = form->log;
  grid->OnTopContextPopupEvent = [&](TObject*, QPoint, bool&) { log << "top"; };
  grid->OnContentContextPopupEvent = [&](TObject*, QPoint, bool&) { log << "content"; };
  grid->OnCellDblClick = [&](TObject*, int, int row, bool valid) {
    log << QString("double %1 %2").arg(row).arg(valid);
  };
  grid->OnCheck = [&](TObject*, int, int row, bool on) { log << QString("check %1 %2").arg(row).arg(on); };
  grid->OnLoadData = [&](TObject*, int, int) { log << "load " + Cursor(); };
  RightClickAt(*grid, At(0, 0));
  RightClickAt(*grid, At(1, 1));
  // Row 2 is the empty row after the data, so the double click is reported as not valid and the
  // click on its check box reports nothing.
  DoubleClickAt(*grid, At(0, 2));
  ClickAt(*grid, At(1, 2));
  ClickAt(*grid, At(1, 1));
  EXPECT_EQ(Shown(), "a|√");
  Press(*grid, "Space, F3");
  EXPECT_EQ(log.join("; "), "top; content; double 2 0; check 1 1; check 1 0; load 1,1");
}

TEST_F(GridNavigation, ADoubleClickBesideAnOpenEditorIsNotMeantForItsCell) {
  MakeGrid("No DataType = cdSequence; 编号 DataType = cdDropDown Width = 200", "FixedCols = 1");
  Fill("A; B");
  grid->SetRow(2);
  ASSERT_TRUE(grid->InEdit());
  grid->OnCellDblClick = [&](TObject*, int col, int row, bool) { form->log << QString("%1,%2").arg(col).arg(row); };
  DoubleClickAt(*grid, At(1, 2));
  DoubleClickAt(*grid, At(0, 1));
  // One pixel past the header's right edge is the sizing line: the double click there fits the
  // column and reaches no cell event.
  DoubleClickAt(*grid, grid->CellRect(1, 0).topRight() + QPoint(1, 10));
  EXPECT_EQ(form->log.join("; "), "1,2; 0,1");
  EXPECT_LT(grid->GetColWidths(1), 100) << "fitted to its texts";
}

TEST(ListGrid, FindsFiltersAndReportsItsRow) {
  RegisterControlClasses();
  auto& list = Find<TkvInplaceGrid>(
      ShowFormFrom("object f: TForm object List: TkvInplaceGrid Width = 300 Height = 200 RowCount = 5 end end"),
      "List");
  list.SetCols(0, {"编号", "A01", "B02", "A03", "B04"});
  list.SetCols(1, {"名称", "bolt", "一个很长很长很长的名称", "nut", ""});
  int col = -1;
  // The reference lets the comparison read col after FindS has set it, whatever order the
  // arguments are evaluated in. Row 1 holds "bolt" in column 1, yet "B02" in row 2 wins: column 0
  // is searched first, without regard to case.
  EXPECT_EQ(std::tuple(list.FindS("b", col), std::ref(col)), std::tuple(2, 0));
  EXPECT_EQ(std::tuple(list.FindS("NU", col), std::ref(col)), std::tuple(3, 1));
  // The header does not count, nor does row 2, where the text stands at the end: a match must
  // begin the cell.
  EXPECT_EQ(list.FindS("名称", col), -1);

  std::vector<int> rows;
  int widenings = 0;
  list.on_row_set = [&](int row) { rows.push_back(row); };
  list.on_column_widened = [&] { ++widenings; };
  list.SetVisibleString("B");
  Press(list, "Down, Down, Down");
  // Row 5 is out of range and changes nothing; cutting the list to three rows then drops the
  // current row 4 and leaves -1. Neither step calls on_row_set.
  list.SetRow(5);
  list.SetRowCount(3);
  EXPECT_EQ(rows, (std::vector{2, 4}));
  EXPECT_EQ(list.Row(), -1);
  // Row 2 is the first shown row and sits at the very top, so the header and row 1 take up no
  // room.
  EXPECT_EQ(list.CellRect(0, 2).top(), 0);
  EXPECT_GT(list.GetColWidths(1), 140);
  EXPECT_EQ(widenings, 1);
  // A number on a column's header cell hides the column, which then reports a width of -1.
  list.SetObjects(1, 0, 1);
  EXPECT_EQ(list.GetColWidths(1), -1);
}

}  // namespace
}  // namespace pelmora
