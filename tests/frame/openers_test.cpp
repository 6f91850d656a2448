/*
 * Checks the functions that open document and report windows, using a form that does nothing but
 * record what it was asked. An opener makes the form, which takes its tag from the rights on offer
 * while it is constructed, and then calls its document or report role. The tests compare the
 * recorded calls, the returned pointer and the windows left open.
 */
#include "frame/frame_classes.h"
#include "platform/ui/publish.h"
#include "support/module.h"

namespace pelmora {
namespace {

/// What the next form does as it is made, and all that the openers asked of the forms.
std::function<void(TForm&)> on_construct;
QStringList calls;

class TOpenedForm : public TForm, public DocumentRole, public ReportRole {
  PELMORA_CLASS(TOpenedForm, TForm);

 public:
  // Recording MUSTDJ at this moment shows whether the setting was in force during the call: "open
  // B1" for a hidden opening, "open A" for an ordinary one.
  void OpenBill(const QString& number) override { calls += "open " + number + HostSettings->Value("MUSTDJ"); }
  void SetFilter(const Sql& filter) override { calls += filter.Render(); }
  void RefreshData() override { calls += "refresh"; }
  void RunQuery() override { calls += "query"; }
  void AskConditions() override { calls += "conditions"; }
  // With this answer an opening under kOpenOnlyWithRows must return null.
  bool HasDataRows() override { return false; }

 protected:
  void Construct() override {
    SetFormStyle(fsMDIChild);
    SetTag(OfferedRightsTag());
    // Runs last, so that a test can still replace the tag or throw after the form has set itself
    // up.
    if (on_construct) on_construct(*this);
  }
};

PELMORA_PUBLISH(TOpenedForm) {}

class Openers : public ModuleTest<RegisterFrameClasses> {
 protected:
  // Both variables are global and outlive the test; a hook left in place would run in the forms of
  // the next one.
  ~Openers() override {
    on_construct = nullptr;
    calls.clear();
  }

  const TClass& type_ = TOpenedForm::Class();
};
ON_SQLITE(Openers);

TEST_P(Openers, ReuseAWindowUnlessToldNotTo) {
  ExpectMessage("没找到此功能模块");
  EXPECT_EQ(OpenBillFormByName("TOpenedForm"), nullptr);
  RegisterFormClass(type_);
  TForm* first = OpenBillFormByName("TOpenedForm", {}, 0, 171);
  EXPECT_EQ(first->Tag(), 171);
  EXPECT_EQ(OpenBillForm(type_, "A"), first);

  const Owned<TOpenedForm> hidden = OpenHiddenBill<TOpenedForm>("B");
  // A hidden opening gets a window of its own, because reusing the visible one would replace the
  // document the user is looking at.
  EXPECT_TRUE(first->Visible() && hidden.get() != first && !hidden->Visible());
  EXPECT_EQ(calls, (QStringList{"open A", "open B1"}));
}

TEST_P(Openers, LeaveNothingBehindAFormThatFailsOrRefuses) {
  on_construct = [](TForm&) { throw Exception("broken"); };
  EXPECT_THROW(OpenBillForm(type_, {}, kOpenHidden, 171), Exception);
  // The opener passes these settings to the form; left behind after an exception, they would
  // affect the next form opened.
  EXPECT_EQ(HostSettings->Value("QXTAG") + HostSettings->Value("MUSTDJ"), "");

  on_construct = [](TForm& form) { form.SetTag(kRefusedTag); };
  EXPECT_EQ(OpenBillForm(type_), nullptr);
  EXPECT_EQ(OpenSingleForm(type_), nullptr);
  EXPECT_TRUE(Application().ChildForms().empty());
}

TEST_P(Openers, StartAReportAsAsked) {
  OpenReportForm(type_, {"a=?", {"x"}}, 0, 191);
  OpenReportForm(type_, {}, kOpenAtConditions);
  OpenReportForm(type_);
  EXPECT_EQ(OpenReportForm(type_, {}, kOpenOnlyWithRows), nullptr);
  // A given filter is set before the refresh that uses it.
  EXPECT_EQ(calls, (QStringList{"a='x'", "refresh", "conditions", "query"}));

  SignInAs("张三", {{191, 0x40}});
  EXPECT_EQ(OpenReportForm(type_, {}, 0, 192), nullptr);
  EXPECT_NE(OpenReportForm(type_, {}, 0, 191), nullptr);
}

TEST_P(Openers, ShowADocumentOverADialogModally) {
  ExpectForm("TForm", [&](TForm& dialog) {
    // The expectation must precede the opening, which blocks until the document is closed; the
    // pointer is null because the form is finished by then.
    ExpectForm("TOpenedForm", mrCancel);
    EXPECT_EQ(OpenBillForm(type_, "A"), nullptr);
    dialog.Close();
  });
  CreateOwned<TForm>()->ShowModal();
  EXPECT_EQ(calls, QStringList{"open A"});
}

}  // namespace
}  // namespace pelmora
