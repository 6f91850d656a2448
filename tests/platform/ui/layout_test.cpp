/*
 * Shows forms with fixed sizes and compares the resulting widget rectangles with figures that can
 * be worked out by hand. It covers aligned and anchored controls, scrolling to the focus, and the
 * layout check that other tests rely on.
 */
#include <gmock/gmock.h>

#include "platform/ui/panel.h"
#include "support/windows.h"

namespace pelmora {
namespace {

// The rectangle is Qt's own, relative to the parent widget, written as "x,y widthxheight".
QString Bounds(const TForm& form, const QString& name) {
  const QRect box = Find<TControl>(form, name).Widget()->geometry();
  return QString("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

TEST(Layout, StacksAlignedControlsByPositionOrElseInOrder) {
  TForm& form = ShowFormFrom(R"(object f: TForm Width = 400 Height = 300
    object body: TPanel Align = alClient end
    object first: TPanel Left = 0 Align = alTop Height = 20 end
    object third: TPanel Left = 0 Align = alTop Height = 30 end
    object second: TPanel Align = alTop Top = 10 Height = 10 Visible = False end
    object status: TPanel Align = alBottom Height = 25 end
    object notes: TPanel Align = alBottom Height = 40 end
    object side: TPanel Align = alRight Width = 50 end
  end)");
  EXPECT_EQ(Bounds(form, "third"), "0,20 400x30");
  // The client panel gets what the others leave, though it is written first: 400 - 50 wide and 300
  // - 20 - 30 - 25 - 40 = 185 high. The hidden panel takes no room.
  EXPECT_EQ(Bounds(form, "body"), "0,50 350x185");

  Find<TPanel>(form, "second").Show();
  Find<TPanel>(form, "notes").SetHeight(100);  // reaching past the status bar does not swap them
  // The size changes on the Qt widget, not through the form, and the events are processed before
  // reading. Notes then starts at 400 - 25 - 100 = 275, and the body is 275 - 60 = 215 high.
  form.Widget()->resize(500, 400);
  Application().ProcessMessages();
  EXPECT_EQ(Bounds(form, "second"), "0,20 500x10");
  EXPECT_EQ(Bounds(form, "notes"), "0,275 500x100");
  EXPECT_EQ(Bounds(form, "body"), "0,60 450x215");
}

TEST(Layout, AnchorsCountFromTheWrittenSizeAndSurviveShrinking) {
  TForm& form = ShowFormFrom(R"(object f: TForm Width = 400 Height = 300
    object body: TPanel Align = alClient Width = 300 Height = 200
      object wide: TEdit Left = 10 Top = 10 Width = 280 Anchors = [akLeft, akTop, akRight] end
      object corner: TButton Anchors = [akRight, akBottom] Left = 210 Top = 162 end
      object middle: TButton Left = 110 Top = 50 Anchors = [akTop] end
    end
  end)");
  // Shrinking to almost nothing must not lose the distances kept for the anchors.
  form.SetSize(5, 5);
  form.SetSize(400, 300);
  // The body is written as 300x200 but fills 400x300, so each direction gains 100. The wide edit
  // grows to 380, the corner button moves by 100 both ways, and the middle one, tied to neither
  // side, moves by half, from 110 to 160.
  EXPECT_EQ(Bounds(form, "wide"), "10,10 380x26");
  EXPECT_EQ(Bounds(form, "corner"), "310,262 80x28");
  EXPECT_EQ(Bounds(form, "middle"), "160,50 80x28");

  // Moving a control sets a new distance to its anchors: 300 plus the 100 the form gains is 400.
  Find<TControl>(form, "corner").SetLeft(300);
  form.SetWidth(500);
  EXPECT_EQ(Bounds(form, "corner"), "400,262 80x28");
}

TEST(Layout, ScrollBoxFollowsTheTabKey) {
  TForm& form =
      ShowFormFrom("object f: TForm object box: TScrollBox object far: TEdit Left = 500 Top = 700 end end end");
  auto& box = Find<TScrollBox>(form, "box");
  auto& far = Find<TControl>(form, "far");
  Press(form, "Tab");
  // Both points go through screen coordinates, because scrolling shifts the edit within the box.
  EXPECT_TRUE(box.ClientRect().contains(box.ScreenToClient(far.ClientToScreen(far.ClientRect().center()))));
}

TEST(Layout, FaultsAreFoundOnEveryPage) {
  TForm& form = ShowFormFrom(R"(object f: TForm Width = 300 Height = 200
    object pages: TPageControl Align = alClient
      object front: TTabSheet
        object sized: TLabel Caption = '随着文字变宽的标签' end
        object under: TShape end
        object hidden: TEdit Visible = False end
      end
      object back: TTabSheet
        object cut: TLabel Width = 20 Caption = '物料编号' end
        object over: TEdit Left = 10 end
        object out: TButton Left = 250 Top = 50 IconName = 'nosuchicon' end
      end
    end
  end)");
  std::vector<std::string> faults;
  for (const QString& fault : LayoutFaults(form)) faults.push_back(fault.toStdString());
  using testing::MatchesRegex;
  // The list must match exactly and in order. The front page adds nothing, as its label fits its
  // text, a shape may lie under others and a hidden edit does not count. The back page is checked
  // although it is not in front.
  EXPECT_THAT(faults, testing::ElementsAre(
                          MatchesRegex("cut .* cuts its caption.*"), MatchesRegex("over .* overlaps cut .*"),
                          MatchesRegex("out .* reaches out of back .*"), MatchesRegex("out names the icon .*")));
}

}  // namespace
}  // namespace pelmora
