/*
 * Works a design stage with mouse and keys and checks selection, geometry, the clipboard, menus
 * and the helper components around it. The fixture reads a form with a stage, an inspector and a
 * register, and the register switches designing on and off. While it is on, clicks and drags
 * select and change controls; once it is off, the controls take input again. Mouse positions are
 * in stage coordinates, whereas the bounds that are compared are relative to a control's parent,
 * which matters for whatever lies in the panel.
 */
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "controls/grid/string_grid.h"
#include "designer/designer_classes.h"
#include "designer/inspector/inspector_window.h"
#include "designer/stage/partners.h"
#include "designer/stage/register_variants.h"
#include "designer/statemachine/state_machine.h"
#include "designer/statemachine/states.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/menu.h"
#include "platform/ui/pages.h"
#include "platform/ui/streaming.h"
#include "support/windows.h"

namespace pelmora {
namespace {

class Stage : public testing::Test {
 protected:
  // Called by each test instead of a SetUp, because the class of the register and its further
  // properties differ. They fill %1 and %2 in the form text, and designing goes on last, when all
  // objects exist.
  void Start(const QString& register_class = "TDesignDpRegister", const QString& more = {}) {
    RegisterDesignerClasses();
    form = &ShowFormFrom(QString(R"(object Form1: TForm Width = 500 Height = 400
      object Stage: TDesignStage Width = 400 Height = 300 Rubberband.MoveWidth = 2 Rubberband.MoveHeight = 2
        object Label1: TLabel Left = 20 Top = 20 Width = 100 Caption = 'a' end
        object Edit1: TEdit Left = 20 Top = 60 Width = 50 Text = 'one' end
        object Panel1: TPanel Left = 200 Top = 20 Width = 100 Height = 100
          object Edit2: TEdit Left = 10 Top = 10 Width = 60 Enabled = False end
        end
      end
      object Inspector: TDesignInspector
        ShowProps.aWidth = True ShowProps.aWidthCp = '宽' ShowProps.aCaption = True ShowProps.aName = True
        SelfProps.Strings = ('Visible') OutProps.Strings = ('Name')
      end
      object Register: %1 DesignStage = Stage %2 end
    end)")
                             .arg(register_class, more));
    stage = &Find<TDesignStage>(*form, "Stage");
    Register().SetDesigning(true);
  }
  // Looked up by name on every call, so it works only after Start.
  TDesignRegister& Register() { return Find<TDesignRegister>(*form, "Register"); }
  QRect Bounds(const QString& name) { return Find<TControl>(*form, name).BoundsRect(); }
  // Names come in the order of the selection, so the comparisons below also fix that order.
  QString Selected() {
    QStringList names;
    for (int i = 0; i < stage->TargetsCount(); ++i) names << stage->GetControls(i)->Name();
    return names.join(',');
  }

  TForm* form = nullptr;
  TDesignStage* stage = nullptr;
};

TEST_F(Stage, SelectsByClickShiftAndBand) {
  Start();
  ClickAt(*stage, {230, 40});
  EXPECT_EQ(Selected(), "Edit2") << "though it is disabled";
  ClickAt(*stage, {40, 30});
  // Shift adds a control that is not yet selected, and on one that is, as below, it takes it out
  // again.
  ClickAt(*stage, {40, 70}, {ssShift});
  EXPECT_EQ(Selected(), "Label1,Edit1");
  ClickAt(*stage, {40, 30}, {ssShift});
  EXPECT_EQ(Selected(), "Edit1");

  // Touching is enough, but the edge counts: Edit1 starts at y = 60, so a band down to 61 takes it
  // and one down to 60 does not. The third band is drawn from right to left, and the last, a mere
  // click on the empty stage, clears the selection.
  const struct {
    QPoint from, to;
    const char* selected;
  } bands[] = {{{4, 4}, {30, 61}, "Label1,Edit1"},
               {{4, 4}, {30, 60}, "Label1"},
               {{350, 200}, {60, 80}, "Edit1,Panel1"},
               {{150, 200}, {150, 200}, ""}};
  for (const auto& band : bands) {
    DragMouse(*stage, band.from, band.to);
    EXPECT_EQ(Selected(), band.selected);
  }
}

TEST_F(Stage, MarksSeveralSelectedControlsGreyAtTheirCornersAndOneByHandles) {
  Start();
  // Looks two pixels inside the top left corner in a picture of the whole stage, so it suits only
  // controls that lie directly on the stage.
  const auto grey_at = [&](const QString& name) {
    const QPoint corner = Bounds(name).topLeft() + QPoint(2, 2);
    return stage->Widget()->grab().toImage().pixelColor(corner) == QColor(128, 128, 128);
  };
  ClickAt(*stage, {40, 70});
  EXPECT_FALSE(grey_at("Edit1") || grey_at("Label1"));
  ClickAt(*stage, {40, 30}, {ssShift});
  EXPECT_TRUE(grey_at("Edit1") && grey_at("Label1")) << "a label is marked on its parent";
  // Takes the label out again, which leaves one control and brings the handles back.
  ClickAt(*stage, {40, 30}, {ssShift});
  EXPECT_FALSE(grey_at("Edit1") || grey_at("Label1"));
  DragMouse(*stage, {40, 70}, {60, 70});
  EXPECT_EQ(Bounds("Edit1").left(), 40) << "one selected control moves";
}

TEST_F(Stage, MovesTheSelectionOnTheGridAndGivesTheControlsBack) {
  Start();
  DragMouse(*stage, {4, 4}, {100, 100});
  // The mouse goes 13 right and 7 down, but MoveWidth and MoveHeight are 2, so both controls move
  // by 12 and 6: (20,20) becomes (32,26).
  DragMouse(*stage, {40, 70}, {53, 77});
  EXPECT_EQ(Bounds("Label1").topLeft(), QPoint(32, 26));
  EXPECT_EQ(Bounds("Edit1").topLeft(), QPoint(32, 66));
  DragMouse(*stage, {220, 40}, {900, 40});
  // Edit2 starts 10 inside a panel that covers x = 200 to 299. The mouse counts as far as 299,
  // which is 79 from 220; the step of 2 makes it 78, and 10 + 78 = 88.
  EXPECT_EQ(Bounds("Edit2").left(), 88) << "the mouse stays in the panel";

  // With designing off, the edit must accept the click and the typing itself.
  Register().SetDesigning(false);
  Click(*form, "Edit1");
  Type(*form, "Edit1", "typed");
  EXPECT_EQ(Find<TEdit>(*form, "Edit1").Text(), "typed");
}

TEST_F(Stage, ResizesByHandlesAndFlipsOverTheFixedEdge) {
  Start();
  Click(*form, "Edit1");
  // Pulls the bottom right corner by 13 and 7, which the step of 2 turns into 12 and 6: a size of
  // 50 by 26 grows to 62 by 32.
  DragMouse(*stage, {68, 84}, {81, 91});
  EXPECT_EQ(Bounds("Edit1"), QRect(20, 60, 62, 32));
  // The handle at the middle of the right side goes 72 left, from 82 to 10, past the fixed edge at
  // 20. The edit then lies between 10 and 20, and its height ignores the vertical part of the
  // drag.
  DragMouse(*stage, {80, 75}, {8, 99});
  EXPECT_EQ(Bounds("Edit1"), QRect(10, 60, 10, 32));
}

TEST_F(Stage, CopiesPastesAndDeletesByKeysAndChecksTheClipboard) {
  Start();
  // Hits the panel below Edit2, so the panel is copied together with the edit in it.
  ClickAt(*stage, {250, 100});
  Press(*form, "Ctrl+C");
  // An empty spot makes the stage itself the target of the paste.
  ClickAt(*stage, {150, 200});
  Press(*form, "Ctrl+V");
  EXPECT_EQ(Selected(), "Panel2");
  EXPECT_EQ(Find<TEdit>(*form, "Edit3").Parent(), stage->GetControls(0));
  Press(*form, "Del");
  // Deleting the pasted panel also removes the edit inside it.
  EXPECT_FALSE(form->FindComponent("Panel2") || form->FindComponent("Edit3"));

  auto data = std::make_unique<QMimeData>();
  data->setData(kControlsFormat, QByteArray("\xFF\xFF\xFF\xFFobject"));
  // The clipboard takes ownership of the data, hence the release.
  QGuiApplication::clipboard()->setMimeData(data.release());
  ExpectMessage("不完整");
  Press(*form, "Ctrl+V");
  // Label1, Edit1 and Panel1: the damaged data added nothing.
  EXPECT_EQ(stage->ControlCount(), 3);
}

TEST_F(Stage, PastesOnlyWhereItCanUnderNewNamesAndInsideTheTarget) {
  Start();
  // Counts both places a paste could reach, so a copy that landed in the panel would be noticed
  // too.
  const auto controls = [&] { return stage->ControlCount() + Find<TPanel>(*form, "Panel1").ControlCount(); };
  ClickAt(*stage, {40, 70});
  Press(*form, "Ctrl+C");
  ClickAt(*stage, {150, 200});
  Press(*form, "Ctrl+V");
  // The first copy is selected after its paste, so the stage has to be made the target again.
  ClickAt(*stage, {150, 200});
  Press(*form, "Ctrl+V");
  EXPECT_EQ(Selected(), "Edit4") << "the second copy, named apart from the first";
  EXPECT_TRUE(form->FindComponent("Edit3"));

  const int before = controls();
  // A null shift_click means that no second click is made.
  const struct { QPoint click, shift_click; } refused[] = {{{40, 30}, {}}, {{40, 30}, {40, 70}}};
  for (const auto& c : refused) {
    ClickAt(*stage, c.click);
    if (!c.shift_click.isNull()) ClickAt(*stage, c.shift_click, {ssShift});
    Press(*form, "Ctrl+V");
    EXPECT_EQ(controls(), before) << "onto a label, or onto two controls";
  }

  ClickAt(*stage, {40, 70});
  ClickAt(*stage, {230, 40}, {ssShift});
  // Edit1 lies on the stage and Edit2 in the panel, so this copy is refused and the clipboard
  // still holds the Edit1 from before.
  Press(*form, "Ctrl+C");
  ClickAt(*stage, {290, 110});
  Press(*form, "Ctrl+V");
  EXPECT_EQ(Selected(), "Edit5") << "what lies on two parents is not copied";
  // The position from the stage is kept, as an edit of 50 by 26 at (20,60) fits into the panel of
  // 100 by 100.
  EXPECT_EQ(Bounds("Edit5").topLeft(), QPoint(20, 60));

  ClickAt(*stage, {290, 110});
  Press(*form, "Ctrl+C, Ctrl+V");
  // Left 200 lies beyond the panel's width of 100 and becomes 0; top 20 lies within it and stays,
  // though the copy now reaches past the lower edge.
  EXPECT_EQ(Bounds("Panel2"), QRect(0, 20, 100, 100)) << "pulled inside the panel it was pasted into";
}

TEST_F(Stage, ReadsBackWhatItSavedAndStaysInDesignMode) {
  Start();
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  stage->SaveToStream(stream);
  // Moves the edit away after saving, so that finding it at its old place below proves that the
  // saved state came back.
  DragMouse(*stage, {40, 70}, {80, 200});
  // Saving left the position at the end of the stream; reading has to start at the front.
  stream.seek(0);
  stage->LoadFromStream(stream);
  ClickAt(*stage, {40, 70});
  // A click selects only while designing is on, so this checks the mode as well as the position.
  EXPECT_EQ(Selected(), "Edit1");
}

TEST_F(Stage, TheContextMenuSetsWhatItsHandlerAnswers) {
  Start();
  Register().SetDesigning(false);
  // The property stands before the bar and the caption of its menu row after it.
  stage->SelfProps().Add("Text|内容");
  // The value comes in as the property's current text, and what the handler leaves in it is
  // written back: "one" becomes "one!".
  stage->OnMenuClick = [](TObject*, const TSelectedComponents&, const QString&, QString& value) { value += '!'; };
  TPopupMenu* menu = nullptr;
  // The stage makes the menu itself, so the event is where the test gets hold of it.
  stage->OnPopup = [&](TObject* sender) { menu = static_cast<TPopupMenu*>(sender); };
  Register().SetDesigning(true);
  RightClickAt(*stage, {40, 70});
  ASSERT_TRUE(menu);
  menu->CloseMenu();
  Click(*menu->Items()->Find("内容"));
  EXPECT_EQ(Find<TEdit>(*form, "Edit1").Text(), "one!");
}

TEST_F(Stage, TheCoverMenuHeadsTheContextMenuAndGetsItsItemsBack) {
  Start();
  Register().SetDesigning(false);
  auto* cover = Create<TPopupMenu>(form);
  cover->Items()->Add("对齐");
  cover->Items()->Add("置前");
  stage->SetCoverMenu(cover);
  TPopupMenu* menu = nullptr;
  stage->OnPopup = [&](TObject* sender) { menu = static_cast<TPopupMenu*>(sender); };
  // Reads the menu that the last OnPopup reported, so the stage must have been right-clicked
  // before.
  const auto captions = [&] {
    QStringList texts;
    for (int i = 0; i < menu->Items()->Count(); ++i) texts << menu->Items()->Item(i)->Caption();
    return texts;
  };
  const struct {
    bool with_cover;
    QStringList rows;
  } cases[] = {{true, {"对齐", "置前", "-", "内容"}}, {false, {"内容"}}};
  for (const auto& c : cases) {
    // Set while designing is off, because switching it on is what takes the items out of the cover
    // menu.
    stage->SetCoverMenu(c.with_cover ? cover : nullptr);
    stage->SelfProps().Assign(QStringList{"Text|内容"});
    Register().SetDesigning(true);
    // While designing, the cover's two items are lent to the context menu, so the cover itself is
    // empty.
    EXPECT_EQ(cover->Items()->Count(), c.with_cover ? 0 : 2);
    RightClickAt(*stage, {40, 70});
    ASSERT_TRUE(menu);
    menu->CloseMenu();
    EXPECT_EQ(captions(), c.rows);
    // Opening a second time must not add the rows again.
    RightClickAt(*stage, {40, 70});
    menu->CloseMenu();
    EXPECT_EQ(captions(), c.rows) << "rows of the last opening are gone";
    Register().SetDesigning(false);
    // Switching designing off has returned the items in their old order. The assertion also
    // protects the access to item 1 below.
    ASSERT_EQ(cover->Items()->Count(), 2);
    EXPECT_EQ(cover->Items()->Item(1)->Caption(), "置前");
  }
}

TEST_F(Stage, AControlThatHitsItsOwnPartKeepsThePressAndIsNotMoved) {
  // The text parsed below names the state classes, so they have to be registered first.
  RegisterStateClasses();
  Start("TDesignDpRegister", "");
  Register().SetDesigning(false);
  // The machine is read onto the stage but owned by the form, which lets Find reach its parts by
  // name.
  auto& machine = *static_cast<TStateMachine*>(ReadNewComponents(*stage, ParseFormObjects(R"(
    object machine: TStateMachine Left = 0 Top = 150 Width = 400 Height = 150 Visible = True
      object start: TStateStart Left = 10 Top = 10 Width = 60 Height = 40 DefaultTransition = a end
      object a: TStateNode Left = 170 Top = 100 Width = 60 Height = 40 end
    end)"),
                                                                 {.owner = form})
                                                   .front());
  Register().SetDesigning(true);
  TStateConnector& connector = Find<TStateControl>(*form, "start").Connector(1);

  // The route runs from (71,30) right to x = 121, down to y = 120 and right to (169,120).
  ClickAt(*stage, {100, 181});
  // The machine lies at y = 150 on the stage, so a click at (100,181) is (100,31) within it, next
  // to the first leg of the route.
  EXPECT_TRUE(connector.Selected());
  EXPECT_EQ(Selected(), "machine");
  DragMouse(*stage, {121, 225}, {101, 235});
  // The drag starts on the upright leg at x = 121, which can move only sideways: 20 left counts
  // and 10 down does not.
  EXPECT_EQ(connector.Offset(), -20);
  EXPECT_EQ(machine.BoundsRect(), QRect(0, 150, 400, 150)) << "the drag was the machine's own";

  DragMouse(*stage, {300, 280}, {310, 270});
  EXPECT_FALSE(connector.Selected());
  // The press hits an empty part of the machine, so the stage handles it as usual: the connector
  // is deselected and the machine moves by (10,-10).
  EXPECT_EQ(machine.BoundsRect().topLeft(), QPoint(10, 140));

  Register().SetDesigning(false);
  // Clears the place for the pages, which are put at the same bounds.
  machine.Free();
  auto& pages = *static_cast<TPageControl*>(ReadNewComponents(*stage, ParseFormObjects(R"(
    object Pages: TPageControl Left = 0 Top = 150 Width = 400 Height = 150
      object Sheet1: TTabSheet Caption = 'one' end
      object Sheet2: TTabSheet Caption = 'two' end
    end)"),
                                                              {.owner = form})
                                                .front());
  Register().SetDesigning(true);
  // TabRect is relative to the pages, which lie 150 down the stage.
  ClickAt(*stage, pages.TabRect(1).center() + QPoint(0, 150));
  EXPECT_EQ(pages.ActivePageIndex(), 1) << "each page can be designed";
  EXPECT_EQ(Selected(), "Pages");
  EXPECT_EQ(pages.BoundsRect().topLeft(), QPoint(0, 150));
}

TEST_F(Stage, ReportsEachStepAndLetsGoOfADestroyedControl) {
  Start();
  Register().SetDesigning(false);
  auto* select = Create<TDesignSelect>(form);
  auto* design_switch = Create<TDesignSwitch>(form);
  // Both components work on the same register, so the switch turns on designing for the selection
  // that the other one reports.
  select->SetDesignRegister(&Register());
  design_switch->SetDesignRegister(&Register());
  std::vector<TSelectOperation> steps;
  select->OnChangeSelected = [&](TObject*, const TSelectedComponents&, TSelectOperation step) {
    steps.push_back(step);
  };
  select->Select(Find<TControl>(*form, "Edit1"));
  design_switch->DesignOn();
  select->Select(*form);
  Click(*form, "Edit1");
  select->Select(Find<TControl>(*form, "Edit2"));
  // Edit2, selected just before, is destroyed along with its panel; the selection must report its
  // death and drop it.
  Find(*form, "Panel1").Free();
  EXPECT_EQ(steps, (std::vector{opAdd, opClear, opAdd, opItemDeath, opDelete}));
}

TEST_F(Stage, APaletteOnItMakesButtonsForWhatIsDroppedThere) {
  Start();
  auto* palette = Create<TDesignPanel>(form);
  palette->SetParent(stage);
  Find<TControl>(*form, "Edit1").SetParent(palette);
  // The palette makes its button while messages are handled, not within SetParent.
  Application().ProcessMessages();
  EXPECT_EQ(Bounds("DesignButton1"), QRect(98, 8, 90, 50));
  EXPECT_EQ(Find<TControl>(*form, "Dpst_TEdit").Parent()->Name(), "DesignDpstPanel");
  Find(*form, "DesignButton1").Free();
  // The dropped edit was kept in a store under a name made from its class, and it goes when its
  // button goes.
  EXPECT_FALSE(form->FindComponent("Dpst_TEdit"));
}

TEST_F(Stage, AVariantScalesTheOtherSelectedControls) {
  Start("TDesignRSRegister");
  DragMouse(*stage, {4, 4}, {100, 100});
  // Pulls the label's bottom right corner 50 to the right, from a width of 100 to 150. The factor
  // 1.5 then applies to Edit1, whose 50 would be 75 and becomes the even 74; the heights stay, as
  // the mouse does not go down.
  DragMouse(*stage, {118, 44}, {168, 44});
  EXPECT_EQ(Bounds("Label1"), QRect(20, 20, 150, 26));
  EXPECT_EQ(Bounds("Edit1"), QRect(20, 60, 74, 26));
}

TEST_F(Stage, AVariantChangesTheColourOfItsOutline) {
  Start("TDesignClRegister");
  // The button is held down, because the outline exists only between press and release.
  QTest::mousePress(Find<TEdit>(*form, "Edit1").Widget(), Qt::LeftButton);
  ASSERT_TRUE(Register().Outline());
  auto& shape = dynamic_cast<TClShape&>(*Register().Outline()->Shapes().front());
  // Five colours in turn; the second clRed shows that the cycle starts again.
  for (const TColor color : {clRed, clGray, clYellow, clBlue, clAqua, clRed}) {
    shape.ChangeColorOnTimer();
    EXPECT_EQ(shape.pen.color, color);
  }
  QTest::mouseRelease(Find<TEdit>(*form, "Edit1").Widget(), Qt::LeftButton);
  EXPECT_FALSE(Register().Outline());
}

TEST_F(Stage, TheInspectorWindowEditsWhatTheSelectionHasInCommon) {
  Start("TDesign8Register", "DesignInspector = Inspector");
  TDesignInspector& inspector = Find<TDesignInspector>(*form, "Inspector");
  ClickAt(*stage, {40, 30});
  EXPECT_EQ(inspector.Table()->Rows().size(), 4);
  ClickAt(*stage, {40, 70}, {ssShift});
  // Only what both controls have is listed, so the label's Caption is gone. The widths 100 and 50
  // differ and leave the value empty, while both are visible and show True.
  EXPECT_EQ(inspector.Table()->Rows(), (std::vector<PropertyRow>{{"Width", "宽", ""}, {"Visible", "Visible", "True"}}));

  TInspectorFm& window = *inspector.Window();
  // Row 1 is the width. The click on row 2 leaves the cell, and only that applies the typed value.
  const auto enter = [&](const QString& width) {
    ClickAt(*window.StringGrid1, window.StringGrid1->CellRect(1, 1).center());
    Type(window, width);
    ClickAt(*window.StringGrid1, window.StringGrid1->CellRect(1, 2).center());
  };
  ExpectMessage("x is illegal (Width)");
  enter("x");
  enter("80");
  // Both controls got the width of 80; the refused x before it changed nothing that would hinder
  // this.
  EXPECT_EQ(Bounds("Label1").width() + Bounds("Edit1").width(), 160);
  KeepPicture(window, "inspector_window");
  // The last click left the window on the Visible row, so this box offers its values, and the
  // first one is False.
  window.ComboBox2->Choose(0);
  EXPECT_FALSE(Find<TEdit>(*form, "Edit1").Visible());
}

}  // namespace
}  // namespace pelmora
