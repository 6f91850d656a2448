// The masked edit, the spin edit and the popup edits, worked with keys and mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "controls/edits/date_edit.h"
#include "controls/edits/spin_edit.h"
#include "controls/popups/calendar.h"
#include "controls_fixture.h"

namespace pelmora {
namespace {

TEST(MaskedEdit, IsRedAndEmptyUntilEveryRequiredPlaceIsFilled) {
  // The mask asks for seven digits around a fixed dash and shows an open place as an underscore.
  Shown<TkvMaskEdit> edit("EditMask = '000-0000;1;_'");
  Press(*edit, "Home");
  Type(*edit, "12x34");
  // The x is refused. EditText shows the places filled so far, while Text stays empty until the
  // last one is.
  EXPECT_EQ(edit->EditText(), "123-4___");
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(edit->Font().Color(), clRed);

  QGuiApplication::clipboard()->setText("567");
  Press(*edit, "Ctrl+V");
  EXPECT_EQ(edit->Text(), "123-4567");
  EXPECT_EQ(edit->Font().Color(), clBlack);

  // Backspace blanks the 3 and Del the 4 on the other side of the dash. The digits after them keep
  // their places and do not move up.
  Press(*edit, "Home, Right, Right, Right, Backspace, Right, Del");
  EXPECT_EQ(edit->EditText(), "12_-_567");
}

TEST(MaskedEdit, GoesBackToItsTextOnEscapeAndWhenLeftIncomplete) {
  Shown<TkvMaskEdit> edit("EditMask = '000-0000;1;_' Text = '111-2222'");
  Press(*edit, "Home, 9, Esc");
  EXPECT_EQ(edit->Text(), "111-2222");
  // An incomplete text is put back and the focus stays, so the user sees that the change was lost.
  // The complete 911-2222 below is kept and lets the focus go.
  Press(*edit, "End, Backspace, Tab");
  EXPECT_EQ(edit->Text(), "111-2222");
  EXPECT_TRUE(edit->Focused());
  Press(*edit, "Home, 9, Tab");
  EXPECT_EQ(edit->Text(), "911-2222");
  EXPECT_FALSE(edit->Focused());
}

TEST(NumericEdit, FiltersKeysAndInputMethodAlike) {
  Shown<TkvEdit> edit("Numeric = True");
  // The minus, a and x are refused, which gives 12.55, and the backspace leaves 12.5. From the
  // committed text just the 3 gets through.
  Type(*edit, "-1a2.x55\b");
  Commit(*edit, "个3");
  EXPECT_EQ(edit->Text(), "12.53");
}

TEST(SpinEdit, StepsAndIsHeldToItsLimits) {
  Shown<TkvSpinEdit> spin("MinValue = 1 MaxValue = 10 Increment = 4 Value = 3");
  // Goes from 3 to 7, then would reach 11 and is held at 10.
  Press(*spin, "Up, Up");
  EXPECT_EQ(spin->Value(), 10);
  // Hits the lower half of the buttons, one step down from 10 to 6.
  ClickAt(*spin, {spin->Width() - 8, spin->Height() - 6});
  EXPECT_EQ(spin->Value(), 6);
  // The x is refused, and the number, too large by now, is brought down to 10 when Tab leaves the
  // edit.
  Type(spin.form, "it", "9x9\t");
  EXPECT_EQ(spin->Text(), "10");

  // This bars typing and deleting but not stepping: of the four keys just Down counts, from 10 to
  // 6.
  spin->SetEditorEnabled(false);
  Press(*spin, "5, Backspace, Del, Down");
  EXPECT_EQ(spin->Value(), 6);
}

// Whatever closes the popup, OnDropUp must come exactly once and the text must stay untouched.
TEST(PopupEdit, ClosesWhenTheUserTurnsElsewhere) {
  using Edit = Shown<TkvPopupCalendar>;
  const struct {
    const char* name;
    std::function<void(Edit&)> act;
  } cases[] = {{"button", [](Edit& edit) { ClickButtonOf(*edit); }},
               {"press outside",
                [](Edit& edit) {
                  ClickAt(edit.form, {5, 5});
                }},
               {"escape", [](Edit& edit) { Press(*edit, "Esc"); }},
               {"tab", [](Edit& edit) { Press(*edit, "Tab"); }},
               {"disabled", [](Edit& edit) { edit->SetEnabled(false); }},
               {"form hidden", [](Edit& edit) { edit.form.Hide(); }},
               {"other window", [](Edit&) { ShowFormFrom("object other: TForm end"); }}};
  for (const auto& c : cases) {
    Edit edit;
    int closings = 0;
    edit->OnDropUp = [&](TObject*) { ++closings; };
    ClickButtonOf(*edit);
    // Asserted, since a popup that never opened would also count as closed below.
    ASSERT_TRUE(edit->DroppedDown()) << c.name;
    c.act(edit);
    EXPECT_FALSE(edit->DroppedDown()) << c.name;
    EXPECT_EQ(closings, 1) << c.name;
    EXPECT_EQ(edit->Text(), "") << c.name;
    // Shown merely refers to its form and does not free it. Freeing it here also ends the handler
    // before the `closings` it writes to.
    edit.form.Free();
  }
}

TEST(PopupEdit, OpensAboveAndToTheLeftAtTheEdgeOfTheScreen) {
  Shown<TkvPopupCalendar> edit;
  // Puts the edit so near the lower right corner that the popup fits neither below it nor to its
  // right.
  edit.form.SetBounds(ScreenSize().width() - 170, ScreenSize().height() - 60, 400, 200);
  edit->DoDropDown();
  // The popup's last pixel lies in the edit's last column, in the row just above the edit.
  EXPECT_EQ(edit->PopupWindow().BoundsRect().bottomRight(), edit->ClientToScreen({edit->Width() - 1, -1}));
}

TEST(PopupEdit, ButtonStyleAndShortCutRaiseEventsInsteadOfOpening) {
  Shown<TkvCDBInplaceGridComboBox> edit("Style = cskvButton ShortCutKey = 'Ctrl+L'");
  QString events;
  edit->OnNCClick = [&](TObject*) { events += "click "; };
  edit->OnNCRClick = [&](TObject*) { events += "right "; };
  edit->OnLoadData = [&](TObject*) { events += "load "; };
  ClickButtonOf(*edit);
  RightClickAt(*edit, {edit->Width() - 8, 12});
  Press(*edit, "Ctrl+L");
  EXPECT_EQ(events, "click right load ");
  EXPECT_FALSE(edit->DroppedDown());
}

TEST(PopupMemo, KeepsWhatWasTypedHoweverItIsClosed) {
  Shown<TkvPopupMemo> edit("Width = 248 Text = '正唛'");
  Press(*edit, "Down");
  EXPECT_EQ(edit->PopupWindow().BoundsRect().size(), QSize(268, 60));
  EXPECT_EQ(QApplication::focusWidget(), edit->Memo().Widget());
  // Return alone is a line break in the memo; Ctrl+Return closes the popup and gives the focus
  // back to the edit.
  Press(edit->Memo(), "End, Return");
  Type(edit->Memo(), "香港 1");
  KeepPicture(edit->PopupWindow(), "popup_memo");
  Press(edit->Memo(), "Ctrl+Return");
  EXPECT_EQ(edit->Text(), "正唛\r\n香港 1");
  EXPECT_EQ(QApplication::focusWidget(), edit->Widget());

  Press(*edit, "Down");
  // The A lands at the end, so the caret stands behind the old text when the memo opens again. A
  // click outside keeps the text just as Ctrl+Return did.
  Type(edit->Memo(), "A");
  ClickAt(edit.form, {5, 5});
  EXPECT_EQ(edit->Text(), "正唛\r\n香港 1A");
}

class DateEdit : public testing::Test {
 protected:
  // Holds today at 2009-02-18, 09:36. It stands before `edit` because members are built in order,
  // and the control must find the fixed time from the start.
  FixedClock clock{EncodeDate(2009, 2, 18) + 0.4};
  Shown<TkvPopupCalendar> edit;
  TkvCustomCalendar& calendar = edit->Calendar();
};

TEST_F(DateEdit, IsTypedAndSteppedPartByPart) {
  edit->SetDateTime(EncodeDate(2000, 1, 1) + 0.5);
  // Typing replaces the date but keeps the time of day, here noon; 1231 is split into month and
  // day without a separator.
  Type(edit.form, "it", "2009年1231");
  EXPECT_EQ(edit->GetDateTime(), EncodeDate(2009, 12, 31) + 0.5);
  // A part that passes its end starts over without carrying: the month goes from 12 to 1 while the
  // year stays, until Down lowers it to 2008.
  Press(*edit, "Up, Up, Left, Up, Left, Left, Down");
  EXPECT_EQ(edit->Text(), "2008-1-1");
  EXPECT_EQ(edit->SelText(), "2008");

  edit->SetText("2009-2-31");
  // An impossible date may stand in the edit; it is reading it as a date that raises the error.
  EXPECT_THROW(edit->GetDateTime(), EConvertError);
  edit->SetDateTime(kNullDate);
  EXPECT_EQ(edit->Text(), "");
}

// PgDown moves by a month and stops at its last day, so January 31 becomes February 28. Home and
// End go to the Sunday and Saturday of the week: from the 18th, End gives the 21st and Down the
// 28th. Nothing moves past 9999-12-31, and a text that is no date starts from today.
TEST_F(DateEdit, FollowsTheKeysOfItsCalendar) {
  const struct {
    const char *from, *keys, *to;
  } cases[] = {{"2009-01-31", "PgDown", "2009-02-28"},   {"2009-02-18", "Left, Up", "2009-02-10"},
               {"2009-02-18", "Home", "2009-02-15"},     {"2009-02-18", "End, Down", "2009-02-28"},
               {"2008-02-10", "Ctrl+End", "2008-02-29"}, {"9999-12-31", "PgDown, Right", "9999-12-31"},
               {"2009-", "Right", "2009-02-19"}};
  for (const auto& c : cases) {
    edit->SetText(c.from);
    // The first PgDown just opens the calendar and leaves the date alone; the keys after it move
    // the day.
    Press(*edit, QString("PgDown, ") + c.keys);
    EXPECT_EQ(edit->Text(), c.to) << c.keys;
    Press(*edit, "Return");
    EXPECT_FALSE(edit->DroppedDown());
  }
}

TEST_F(DateEdit, IsPickedWithTheMouse) {
  const TkvCustomCalendar::Layout& places = calendar.Places();
  Press(*edit, "Down");
  // February 2009 begins on a Sunday, so a whole week of January comes first.
  EXPECT_EQ(calendar.GetRealFirstDate(), EncodeDate(2009, 1, 25));
  // The arrows change the date at once and keep the popup open: 2010-02-18, then 2010-01-18. The
  // click on the title changes nothing.
  ClickAt(calendar, places.arrows[caNextYear].center());
  ClickAt(calendar, places.arrows[caPrevMonth].center());
  ClickAt(calendar, places.month_title.center());
  EXPECT_EQ(edit->Text(), "2010-01-18");
  ASSERT_TRUE(edit->DroppedDown());
  // The grid has six weeks. January 2010 begins on a Friday, so the first cell is December 27 and
  // the last, 41 days on, February 6.
  ClickAt(calendar, places.days.bottomRight());
  EXPECT_EQ(edit->Text(), "2010-02-06");
  EXPECT_FALSE(edit->DroppedDown());

  ClickButtonOf(*edit);
  ClickAt(calendar, places.clear_button.center());
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(edit->GetDateTime(), kNullDate);
  ClickButtonOf(*edit);
  ClickAt(calendar, places.today_button.center());
  EXPECT_EQ(edit->Text(), "2009-02-18");
}

TEST_F(DateEdit, ReadOnlyTakesNoInput) {
  edit->SetText("2009-02-18");
  edit->SetReadOnly(true);
  Press(*edit, "Up, Up, 1, PgDown");
  EXPECT_EQ(edit->Text(), "2009-02-18");
  EXPECT_FALSE(edit->DroppedDown());
}

}  // namespace
}  // namespace pelmora
