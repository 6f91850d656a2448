/*
 * Runs the host with the real module through start, sign-in, rights and keyboard movement, and
 * checks windows, settings and tables. Start builds a new module and window, so a changed user or
 * setting is tested by starting again. Expected dialogs and messages are registered before the
 * step that brings them up.
 */
#include <gmock/gmock.h>

#include "host/database/users.h"
#include "host/window/sign_in.h"
#include "module/host_window_test.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/pages.h"

namespace pelmora {
namespace {

class HostProgram : public HostWindowTest {
 protected:
  // Matches the whole caption, on the first rights page only. It throws instead of returning
  // nothing, so a renamed box fails with its caption. It needs a started module.
  TCheckBox& RightsBox(const QString& caption) const {
    for (TControl* control : module_->Info().rights_pages->Page(0)->Controls()) {
      if (control->Caption() == caption) return dynamic_cast<TCheckBox&>(*control);
    }
    throw Exception("No box for " + caption);
  }

  // The right click opens the box's menu as a user would; the menu is then closed and the item
  // clicked directly.
  static void ChooseInMenu(TCheckBox& box, const QString& item) {
    RightClickAt(box, {5, 5});
    box.PopupMenu()->CloseMenu();
    Click(*box.PopupMenu()->Items()->Find(item));
  }
};
ON_BOTH_ENGINES(HostProgram);

TEST_P(HostProgram, SaysSoWhenTheModuleIsMissing) {
  EXPECT_THAT([&] { LoadedModule(TheHost(), "/nowhere/Pelmora.so"); },
              testing::ThrowsMessage<Exception>(testing::HasSubstr("无法加载模块 /nowhere/Pelmora.so")));
}

TEST_P(HostProgram, ClearsTheWorkingCopiesThatAnEarlierRunLeftBehind) {
  // Planted before Start, because the clearing happens while the program starts. The folder above
  // it has to remain.
  WriteFile(HomePath("attachtemp/open-of-an-earlier-run/图纸.pdf"), "left behind", MissingFolders::kMake);
  Start();
  EXPECT_FALSE(QFileInfo::exists(HomePath("attachtemp/open-of-an-earlier-run")));
  EXPECT_TRUE(QFileInfo(HomePath("attachtemp")).isDir());
}

TEST_P(HostProgram, AsksForAPasswordOnlyWhereThereIsAChoiceOrOne) {
  Run("DELETE FROM STDLB WHERE 用户名<>'管理员'");
  // One user without a password leaves nothing to ask, so no dialog is expected here.
  EXPECT_EQ(AskWhoSignsIn(Db(), {}), kAdministrator);
  SaveUser(Db(), "张三", "secret");
  // There are two users now, but the name is given and has no password, so again nothing is asked.
  EXPECT_EQ(AskWhoSignsIn(Db(), kAdministrator), kAdministrator);
  EXPECT_THROW(AskWhoSignsIn(Db(), "无名"), Exception);
  ExpectForm("TSignInDialog", [](TForm& dialog) {
    EXPECT_EQ(dialog.ActiveControl(), &Find<TWinControl>(dialog, "edtPassword"));
    dialog.Close();
  });
  // Closing the dialog yields no user at all, not the administrator.
  EXPECT_FALSE(AskWhoSignsIn(Db(), {}));

  ExpectForm("TSignInDialog", [](TForm& dialog) {
    Type(dialog, "wrong\n");
    // A wrong password leaves the dialog open, so the right one can be typed into the same dialog.
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    ExpectSoundLayout(dialog);
    KeepPicture(dialog, "sign_in");
    Type(dialog, "secret\n");
  });
  EXPECT_EQ(AskWhoSignsIn(Db(), "张三"), "张三");
}

TEST_P(HostProgram, KeepsANoticeUntilItsRecipientSignsIn) {
  TheHost().Settings().Slots().messenger->Send("张三", "请审核");
  Start();
  // The user gets some right, since one without any is met by a different message, as 李四 is in the
  // rights test.
  SignInAs("张三", {{15, 1}});
  ExpectMessage("03-03 09:00  请审核");
  Start();
  // A notice is shown once: this second start must bring no message.
  Start();
}

TEST_P(HostProgram, RightsTickedOnThePageGovernTheActions) {
  Run("DELETE FROM STDLB WHERE 用户名<>'管理员'");
  SaveUser(Db(), "张三", {});
  RightsString of_hidden_action;
  // The dialog is never told about this unit; its 3 must still be there after the save.
  of_hidden_action.SetUnit(505, 3);
  StoreRights(Db(), "张三", of_hidden_action.Bytes());
  // Nothing in this handler runs until mnuRights is clicked below, by which time Start has made
  // the module that RightsBox reads.
  ExpectForm("TRightsDialog", [&](TForm& dialog) {
    Click(RightsBox("制令单"));
    EXPECT_TRUE(RightsBox("制令单(多产品)").Checked());
    TCheckBox& requisitions = RightsBox("生产领料单");
    ChooseInMenu(requisitions, "录入");
    ChooseInMenu(requisitions, "审核");
    // Grayed stands for some but not all of the rights of a box.
    EXPECT_EQ(requisitions.State(), cbGrayed);
    // Registered inside the outer handler, just before the menu item that opens it. The list and
    // its button are looked up in the module's form, not in the popup.
    ExpectForm("TfrmPopForm", [&](TForm& popup) {
      auto& users = Find<TCheckListBox>(MainForm(), "chklstSL");
      users.SetChecked(users.Items().IndexOf("张三"), true);
      ExpectSoundLayout(popup);
      Click(MainForm(), "btnslOk");
    });
    ChooseInMenu(requisitions, "可查看谁的单据");
    Click(dialog, "chkPrices");
    ExpectSoundLayout(dialog);
    KeepPicture(dialog, "rights");
    ExpectMessage("是否保存", mrYes);
    Click(dialog, "btnClose");
  });
  Click(Start(), "mnuRights");
  EXPECT_EQ(Rows("SELECT OWNER, Tag, OFFSET, DESSTR FROM CFGOQXB"), "张三|171|UR|张三");
  EXPECT_EQ(TheHost().Settings().Value("XQUSER"), kAdministrator);

  SignInAs("张三");
  const RightsString& rights = TheHost().Settings().Rights();
  // A box ticked as a whole stores 0xFFFF, while the two menu items chosen for 生产领料单 set two bits,
  // 0x11. Unit 15 was not granted and stays 0.
  EXPECT_EQ((QList<int>{rights.Unit(501), rights.Unit(171), rights.Unit(400), rights.Unit(15), rights.Unit(505)}),
            (QList<int>{0xFFFF, 0x11, 0xFFFF, 0, 3}));
  EXPECT_FALSE(Find<TMenuItem>(Start(), "mnuRights").Visible());
  // By default an action without rights is disabled but still shown. Start has to come before
  // these lookups, as it replaces the module that Action searches.
  EXPECT_TRUE(Action("aNewLLD").Enabled() && !Action("aBomD").Enabled() && Action("aBomD").Visible());

  // With this setting at 0, actions without rights disappear instead. It takes effect at the next
  // start.
  TheHost().AttachInfo().system_settings->WriteInteger("system", "dispaction", 0);
  Start();
  EXPECT_TRUE(Action("aNewLLD").Visible() && !Action("aBomD").Visible() && !Action("aNewSCTZD").Visible());
  SignInAs("李四");
  ExpectMessage("没有本模块的任何权限");
  Start();
}

TEST_P(HostProgram, ArrowKeysWalkTheDiagramsVisibleButtons) {
  Start();
  auto& first = Find<TWinControl>(MainForm(), "rbtnBom");
  // Both presses go to the same first button, so the second result does not depend on where Down
  // led.
  Press(first, "Down");
  EXPECT_TRUE(Find<TWinControl>(MainForm(), "rbtnMPSD").Focused());
  Press(first, "Left");
  EXPECT_TRUE(Find<TWinControl>(MainForm(), "rbtnPMCSet").Focused());
}

}  // namespace
}  // namespace pelmora
