/*
 * Works combo boxes with simulated keys and clicks and checks their text, selection, chosen row
 * and popup. The fixture's combo has a two-column list whose row 0 is a header, so its items count
 * from 1. Its tests type, step, click or refill that list, and Seen() shows the text and the
 * completed part together. The last two tests build a plain combo and a tree combo of their own,
 * whose rules for matching and counting differ.
 */
#include "controls/edits/combo_box.h"

#include <gtest/gtest.h>

#include "controls/data/data_combo_boxes.h"
#include "controls/edits/combo_tree.h"
#include "controls/grid/inplace_grid.h"
#include "controls_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/tree_view.h"

namespace pelmora {
namespace {

class ComboBox : public testing::Test {
 protected:
  ComboBox() {
    // Rows 1 to 4 become A10 with 螺丝 M3, A1 with 螺母, B2 with 垫片 and b2 with 弹簧; 品名 is the header
    // of the second column.
    combo->SetItems({"A10", "A1", "B2", "b2"});
    combo->SetColCount(2);
    combo->List().SetCols(1, {"品名", "螺丝 M3", "螺母", "垫片", "弹簧"});
  }

  /// The text with its selection in brackets.
  QString Seen() const {
    QString text = combo->Text();
    if (combo->SelLength() == 0) return text;
    // The closing bracket goes in first, so that SelStart still fits: A10 with 10 selected becomes
    // A10] and then A[10].
    return text.insert(combo->SelStart() + combo->SelLength(), ']').insert(combo->SelStart(), '[');
  }

  Shown<TkvComboBox> combo;
};

// Without free input a text is completed to the first row that begins with it in either column,
// and leaving puts in that row's first column: 螺 finds 螺丝 M3 and leaves A10. The x of "Ax" fits no
// row and is dropped, and the header 品名 is no match. With free input the text stays as typed.
TEST_F(ComboBox, CompletesWhatIsTypedAndLeavesTheRowsValue) {
  const struct {
    bool can_input;
    const char *typed, *seen, *left;
  } cases[] = {{false, "a", "A[10]", "A10"},  {false, "A1", "A1", "A1"},         {false, "A10", "A10", "A10"},
               {false, "b2", "B2", "B2"},     {false, "螺", "螺[丝 M3]", "A10"}, {false, "螺母", "螺母", "A1"},
               {false, "Ax", "A[10]", "A10"}, {false, "品名", "", ""},           {false, "tit", "", ""},
               {true, "Ax", "Ax", "Ax"},      {true, "新料", "新料", "新料"},    {false, "B2\b", "B[2]", "B2"},
               {false, "B\b\b", "", ""}};
  for (const auto& c : cases) {
    combo->SetCanInput(c.can_input);
    combo->SetText("");
    Type(*combo, c.typed);
    EXPECT_EQ(Seen(), c.seen) << c.typed;
    Press(*combo, "Tab");
    EXPECT_EQ(combo->Text(), c.left) << c.typed;
    EXPECT_FALSE(combo->DroppedDown());
  }
}

TEST_F(ComboBox, LeavesTextThatIsStillBeingComposedAlone) {
  Compose(*combo, "b");
  EXPECT_EQ(combo->Text(), "");
  EXPECT_FALSE(combo->DroppedDown());
}

// The filter "A" leaves A10 and A1, so Down ends on A1 and three Ups stop at A10.
TEST_F(ComboBox, IsSteppedWithKeysWithinTheFilter) {
  QStringList chosen;
  combo->OnItemChange = [&](TObject*, int row, const QString& value) { chosen << QString::number(row) + value; };
  Type(*combo, "A");
  Press(*combo, "Down, Down, Return");
  EXPECT_EQ(Seen(), "[A1]");
  EXPECT_FALSE(combo->DroppedDown());
  Press(*combo, "Up, Up, Up");
  EXPECT_EQ(combo->Text(), "A10");
  // Keeps the first of equal entries: a repeated report is allowed, but A1 must come before A10.
  chosen.removeDuplicates();
  EXPECT_EQ(chosen, QStringList({"2A1", "1A10"}));
}

TEST_F(ComboBox, IsPickedWithTheMouseAndHasButtons) {
  combo->SetButtonText("新增,物料资料");
  int clicked = -1;
  // Gives -2 if the list is still open when the event comes, so the 1 expected below also proves
  // that the popup closes first.
  combo->OnItemClick = [&](TObject*, int& index) { clicked = combo->DroppedDown() ? -2 : index; };
  ClickButtonOf(*combo);
  EXPECT_EQ(combo->List().Height(), 4 * combo->ItemHeight());
  // The click hits 垫片 in the second column, yet the text becomes B2, the first column of that row.
  ClickAt(combo->List(), combo->List().CellRect(1, 3).center());
  EXPECT_EQ(combo->Text(), "B2");
  EXPECT_FALSE(combo->DroppedDown());

  combo->SetDropDownCount(4);
  ClickButtonOf(*combo);
  EXPECT_EQ(combo->List().Height(), 3 * combo->ItemHeight());
  KeepPicture(combo->PopupWindow(), "combo_list");
  ExpectSoundLayout(combo->PopupWindow());
  Click(*combo->Buttons().at(1));
  EXPECT_EQ(clicked, 1);
}

TEST_F(ComboBox, KeepsItsTextWhenTheListIsFilledAnew) {
  combo->SetText("A1");
  EXPECT_EQ(combo->GetItemIndex(), 2);
  combo->SetItems({"X", "Y", "Z"});
  Press(*combo, "Tab");
  EXPECT_EQ(combo->Text(), "A1");
  EXPECT_EQ(combo->GetItemIndex(), -1);
  // The second message finds A1 already listed and adds nothing; mid(1) skips the header.
  for (int i = 0; i < 2; ++i) combo->Perform(CDBAppendItemText);
  EXPECT_EQ(combo->Items().mid(1), QStringList({"X", "Y", "Z", "A1"}));
}

TEST_F(ComboBox, ReadOnlyTakesNoInput) {
  combo->SetText("A1");
  combo->SetReadOnly(true);
  Press(*combo, "B, Backspace, Up, Down");
  EXPECT_EQ(combo->Text(), "A1");
  EXPECT_FALSE(combo->DroppedDown());
}

TEST(PlainComboBox, CountsItemsFromZeroAndTakesFreeText) {
  Shown<TCDBComboBox> combo("Items.Strings = ('none' 'jpg')");
  combo->Items().Add("bmp");
  Type(*combo, "b");
  // Counts none, jpg, bmp from 0, with no header row.
  EXPECT_EQ(combo->ItemIndex(), 2);
  Type(combo.form, "it", "xyz\b\t");
  EXPECT_EQ(combo->Text(), "xy");
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetItemIndex(0);
  EXPECT_EQ(combo->Text(), "none");
}

TEST(ComboTree, FindsTypedTextAnywhereInANodeAndIsPickedByDoubleClick) {
  Shown<TkvComboTree> combo("ButtonText = '新增,修改'");
  TTreeNodes& nodes = combo->Tree().Items();
  TTreeNode* root = nodes.AddChild(nullptr, "原材料");
  TTreeNode* steel = nodes.AddChild(root, "钢板");
  nodes.AddChild(root, "塑胶粒");
  // 胶 is found inside 塑胶粒, and the x, which fits no node, is dropped.
  Type(*combo, "胶x");
  EXPECT_EQ(combo->Text(), "塑胶粒");
  // Steps through the nodes as they are shown, from 塑胶粒 over 钢板 to 原材料.
  Press(*combo, "Up, Up");
  EXPECT_EQ(combo->Text(), "原材料");

  ClickButtonOf(*combo);
  KeepPicture(combo->PopupWindow(), "combo_tree");
  DoubleClickAt(combo->Tree(), steel->DisplayRect().center());
  EXPECT_EQ(combo->Text(), "钢板");
  EXPECT_FALSE(combo->DroppedDown());

  combo->SetCanInput(true);
  Type(*combo, "铜");
  EXPECT_EQ(combo->Text(), "铜");
  // Free text that no node contains clears the selection.
  EXPECT_EQ(combo->Tree().Selected(), nullptr);
}

}  // namespace
}  // namespace pelmora
