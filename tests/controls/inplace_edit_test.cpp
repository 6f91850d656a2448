/*
 * Plays keys into a real grid and checks where the focus ends, what the cell holds and which edit
 * steps the grid reports. The fixture builds a grid of five rows with different kinds of editors
 * in its columns; its helper puts a text into row 2 and opens the editor there. The tests loop
 * over tables of cases that share one grid, so a case has to start from that helper and not from
 * whatever the case before it left behind.
 */
#include "controls/edits/inplace_edit.h"

#include <gtest/gtest.h>

#include "controls/edits/combo_box.h"
#include "controls/grid/data_grid.h"
#include "controls/grid/inplace_grid.h"
#include "controls_fixture.h"

namespace pelmora {
namespace {

// The order must match the Columns in the form text below, because the values serve as column
// indexes: kDate is 2, the third item.
enum Column { kText, kCode, kDate, kMemo, kMasked, kLast };

/// The editors in a real grid.
class CellEditors : public testing::Test {
 protected:
  CellEditors() {
    // Each list starts with its heading, and entries at the same index belong together: 垫片 stands
    // beside A1, so typing 垫 into the code column gives A1.
    auto table = std::make_shared<TMultiStrings>();
    table->SetCount(2);
    (*table)[0] = {"编号", "A10", "A1"};
    (*table)[1] = {"品名", "螺丝", "垫片"};
    grid->SetObjects(kCode, 0, table);
    grid->SetFocus();
  }

  /// Opens the editor in row 2 with that text.
  void Edit(int col, const QString& text) {
    // Moves away first, since the last case may have ended in the very cell that is set next; the
    // FocusCell below is then a real change of cell.
    grid->FocusCell(kLast, 1);
    grid->SetCells(col, 2, text);
    grid->FocusCell(col, 2);
    grid->ShowEditor();
  }

  Shown<TkvGrid> grid{
      R"(Width = 320 Height = 200 RowCount = 5 ValidMaxPos = False SaveStyle = False UseCtrlReturn = False
    Columns = < item DispText = '文字' end item DispText = '编号' DataType = cdDropDownAndMate end
                item DispText = '日期' DataType = cdDateTime end item DispText = '备注' DataType = cdMemo end
                item DispText = '电话' MaskText = '000-00;1;_' end item DispText = '其他' end >)"};
};

TEST_F(CellEditors, ShareTheKeysWithTheGrid) {
  const struct {
    Column column;
    const char *text, *keys;
    // Column first, then row. Right on an untouched text goes on to {kCode, 2}, but after A and B
    // the arrows stay with the editor and the cell remains {kText, 2}.
    QPoint ends_in;
  } cases[] = {{kText, "ab", "Right", {kCode, 2}},
               {kLast, "ab", "Home", {kText, 2}},
               {kText, "ab", "A, B, Left, Right", {kText, 2}},
               {kText, "ab", "Down", {kText, 3}},
               {kCode, "", "Up", {kCode, 1}},
               {kCode, "A1", "Up", {kCode, 2}},
               {kCode, "", "Down, PgDown", {kCode, 2}},
               {kDate, "2024-03-05", "Left, Left, Up, Down", {kDate, 2}},
               {kMemo, "a", "Down, Up, Ctrl+Return", {kMemo, 2}},
               {kMemo, "a", "Return", {kMasked, 2}}};
  for (const auto& c : cases) {
    Edit(c.column, c.text);
    Press(*grid, c.keys);
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), c.ends_in) << c.column << ' ' << c.keys;
  }
}

TEST_F(CellEditors, LeaveASoundValueInTheCell) {
  const struct {
    Column column;
    // Input that makes no whole value falls back to the old text: 9 does not fill the mask 000-00,
    // so 111-22 stays. Whole input is brought into form, as 202435 becomes 2024-03-05.
    const char *before, *typed, *after;
  } cases[] = {{kText, "old", "新料1", "新料1"},
               {kCode, "", "垫", "A1"},
               {kCode, "", "A1", "A1"},
               {kCode, "gone", "", "gone"},
               {kCode, "A1", "x", "A1"},
               {kDate, "", "202435", "2024-03-05"},
               {kMasked, "", "12345", "123-45"},
               {kMasked, "111-22", "9", "111-22"},
               {kMasked, "no number", "", "no number"},
               {kMemo, "a\nb", "", "a\nb"}};
  for (const auto& c : cases) {
    Edit(c.column, c.before);
    // The line break ends the entry, so a case with nothing typed tests that merely passing
    // through the editor keeps even a value like "gone", which is not in the list.
    Type(*grid, QString(c.typed) + '\n');
    EXPECT_EQ(grid->GetCells(c.column, 2), c.after) << c.before << ' ' << c.typed;
  }
}

TEST_F(CellEditors, WriteEachKeystrokeThroughExceptInAComboBox) {
  Edit(kText, "");
  Type(*grid, "螺a");
  EXPECT_EQ(grid->GetCells(kText, 2), "螺a");
  Edit(kCode, "");
  Type(*grid, "A");
  KeepPicture(grid.form, "cell_editor");
  // The A is still only in the combo box's editor, because the entry has not been ended.
  EXPECT_EQ(grid->GetCells(kCode, 2), "");
}

// An owner that marks itself changed as the cell changes takes that back when Esc puts the old text back.
TEST_F(CellEditors, TellTheirChangesAndTheCancelThatTakesThemBack) {
  using enum TkvGrid::EditStep;
  QString steps;
  grid->OnSetEditText = [&](TObject*, int, int, const QString& text) {
    // The step has to be read inside the event; it is back at kNone once the keys have been
    // handled.
    const TkvGrid::EditStep step = grid->CurrentEditStep();
    steps += step == kFirstChange ? "first "
             : step == kChange    ? "change "
             : step == kCancel    ? "cancel(" + text + ") "
                                  : "none ";
  };
  const struct {
    Column column;
    // Each event adds a word and a blank, hence the blank at the end. The kCode cases expect an
    // empty string, as stepping through the list and taking it back raises no event.
    const char *before, *keys, *steps;
  } cases[] = {{kText, "old", "A, B, Esc", "first change cancel(old) "},
               {kDate, "2024-03-05", "Up, Esc", "first cancel(2024-03-05) "},
               {kCode, "A10", "Down, Esc", ""},
               {kCode, "A10", "Alt+Down, Down, Esc, Esc", ""},
               {kMasked, "111-22", "9, Esc", "first cancel(111-22) "},
               {kText, "old", "Esc", ""}};
  for (const auto& c : cases) {
    Edit(c.column, c.before);
    steps.clear();
    Press(*grid, c.keys);
    EXPECT_EQ(steps, c.steps) << c.column << ' ' << c.keys;
    EXPECT_EQ(grid->GetCells(c.column, 2), c.before) << c.column << ' ' << c.keys;
    EXPECT_EQ(grid->CurrentEditStep(), kNone);
  }
}

TEST_F(CellEditors, PassTheLoadKeyAndOtherKeysToTheGridsEvents) {
  QStringList events;
  grid->SetShortCutKey(QKeySequence("F3"));
  grid->OnLoadData = [&](TObject*, auto&&...) { events << "load"; };
  grid->OnKeyDown = [&](TObject*, int&, TShiftState) { events << "key"; };
  Edit(kText, "");
  Press(*grid, "F3");
  // One press of the load key raises both events, and the load comes first.
  EXPECT_EQ(events.join(' '), "load key");
}

}  // namespace
}  // namespace pelmora
