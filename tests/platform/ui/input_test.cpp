/*
 * Sends keys, input method text, clicks and drags to a small form and checks where the focus goes,
 * what the text becomes and which handlers run. The fixture records entering as "+name" and
 * leaving as "-name" for the controls in the tab order, containers included. Several tests let a
 * handler move the focus, throw or free its own control, after which the remaining input must
 * still be handled properly.
 */
#include <gtest/gtest.h>

#include <QClipboard>

#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "support/windows.h"

namespace pelmora {
namespace {

class Input : public testing::Test {
 protected:
  // The members below are initialised before this body runs, so the form is already shown with a
  // focused. That is why no "+a" is recorded at the start.
  Input() {
    for (TWinControl* control : form.TabOrderList()) {
      control->OnEnter = [this, control](TObject*) { events << '+' + control->Name(); };
      control->OnExit = [this, control](TObject*) { events << '-' + control->Name(); };
    }
  }
  QString TakeEvents() { return std::exchange(events, {}).join(' '); }

  TForm& form = ShowFormFrom(R"(object f: TForm ActiveControl = a
    object head: TPanel Align = alTop Height = 100
      object b: TEdit Top = 32 TabOrder = 2 end
      object off: TEdit Top = 64 Enabled = False end
      object a: TEdit TabOrder = 0 end
      object label: TLabel Left = 200 Caption = '附注(&M)' FocusControl = memo end
    end
    object memo: TMemo Top = 110 end
    object ok: TButton Top = 210 Default = True end
    object menu: TPopupMenu object add: TMenuItem Caption = '增加' ShortCut = 'Ins' end end
  end)");
  // These references need the form, so they must stay declared after it.
  TEdit& a = Find<TEdit>(form, "a");
  TEdit& b = Find<TEdit>(form, "b");
  TMemo& memo = Find<TMemo>(form, "memo");
  QStringList events;
};

TEST_F(Input, FocusEntersAndLeavesContainersToo) {
  // A container is left after the control in it and entered before it. Moving from a to b stays
  // inside head and does not mention it, and the disabled edit is skipped.
  Press(form, "Tab, Tab");
  EXPECT_EQ(TakeEvents(), "-a +b -b -head +memo");
  Click(a);
  EXPECT_EQ(TakeEvents(), "-memo +head +a");
  Press(form, "Shift+Tab, Alt+M");
  EXPECT_EQ(TakeEvents(), "-a -head +ok -ok +memo");
  memo.Hide();
  EXPECT_EQ(TakeEvents(), "-memo");
}

TEST_F(Input, AnExitHandlerCanKeepTheFocus) {
  a.OnExit = [&](TObject*) { a.SetFocus(); };
  Press(form, "Tab");
  // The control's own idea of the focus and Qt's must agree, even when the handler pulls the focus
  // back in the middle of a change.
  EXPECT_TRUE(a.Focused() && a.Widget()->hasFocus());

  a.OnExit = [](TObject*) { throw Exception("不是数字"); };
  ExpectMessage("不是数字");
  Click(b);
  EXPECT_TRUE(a.Focused() && a.Widget()->hasFocus());
  EXPECT_FALSE(TakeEvents().contains("+b"));
}

TEST_F(Input, KeysAndCommitsTakeOnePath) {
  form.SetKeyPreview(true);
  form.OnKeyPress = [](TObject*, QChar& key) { key = key == u'。' ? QChar('.') : key; };
  // A null character drops the key. The x goes although the edit turns text to upper case, so the
  // handler sees the key as it was typed.
  a.OnKeyPress = [](TObject*, QChar& key) { key = key == 'x' || key == u'坏' ? QChar() : key; };
  a.SetMaxLength(11);
  a.SetCharCase(ecUpperCase);
  Type(form, "ax");
  Press(form, "Alt+Q");
  Compose(form, "luo");
  EXPECT_TRUE(a.IsComposing());
  EXPECT_EQ(a.Text(), "A");
  // 坏 and x are dropped and 。 becomes a dot. The bytes are A 1, 螺 2, dot 1, 𠮷 4 and 丝 2, which
  // makes 10 of the 11 allowed.
  Commit(form, "螺坏x。𠮷丝钉");
  EXPECT_EQ(a.Text(), "A螺.𠮷丝");  // 10 bytes: the next character would make 12
  EXPECT_FALSE(a.IsComposing());
  EXPECT_TRUE(a.Modified());

  a.SetReadOnly(true);
  Type(form, "1\b好");
  EXPECT_EQ(a.Text(), "A螺.𠮷丝");
}

TEST_F(Input, TheRestOfACommitFollowsTheFocus) {
  a.OnKeyPress = [&](TObject*, QChar& key) {
    b.SetFocus();
    // Taking the key out leaves a null one, so 车 does not land in a as well. The focus has moved
    // by then, and 架 goes straight to b.
    b.TypeText(std::exchange(key, QChar()));
  };
  Commit(form, "车架");
  EXPECT_EQ(a.Text() + '|' + b.Text(), "|车架");
}

TEST_F(Input, EnterIsALineBreakInAMemoAndTheDefaultButtonElsewhere) {
  Find<TButton>(form, "ok").OnClick = [&](TObject*) { memo.Lines().Add("ok"); };
  Type(memo, "甲\n乙");
  // A line break counts as two characters: 1 + 2 + 1 = 4.
  EXPECT_EQ(memo.CaretPosition(), 4);
  Press(a, "Return");
  EXPECT_EQ(memo.Text(), "甲\r\n乙\r\nok");
  // Four characters from position 3 are 乙, the two of the line break and o. Cutting them joins the
  // lines to 甲 and k, and the single-line edit pastes only up to the break.
  memo.Select(3, 4);
  EXPECT_EQ(memo.SelText(), "乙\r\no");
  Press(memo, "Ctrl+X");
  EXPECT_EQ(memo.Lines().Lines(), QStringList({"甲", "k"}));
  Press(b, "Ctrl+V");
  EXPECT_EQ(b.Text(), "乙");
}

TEST_F(Input, AHandlerMayFreeItsOwnControl) {
  a.OnKeyDown = [&](TObject*, int&, TShiftState) { a.Free(); };
  Type(form, "q");
  b.OnChange = [&](TObject*) { b.Free(); };
  // The first character frees b, so the second finds no control. After the click below, form, a, b
  // and memo all dangle and must not be used.
  Type(b, "两字");
  Find<TButton>(form, "ok").OnClick = [&](TObject*) { form.Free(); };
  Click(form, "ok");
  EXPECT_TRUE(Application().Forms().empty());
}

TEST_F(Input, APopupMenuServesItsControlAndThoseInIt) {
  auto& head = Find<TWinControl>(form, "head");
  auto& menu = Find<TPopupMenu>(form, "menu");
  Find<TMenuItem>(form, "add").OnClick = [&](TObject*) { events << menu.PopupComponent()->Name(); };
  head.SetPopupMenu(&menu);
  Press(form, "Ins");
  EXPECT_EQ(TakeEvents(), "head");

  // The label has no menu of its own and gets the one of the panel around it. Closing it again
  // gives the last check its meaning.
  RightClickAt(Find<TControl>(form, "label"), {3, 3});
  EXPECT_TRUE(menu.IsOpen());
  menu.CloseMenu();
  head.OnContextPopup = [](TObject*, QPoint, bool& handled) { handled = true; };
  RightClickAt(head, {400, 50});
  EXPECT_FALSE(menu.IsOpen());
}

TEST_F(Input, DragsDropOnlyWhereTheyAreAccepted) {
  auto& label = Find<TControl>(form, "label");
  label.SetDragMode(dmAutomatic);
  label.OnClick = [&](TObject*) { events << "click"; };
  label.OnEndDrag = [&](TObject*, TObject* target, int, int) { events << (target ? "dropped" : "lost"); };
  memo.OnDragOver = [](TObject*, TObject*, int, int y, TDragState, bool& accept) { accept = y < 40; };
  memo.OnDragDrop = [&](TObject*, TObject* source, int x, int y) {
    events << source->ClassName() + QString("@%1,%2").arg(x).arg(y);
  };
  // The target is given in the memo and converted through the screen to the label's coordinates.
  // At y 20 the memo accepts, at 60 it refuses. The plain click also ends an automatic drag
  // without a target, hence the second "lost" before "click".
  for (const int y : {20, 60}) DragMouse(label, {3, 3}, label.ScreenToClient(memo.ClientToScreen({10, y})));
  Click(label);
  EXPECT_EQ(TakeEvents(), "TLabel@10,20 dropped lost lost click");
}

}  // namespace
}  // namespace pelmora
