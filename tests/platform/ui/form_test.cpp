/*
 * Follows forms through their life: creation from published definitions, showing, closing, modal
 * runs, tabs in a frame, errors in handlers and posted messages. Two form classes append each step
 * to one list shared by the whole file, and the tests compare that list with the expected order.
 * Closing a form only schedules its end, so tests process messages before they expect it to be
 * gone.
 */
#include <gmock/gmock.h>

#include "platform/ui/action.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/publish.h"
#include "platform/ui/window_tabs.h"
#include "support/windows.h"

namespace pelmora {
namespace {

// The forms are made by the application and know no fixture, so their steps go to a list outside
// it. A test must start by clearing it.
QStringList steps;

QString TakeSteps() { return std::exchange(steps, {}).join(' '); }

class TTestBase : public TForm {
  PELMORA_CLASS(TTestBase, TForm);

 public:
  COMPONENT(TEdit, edtNumber);
  COMPONENT(TButton, btnSave);
  COMPONENT(TAction, aSave);

 protected:
  // The edit is read at both ends of the form's life, which shows that its components exist
  // already in Construct and still in Destruct.
  void Construct() override { steps << "construct:" + edtNumber->Text(); }
  void Destruct() override { steps << "destruct:" + edtNumber->Text(); }

 private:
  void FormShow() { steps << "show"; }
  void FormDestroy() { steps << "destroy"; }
  void NumberChange(TObject*) { steps << "base-change"; }
  void aSaveExecute() { steps << "save:" + edtNumber->Text(); }
};

PELMORA_PUBLISH(TTestBase) {
  DEFINITION("test_base");
  HANDLER(FormShow);
  HANDLER(FormDestroy);
  HANDLER(NumberChange);
  HANDLER(aSaveExecute);
}

class TTestDerived : public TTestBase {
  PELMORA_CLASS(TTestDerived, TTestBase);
  // This does not override the base method, which is not virtual. Publishing the same handler name
  // again makes the derived form's events come here, so "base-change" is not expected anywhere.
  void NumberChange(TObject* sender) { steps << "change:" + static_cast<TComponent*>(sender)->Name(); }
};

PELMORA_PUBLISH(TTestDerived) {
  DEFINITION("test_derived");
  HANDLER(NumberChange);
}

class Forms : public testing::Test {
 protected:
  void SetUp() override { steps.clear(); }

  static TWindowTabs& ShowFrame() {
    TForm& frame = ShowFormFrom(R"(object Frame: TForm FormStyle = fsMDIForm
      object edtFind: TEdit Align = alTop end
      object tabs: TWindowTabs Align = alClient object start: TTabSheet Caption = '首页' end end
    end)");
    Application().SetMainForm(&frame);
    return Find<TWindowTabs>(frame, "tabs");
  }

  // Pending messages are processed before the steps are cleared, so a test starts without traces
  // of showing the form. The application keeps the form; the pointer is valid until the form is
  // closed and freed.
  static TTestDerived* ShowChild(const QString& number) {
    auto* child = Application().CreateForm<TTestDerived>();
    child->edtNumber->SetText(number);
    child->Show();
    Application().ProcessMessages();
    steps.clear();
    return child;
  }
};

TEST_F(Forms, AreMadeAndFreedInSteps) {
  auto* form = Application().CreateForm<TTestDerived>();
  EXPECT_EQ(TakeSteps(), "construct:B1");  // and no handler while the files were read
  EXPECT_EQ(form->Name(), "TestDerived");
  EXPECT_EQ(form->btnSave->Left(), 508);
  EXPECT_EQ(form->btnSave->Caption(), "保存");

  // This readies the form so that the edit can take the focus, yet it does not count as showing
  // and runs no FormShow.
  form->EnsureShown();
  EXPECT_FALSE(form->Showing());
  EXPECT_TRUE(form->edtNumber->Focused());
  form->Show();
  form->edtNumber->SetText("C1");
  EXPECT_EQ(TakeSteps(), "show change:edtNumber");

  // Closing takes the form off the application's list at once but frees it while messages are
  // processed. The weak reference can tell; the plain pointer would dangle.
  const Weak watched(form);
  form->Close();
  EXPECT_TRUE(Application().Forms().empty());
  Application().ProcessMessages();
  EXPECT_EQ(TakeSteps(), "destroy destruct:C1");
  EXPECT_FALSE(watched);
}

TEST_F(Forms, OutliveTheHandlerThatClosedThemEvenAcrossADialog) {
  const Weak form = ShowChild("A");
  // The nested dialog runs while the closed form is still inside its own handler. The form must
  // live until the handler has returned, and be gone once the click is over.
  form->btnSave->OnClick = [&](TObject*) {
    form->Close();
    ExpectForm("TForm", mrOk);
    CreateOwned<TForm>()->ShowModal();
    EXPECT_TRUE(form);
  };
  Click(*form, "btnSave");
  EXPECT_FALSE(form);
}

TEST_F(Forms, ModalResultNeedsTheConsentOfCloseQuery) {
  TForm& dialog = ShowFormFrom(R"(object Dialog: TForm
    object edt: TEdit end
    object ok: TButton Top = 40 Default = True ModalResult = mrOk end
    object cancel: TButton Top = 80 Cancel = True ModalResult = mrCancel end
  end)");
  dialog.OnCloseQuery = [&](TObject*, bool& can_close) {
    // Cancelling is accepted as it is, while any other result needs some text in the edit.
    can_close = dialog.ModalResult() == mrCancel || !Find<TEdit>(dialog, "edt").Text().isEmpty();
  };
  ExpectForm("TForm", [](TForm& form) {
    EXPECT_EQ(Application().ActiveForm(), &form);
    // Return presses the default button, but the edit is empty, so the result is refused and the
    // dialog stays. After "x" the second Return is accepted.
    Press(form, "Return");
    EXPECT_FALSE(form.FinishModal());
    Type(form, "x\n");
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(dialog.Visible());

  // Once more with a real event loop.
  SetModalPresenter(nullptr);
  // ShowModal now blocks in a real loop, so the key must be queued beforehand.
  RunLater([&] { Press(dialog, "Esc"); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(Forms, ChildrenAreTabsAndShortcutsGoToTheOneInFront) {
  TWindowTabs& tabs = ShowFrame();
  TForm& frame = *tabs.ParentForm();
  TTestDerived* first = ShowChild("1");
  TTestDerived* second = ShowChild("2");
  TTestDerived* third = ShowChild("3");
  // The start page and three children make 4.
  EXPECT_EQ(tabs.PageCount(), 4);
  EXPECT_EQ(third->Width(), frame.Width());

  first->BringToFront();
  EXPECT_EQ(Application().ActiveForm(), first);
  second->edtNumber->SetFocus();  // must not take the keyboard
  Press(frame, "Ctrl+S");
  // A hidden action still answers its shortcut and a disabled one does not, so three presses give
  // two saves. Both come from the first form, although the second one was given the focus behind
  // it.
  first->aSave->SetVisible(false);
  Press(Find<TEdit>(frame, "edtFind"), "Ctrl+S");
  first->aSave->SetEnabled(false);
  Press(*first, "Ctrl+S");
  EXPECT_EQ(TakeSteps(), "save:1 save:1");
  EXPECT_FALSE(first->btnSave->Visible() || first->btnSave->Enabled());

  first->Close();
  EXPECT_EQ(Application().ActiveChildForm(), third);
  // One child's refusal is enough to keep the frame open. Hiding that child removes its tab,
  // leaving the start page and the third form, but it remains a child form.
  second->OnCloseQuery = [](TObject*, bool& can_close) { can_close = false; };
  EXPECT_FALSE(frame.CloseQuery());
  second->Hide();
  EXPECT_EQ(tabs.PageCount(), 2);
  EXPECT_THAT(Application().ChildForms(), testing::ElementsAre(second, third));
}

TEST_F(Forms, AnErrorInAHandlerIsShownButReachesACallerInCode) {
  TTestDerived* form = ShowChild("A");
  form->edtNumber->OnChange = [](TObject*) { throw Exception("坏了"); };
  ExpectMessage("坏了");
  Type(*form, "x");
  // The same handler fails twice: typed input ends in a message, while a change from code throws
  // to its caller. EAbort below is announced with no message.
  EXPECT_THROW(form->edtNumber->SetText("y"), Exception);

  form->btnSave->OnClick = [](TObject*) { throw EAbort(); };
  Click(*form, "btnSave");
}

TEST(Messages, CarryTypedValuesAndArePostedOnlyToTheLiving) {
  struct Receiver : TComponent {
    void WndProc(TMessage& message) override {
      steps << message.LParam.Text() + (message.WParam.As<TControl>() ? "+control" : "");
      message.Result = 7;
    }
  };
  steps.clear();
  auto receiver = CreateOwned<Receiver>();
  auto edit = CreateOwned<TEdit>();
  EXPECT_EQ(receiver->Perform(1, edit.get(), "sent").Number(), 7);
  // A number in WParam is not a control, so As gives null and the step has no suffix.
  receiver->Perform(1, 12345, "number");
  receiver->Post(1, edit.get(), "posted");
  // The edit dies before delivery, so the posted message arrives with its text but without the
  // control. Once the receiver itself is gone, "lost" is not delivered.
  edit.reset();
  Application().ProcessMessages();
  receiver->Post(1, {}, "lost");
  receiver.reset();
  Application().ProcessMessages();
  EXPECT_EQ(TakeSteps(), "sent+control number posted");
}

}  // namespace
}  // namespace pelmora
