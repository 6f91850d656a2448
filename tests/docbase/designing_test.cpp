/*
 * Opens the designer on a trial slip, changes controls with mouse, keys and property list, and
 * checks what the layout file passes on to windows opened later. Design wraps each session: it
 * registers the work, opens the designer by its shortcut, and ends with the button that keeps the
 * changes. Most tests then open another slip, since only a new window shows what was really
 * stored.
 */
#include "controls/data/data_controls.h"
#include "designer/design_messages.h"
#include "designer/inspector/editor_dialogs.h"
#include "designer/layout/designer_window.h"
#include "designer/layout/layout_file.h"
#include "docbase/trial_slip_test.h"
#include "platform/core/files.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/pages.h"

namespace pelmora {
namespace {

class Designing : public TrialSlipTest {
 protected:
  static void Design(TfdTrialSlip& slip, const std::function<void(TfrmDesigner&)>& work) {
    // Registered before the key press, because the work runs while the designer is open.
    ExpectForm<TfrmDesigner>([work](TfrmDesigner& designer) {
      work(designer);
      Click(designer, "Button90999");
    });
    Press(slip, "Ctrl+Shift+F5");
  }
  static void Set(TfrmDesigner& designer, const QString& property, const QString& value) {
    // A failed ASSERT leaves only this helper, not the test. Ctrl+A makes the typed value replace
    // the old one, and the line break enters it.
    ASSERT_TRUE(designer.PropList->FocusProperty(property));
    Press(designer, "Ctrl+A");
    Type(designer, value + '\n');
  }
  static void Inspect(TfrmDesigner& designer, const QString& name) {
    designer.cbxDJ->Choose(designer.cbxDJ->Items().IndexOf(name));
  }
  static void AddEdit(TfrmDesigner& designer) {
    Click(designer, "DesignButton2");
    // Dragging up and to the left puts the edit at the end point. It gets a size of 20 by 30, not
    // the 110 by 26 of the drag.
    DragMouse(*designer.DesignStage1, {700, 70}, {590, 44});
  }
};
ON_BOTH_ENGINES(Designing);

TEST_P(Designing, AnAddedEditLoadsAndSavesInEveryLaterWindow) {
  Run("ALTER TABLE TRIALB ADD 批号 varchar");
  TfdTrialSlip& designed = StoredSlip();
  // The value changes in the table after the slip was opened, so an edit added now has to fetch it
  // for itself. If it stayed empty, the next save would wipe out B9.
  Run("UPDATE TRIALB SET 批号 = 'B9'");
  Design(designed, [](TfrmDesigner& designer) {
    AddEdit(designer);
    EXPECT_EQ(designer.DesignStage1->GetControls(0)->BoundsRect(), QRect(590, 44, 20, 30));
    EXPECT_EQ(designer.DesignStage1->GetControls(0)->Tag(), 167);
    EXPECT_EQ(static_cast<TCDBEdit*>(designer.DesignStage1->GetControls(0))->Text(), "") << "not the template's";
    Set(designer, "Width", "160");
    Set(designer, "Tag", "0");
    Set(designer, "Font.Color", "clRed");
    Set(designer, "FieldName", "批号");
    // Events are set with the second tab chosen, and the first is chosen again afterwards.
    designer.TabControl1900->ChooseTab(1);
    Set(designer, "OnDblClick", "bitbtnAllSelectClick");
    designer.TabControl1900->ChooseTab(0);
    KeepPicture(designer, "designer");
    ExpectSoundLayout(designer);
  });
  EXPECT_EQ(Find<TCDBEdit>(*designed.topGroup, "CDBEdit1").Text(), "B9") << "so that a save keeps it";
  EXPECT_FALSE(designed.IsModified());
  TfdTrialSlip& next = OpenSlip("T001");
  EXPECT_EQ(Find<TCDBEdit>(*next.topGroup, "CDBEdit1").BoundsRect(), QRect(590, 44, 160, 30));
  Type(*next.topGroup, "CDBEdit1", "L7");
  Click(next, "aSave");

  // The edit was widened to 160, so the mouse at x 620 is inside it. Moving 20 to the right takes
  // Left from 590 to 610.
  Design(next, [](TfrmDesigner& designer) { DragMouse(*designer.DesignStage1, {620, 60}, {640, 60}); });
  const TCDBEdit& edit = Find<TCDBEdit>(*OpenSlip("T001").topGroup, "CDBEdit1");
  EXPECT_EQ(edit.Text(), "L7");
  EXPECT_EQ(edit.Left(), 610);
  EXPECT_EQ(edit.Font().Color(), clRed);
  EXPECT_EQ(edit.OnDblClick.MethodName(), "bitbtnAllSelectClick");
  // The layout file holds the design only; the text of the open document must not get into it.
  EXPECT_FALSE(ReadFile(LayoutFileOf(*next.topGroup)).contains("L7"));
}

TEST_P(Designing, KeepsOnlyWhatWasChangedAndHidesTheFormsOwnControls) {
  TfdTrialSlip& slip = StoredSlip();
  Design(slip, [](TfrmDesigner& designer) {
    ClickAt(*designer.DesignStage1, {150, 24});
    // Cutting one of the form's own controls hides it and does not remove it. Its name therefore
    // stays taken, and the pasted copy is called CDBEdit1.
    Press(designer, "Ctrl+X, Ctrl+V");
    const TControl& copy = *designer.DesignStage1->GetControls(0);
    EXPECT_EQ(static_cast<const TCDBEdit&>(copy).Text(), "") << "not the document's";
    EXPECT_EQ(copy.Name(), "CDBEdit1") << "the hidden original keeps its name";
    EXPECT_EQ(designer.cbxDJ->ItemIndex(), -1);
    ExpectMessage("已有名为danjihao的组件");
    // Names are compared without regard to case: danjihao collides with the hidden DanJiHao.
    Set(designer, "Name", "danjihao");
    ClickAt(*designer.DesignStage1, {300, 24});
    Click(designer, "SpeedButton4");
    ExpectMessage("不能改名");
    Set(designer, "Name", "other");
    AddEdit(designer);
    // An edit added and deleted in the same session leaves no object in the property list and, as
    // checked below, no CDBEdit2 in the file.
    Press(designer, "Del");
    EXPECT_EQ(designer.PropList->CurObj(), nullptr);
    Inspect(designer, "topGroup");
    Set(designer, "Height", "140");
  });
  const QString text = ReadTextFile(LayoutFileOf(*slip.topGroup), TextEncoding::kUtf8);
  // Neither document data nor untouched controls such as Grid1 and Date1 may appear, since only
  // differences are stored.
  for (const char* absent : {"T001", "Grid1", "Date1:", "CDBEdit2"}) EXPECT_FALSE(text.contains(absent)) << text;
  TfdTrialSlip& next = OpenSlip();
  EXPECT_FALSE(next.DanJiHao->Visible());
  EXPECT_EQ(next.DanJiHao->Tag(), 0);
  EXPECT_EQ(Find<TControl>(*next.topGroup, "CDBEdit1").Tag(), 167);
  EXPECT_EQ(Find<TControl>(next, "lblDate").Left(), 257);
  EXPECT_EQ(next.topGroup->Height(), 140);
}

TEST_P(Designing, KeepsWhatAControlHasChangedOfItself) {
  TfdTrialSlip& slip = OpenSlip();
  Design(slip, [&slip](TfrmDesigner& designer) {
    slip.Grid1->SetHint("提示");
    // The hint was set directly on the control, past the property list. This message tells the
    // designer of the change, so that it is saved.
    designer.Perform(kDesignModified, slip.Grid1.get());
  });
  EXPECT_EQ(OpenSlip().Grid1->Hint(), "提示");
}

TEST_P(Designing, MovesWholeColumnsAndKeepsAHandlerThatAnotherCannotReplace) {
  TfdTrialSlip& slip = OpenSlip();
  const QString second = slip.Grid1->Columns()[1]->DispText();
  const QString field = slip.Grid1->Columns()[1]->FieldName();
  Design(slip, [](TfrmDesigner& designer) {
    Inspect(designer, "Grid1");
    designer.PropList->FocusProperty("Columns");
    ExpectForm<TfrmCollectionEditor>([](TfrmCollectionEditor& editor) {
      // The second column moves down one place, then the last of the four is deleted. Header and
      // field name must move together, which is why both were noted beforehand.
      ClickAt(*editor.ListBox1, editor.ListBox1->ItemRect(1).center());
      Click(editor, "btnDown");
      ClickAt(*editor.ListBox1, editor.ListBox1->ItemRect(3).center());
      Click(editor, "btnDelete");
      KeepPicture(editor, "collection_editor");
      ExpectSoundLayout(editor);
      editor.Close();
    });
    designer.PropList->EditInDialog();
    designer.TabControl1900->ChooseTab(1);
    KeepPicture(designer, "designer_events");
    // The handler named next has another signature, so it is refused and Grid1KeyDown stays.
    ExpectMessage("do not fit");
    Set(designer, "OnKeyDown", "topGroupMouseDown");
  });
  // The slip just designed and a newly opened one must agree. The empty cell at column 3 shows
  // that the deleted header left no text behind.
  for (const TfdTrialSlip* each : {&slip, &OpenSlip()}) {
    EXPECT_EQ(each->Grid1->GetCells(2, 0), second);
    EXPECT_EQ(each->Grid1->Columns()[2]->FieldName(), field);
    EXPECT_EQ(each->Grid1->Columns().Count(), 3);
    EXPECT_EQ(each->Grid1->ColCount(), 3);
    EXPECT_EQ(each->Grid1->GetCells(3, 0), "");
    EXPECT_EQ(each->Grid1->OnKeyDown.MethodName(), "Grid1KeyDown");
  }
}

TEST_P(Designing, SkipsWhatIsDamagedAndPlacesAnchoredControlsForAnySize) {
  TfdTrialSlip& slip = OpenSlip();
  // In turn: a control the form does not have, a text without its closing quote, a bad value and
  // an unknown property before a good Left, and an anchored label. Each fault costs only itself,
  // so Left = 400 still applies. The label was 100 from the right edge (2000 - 1900) and keeps
  // that distance at any width.
  WriteFile(LayoutFileOf(*slip.topGroup),
            "inherited gone: TEdit Left = 1 end\n"
            "inherited Label5: TLabel Caption = 'unfinished\n"
            "inherited Date1: TkvPopupCalendar Top = x Nothing = 1 Left = 400 end\n"
            "inherited lblDate: TLabel Left = 1900 Anchors = [akTop, akRight] ParentSize = (2000 82) end\n");
  TfdTrialSlip& next = OpenSlip();
  EXPECT_EQ(next.Date1->Left(), 400);
  EXPECT_EQ(Find<TControl>(next, "lblDate").Left(), next.topGroup->Width() - 100);
}

TEST_P(Designing, SavesOnlyForTheAdministratorAndTellsOfAFailure) {
  TfdTrialSlip& slip = OpenSlip();
  const QString file = LayoutFileOf(*slip.topGroup);
  ExpectForm("TfrmDesigner", mrCancel);
  Click(slip, "Action1");
  // After cancelling, the controls are back on their own parent and no file has been written.
  EXPECT_EQ(slip.DanJiHao->Parent(), slip.topGroup.get());
  EXPECT_FALSE(FileExists(file));

  // An ordinary file stands where the path needs a folder, so saving below it has to fail, with a
  // message and a false result.
  WriteFile(file, {});
  ExpectMessage("at4");
  EXPECT_FALSE(SaveLayoutFile(*slip.topGroup, file + "/below.at4"));

  SignInAs("张三", {{kTag, 0xFFFF}});
  Click(slip, "Action1");  // No window is expected.
}

}  // namespace
}  // namespace pelmora
