/*
 * Changes the layout of a list and of a record editor in the designer window, then opens each form
 * again to see whether the change was stored. The work for a window is handed to ExpectForm before
 * the click that opens it, so the steps of an inner window stand ahead of that click.
 */
#include "designer/layout/designer_window.h"
#include "platform/ui/list_support.h"
#include "reportbase/orders_fixture.h"

namespace pelmora {
namespace {

class DesignedForms : public OrdersTest {};
ON_SQLITE(DesignedForms);

TEST_P(DesignedForms, AListKeepsAControlOfEveryKindOnItsSearchPanel) {
  TTrialList& list = OpenReport<TTrialList>();
  const int before = list.grpDefault->ControlCount();
  ExpectForm<TfrmDesigner>([](TfrmDesigner& designer) {
    int left = 600;
    for (TDesignButton* button : ChildrenOf<TDesignButton>(Find<TWinControl>(designer, "DesignPanel1"))) {
      Click(*button);
      // Sets each control 28 pixels further right than the last, the first at 628, so that they do
      // not land on the same point.
      ClickAt(*designer.DesignStage1, {left += 28, 44});
      ASSERT_TRUE(designer.DesignStage1->GetControls(0));
      EXPECT_EQ("Dpst_" + designer.DesignStage1->GetControls(0)->ClassName(), button->GeneName());
    }
    DragMouse(*designer.DesignStage1, {610, 40}, {720, 60});
    KeepPicture(designer, "designer_marks");
    Click(designer, "Button90999");
  });
  Click(list, "adsnForm");
  // Must be read before the list is closed; the sign-in below grants its rights under this tag.
  const int tag = list.Tag();
  CloseAndFree(list);

  SignInAs("张三", {{tag, 0xFFFF}});
  TTrialList& next = OpenReport<TTrialList>();
  // One control for each of the 13 design buttons, so a new kind of button changes this number.
  EXPECT_EQ(next.grpDefault->ControlCount(), before + 13);
  Click(next, "adsnForm");  // No window is expected.
}

TEST_P(DesignedForms, ARecordEditorKeepsItsSizeAndItsButtonsAtTheEdge) {
  const auto edit = [](const std::function<void(TTrialEditor&)>& work) {
    ExpectForm<TTrialEditor>([&](TTrialEditor& editor) {
      work(editor);
      Press(editor, "Esc");
    });
    ShowDataEditForm(TTrialEditor::Class(), "A1", {}, nullptr);
  };
  // Lives outside both calls: the first stores where the button stands after the widening, the
  // second compares.
  QRect button;
  edit([&](TTrialEditor& editor) {
    ExpectForm<TfrmDesigner>([](TfrmDesigner& designer) {
      designer.PropList->FocusProperty("Width");
      Type(designer, "700");
      Click(designer, "Button90999");
    });
    Click(editor, "Action10999");
    button = Find<TControl>(editor, "BitBtn2").BoundsRect();
  });
  edit([&](TTrialEditor& editor) {
    EXPECT_EQ(editor.Width(), 700);
    EXPECT_EQ(Find<TControl>(editor, "BitBtn2").BoundsRect(), button);
    // QRect::right() is left + width - 1, so the button's edge lies at 688.
    EXPECT_EQ(button.right(), 687);
    ExpectSoundLayout(editor);
  });
}

}  // namespace
}  // namespace pelmora
