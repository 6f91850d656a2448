// What a user may not do with a slip stays undone, whether asked by toolbar, menu, shortcut or the list.
#include "documents/materials/material_test.h"
#include "documents/warehouse/requisition.h"
#include "documents/warehouse/warehouse_lists.h"
#include "platform/ui/menu.h"

namespace pelmora {
namespace {

constexpr int kRequisitions = 171;
constexpr int kRequisitionList = 191;

class SlipRights : public MaterialTest {
 protected:
  // Runs before anyone is signed in by the tests and leaves one stored slip, LL25030001, with 2 of
  // M. The windows are freed so that each test opens its own after SignInAs, under the rights
  // given there.
  SlipRights() {
    auto& slip = OpenDocument<TfdLLD>();
    slip.cBM->SetNewText("总装");
    EnterRows(*slip.Grid1, "物料编号,数量", "M|2");
    Click(slip, "aSave");
    Application().FreeForms();
  }

  // The subquery counts the lines of the whole table, so the final 1 also shows that no other slip
  // gained a line.
  QString Stored() { return Rows("SELECT 领料单号, 审核, 打印次数, (SELECT COUNT(*) FROM CKLLB_ITEM) FROM CKLLB"); }
};
ON_BOTH_ENGINES(SlipRights);

TEST_P(SlipRights, HoldForShortcutsMenusAndButtons) {
  SignInAs("张三", {{kRequisitions, int(Right::kBrowse)}});
  auto& slip = OpenDocument<TfdLLD>("LL25030001");
  slip.Grid1->SetNewCell("数量", 1, "3");
  // Each message is announced before the key that raises it.
  ExpectMessage("不具有修改权限");
  Press(slip, "Ctrl+S");
  ExpectMessage("不具有删除本单的权限");
  Press(slip, "Ctrl+Alt+D");
  // The refused save left the typed 3 in the grid, so the slip still counts as changed; clearing
  // that keeps the later steps, aLast among them, from starting on unsaved work.
  slip.ClearModified();
  for (const char* keys : {"Ctrl+P", "Ctrl+R"}) Press(slip, keys);  // printing wants a right beyond looking
  for (const char* control : {"tbAutiding", "tbUnAutiding"})
    EXPECT_FALSE(Find<TControl>(slip, control).Enabled()) << control;
  for (const char* item : {"menuPrint", "menuPreview", "menuFax"})
    EXPECT_FALSE(Find<TMenuItem>(slip, item).Enabled()) << item;
  for (TMenuItem* format : Find<TPopupMenu>(slip, "tbPrint").Items()->Items())
    EXPECT_FALSE(format->Enabled()) << format->Caption();
  Click(slip, "aLast");  // another slip leaves the actions as they were
  EXPECT_FALSE(Find<TAction>(slip, "aAutiding").Enabled() || Find<TAction>(slip, "aPrint").Enabled());
  EXPECT_EQ(Stored(), "LL25030001|NULL|NULL|1");
}

TEST_P(SlipRights, HoldForTheList) {
  // Sixteen right bits are set for the list, but kRequisitions is not named at all, so whatever
  // opens the slip itself must be refused.
  SignInAs("张三", {{kRequisitionList, 0xFFFF}});
  auto& list = OpenReport<TfbLLB>();
  list.BitBtn1->Click();
  const int col = list.Grid1->FindColumn("领料单号");
  ASSERT_EQ(list.Grid1->GetCells(col, 1), "LL25030001");
  list.Grid1->OnCellDblClick(list.Grid1, col, 1, true);
  list.Grid1->SetRow(1);
  Press(*list.Grid1, "Return");
  ExpectMessage("不具有此类单据权限");
  Click(list, "aPrintDJ");
  for (const char* keys : {"F10", "F11"}) Press(list, keys);
  EXPECT_FALSE(Find<TAction>(list, "aAdd").Enabled() || Find<TAction>(list, "aEdit").Enabled());
  // Shows that neither the double click, nor Return, nor the keys and aPrintDJ opened a
  // requisition window.
  EXPECT_EQ(FindOpenFormByClass(TfdLLD::Class()), nullptr);
  EXPECT_EQ(Stored(), "LL25030001|NULL|NULL|1");
}

}  // namespace
}  // namespace pelmora
