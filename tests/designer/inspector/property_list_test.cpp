/*
 * Drives the property list as a user would and checks the values that arrive in the edited
 * components. The fixture shows a form with the list beside a label, a memo, a date picker and a
 * grid; a test points the list at one of them, then types a value or opens the property's dialog.
 * Replies to dialogs and messages are queued before the action that opens them, because that
 * action runs them to their end.
 */
#include "designer/inspector/property_list.h"

#include <gtest/gtest.h>

#include "controls/grid/data_grid.h"
#include "designer/designer_classes.h"
#include "designer/inspector/editor_dialogs.h"
#include "platform/core/date_time.h"
#include "platform/ui/date_time_picker.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/list_box.h"
#include "support/modals.h"
#include "support/windows.h"

namespace pelmora {
namespace {

// Both pointers are borrowed from the form that SetUp shows, so they are null until then.
class PropertyList : public testing::Test {
 protected:
  void SetUp() override {
    // Must precede the form text, which creates its objects by class name.
    RegisterDesignerClasses();
    form = &ShowFormFrom(R"(object Form1: TForm Width = 500 Height = 500
      object List: TZPropList Width = 300 Height = 480 end
      object Label1: TLabel Left = 320 Caption = 'a' end
      object Memo1: TMemo Left = 320 Top = 40 end
      object Picker1: TDateTimePicker Left = 320 Top = 200 end
      object Grid1: TkvGrid Left = 320 Top = 240
        Columns = < item DispText = 'one' end item DispText = 'two' end item DispText = 'three' end >
      end
    end)");
    list = &Find<TZPropList>(*form, "List");
  }
  TZPropList& Show(const QString& name) {
    list->SetCurObj(form->FindComponent(name));
    return *list;
  }
  // Ctrl+A makes the typed value replace the old one, and the line break enters it. A failed
  // ASSERT_TRUE leaves only this helper, so the calling test goes on.
  void Set(const QString& property, const QString& value) {
    ASSERT_TRUE(list->FocusProperty(property)) << property;
    Press(*form, "Ctrl+A");
    Type(*form, value + '\n');
  }
  void EditInDialog(const QString& property) {
    ASSERT_TRUE(list->FocusProperty(property)) << property;
    list->EditInDialog();
  }

  TForm* form = nullptr;
  TZPropList* list = nullptr;
};

TEST_F(PropertyList, FontsAndColoursComeFromTheirDialogs) {
  TLabel& label = Find<TLabel>(*form, "Label1");
  Show("Label1");
  QFont chosen("Noto Sans CJK SC");
  chosen.setPixelSize(20);
  chosen.setBold(true);
  chosen.setUnderline(true);
  ExpectFontDialog(chosen);
  EditInDialog("Font");
  EXPECT_EQ(label.Font().Name(), "Noto Sans CJK SC");
  EXPECT_EQ(label.Font().Height(), 20);
  EXPECT_EQ(label.Font().Style(), (TFontStyles{fsBold, fsUnderline}));
  // No font stands for a cancelled dialog; the height of 20 chosen before has to stay.
  ExpectFontDialog(std::nullopt);
  EditInDialog("Font");
  EXPECT_EQ(label.Font().Height(), 20);

  ExpectColorDialog(QColor(0, 128, 255));
  EditInDialog("Color");
  KeepPicture(*form, "property_list_colour");
  EXPECT_EQ(label.Color(), Rgb(0, 128, 255));
  // Parts of a property can be reached by a dotted name.
  EXPECT_TRUE(list->FocusProperty("Font.Name"));
  Set("Color", "clRed");
  EXPECT_EQ(label.Color(), clRed);
}

TEST_F(PropertyList, DatesAndTimesKeepTheOtherHalf) {
  TDateTimePicker& picker = Find<TDateTimePicker>(*form, "Picker1");
  picker.SetDateTime(EncodeDate(2026, 1, 2) + EncodeTime(8, 15));
  Show("Picker1");
  Set("Date", "2026-03-05");
  // Date and Time are two halves of one value: the new day keeps 8:15, and below the new time
  // keeps 5 March. Comparing as text ignores tiny rounding differences in the sums.
  EXPECT_EQ(DateTimeToStr(picker.DateTime()), DateTimeToStr(EncodeDate(2026, 3, 5) + EncodeTime(8, 15)));
  Set("Time", "17:40:00");
  EXPECT_EQ(DateTimeToStr(picker.DateTime()), DateTimeToStr(EncodeDate(2026, 3, 5) + EncodeTime(17, 40)));
  Set("DateTime", DateTimeToStr(EncodeDate(2027, 4, 6) + EncodeTime(9, 5)));
  EXPECT_EQ(DateTimeToStr(picker.DateTime()), DateTimeToStr(EncodeDate(2027, 4, 6) + EncodeTime(9, 5)));
  // Leaves the wording of the message open; what counts is that one appears and that the date
  // stays.
  ExpectMessage("");
  Set("Date", "someday");
  EXPECT_EQ(DateToStr(picker.Date()), DateToStr(EncodeDate(2027, 4, 6)));
}

TEST_F(PropertyList, TextsAndLinesAreEditedInTheirDialogs) {
  Show("Memo1");
  // Serves two dialogs, so TfrmStringEditor must convert to TfrmEdit; the class name keeps their
  // pictures apart.
  const auto type_three_lines = [](TfrmEdit& dialog) {
    KeepPicture(dialog, dialog.ClassName());
    ExpectSoundLayout(dialog);
    dialog.Memo1->SetText("x\ny\nz");
    dialog.SetModalResult(mrOk);
  };
  ExpectForm<TfrmStringEditor>(type_three_lines);
  EditInDialog("Hint");
  EXPECT_EQ(Find<TMemo>(*form, "Memo1").Hint(), "x\r\ny\r\nz") << "one value with two line breaks";
  ExpectForm<TfrmEdit>(type_three_lines);
  EditInDialog("Lines");
  // The same three lines that became a single Hint above are three entries here.
  EXPECT_EQ(Find<TMemo>(*form, "Memo1").Lines().Count(), 3);
  ExpectForm<TfrmEdit>([](TfrmEdit& dialog) {
    dialog.Memo1->SetText("lost");
    dialog.SetModalResult(mrCancel);
  });
  EditInDialog("Lines");
  // Cancel leaves the lines from the dialog before, so the third is still z.
  EXPECT_EQ(Find<TMemo>(*form, "Memo1").Lines()[2], "z");
}

TEST_F(PropertyList, TheCollectionDialogAddsAndDeletesWholeItems) {
  TkvGrid& grid = Find<TkvGrid>(*form, "Grid1");
  Show("Grid1");
  ExpectForm<TfrmCollectionEditor>([&](TfrmCollectionEditor& editor) {
    Click(editor, "btnDelete");
    EXPECT_EQ(grid.Columns().Count(), 3) << "nothing is chosen";
    editor.ListBox1->SetItemIndex(0);
    Click(editor, "btnDelete");
    EXPECT_EQ(grid.Columns()[0]->DispText(), "two");
    // The labels keep their numbers when a column goes: 0- is deleted and 1- and 2- remain. The
    // column added next sits at index 2 and is therefore labelled 2- as well.
    EXPECT_EQ(editor.ListBox1->Items().Lines(), (QStringList{"1-TCDColumn", "2-TCDColumn"}));
    Click(editor, "btnAdd");
    EXPECT_EQ(grid.Columns().Count(), 3);
    EXPECT_EQ(editor.ListBox1->Items()[2], "2-TCDColumn");
    editor.ListBox1->SetItemIndex(2);
    Click(editor, "btnUp");
    // The new column moved from index 2 to 1 and pushed "three" down to the end.
    EXPECT_EQ(grid.Columns()[2]->DispText(), "three");
    editor.Close();
  });
  EditInDialog("Columns");
  // Changes act on the grid at once, so there is no OK to wait for: three columns, less one, plus
  // one.
  EXPECT_EQ(grid.Columns().Count(), 3) << "the close box keeps what was done";
}

}  // namespace
}  // namespace pelmora
