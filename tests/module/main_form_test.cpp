/*
 * Checks what the module's actions open, how a setting redirects some of them, and which reminder
 * lists the module queues when it is created. A table pairs each action with the form expected of
 * it, and the tests count visible forms before and after clicks. Settings read at creation need a
 * new module to show their effect, while others act on the next click.
 */
#include "module/host_window_test.h"

namespace pelmora {
namespace {

enum class Opens { kWindow, kDialog, kNothing };

// What one click on an action should bring up. For kNothing the class stays empty and is not read.
struct ActionCase {
  const char* action;
  Opens opens;
  const char* form_class;
};

// An action added to the module needs an entry here, or the first test fails and names it. Class
// names can't be derived from action names: aNewCXD opens TfdZZ4D.
constexpr ActionCase kActions[] = {
    {"aNewSCTZD", Opens::kWindow, "TfdSCTZD"},
    {"aNewMPSD", Opens::kWindow, "TfdMPSDan3"},
    {"aNewZZD", Opens::kWindow, "TfdZZD"},
    {"aNewZZ3D", Opens::kWindow, "TfdZZ3D"},
    {"aNewZLD", Opens::kWindow, "TfdZLD"},
    {"aNewLLD", Opens::kWindow, "TfdLLD"},
    {"aNewBLD", Opens::kWindow, "TfdBLD"},
    {"aNewTLD", Opens::kWindow, "TfdTLD"},
    {"aNewJCD", Opens::kWindow, "TfdJCD"},
    {"bSCBiao", Opens::kWindow, "TfbSCB"},
    {"bZLDBiao", Opens::kWindow, "TfbZLB"},
    {"bLLBiao", Opens::kWindow, "TfbLLB"},
    {"bBLBiao", Opens::kWindow, "TfbBLB"},
    {"bTLBiao", Opens::kWindow, "TfbTLB"},
    {"bJCBiao", Opens::kWindow, "TfbJCB"},
    {"bSCTZB", Opens::kWindow, "TfbSCTZB"},
    {"aNewYPCBD", Opens::kNothing, ""},
    {"aNewSCCHD", Opens::kWindow, "TfdSCCHD"},
    {"aNewSPFlow", Opens::kWindow, "TfdSPFlow"},
    {"bBMList", Opens::kWindow, "TfBMBiao"},
    {"bSCGXList", Opens::kWindow, "TfSCGXBiao"},
    {"aBomD", Opens::kWindow, "TfdBomDan"},
    {"aNewMRPD", Opens::kNothing, ""},
    {"aNewDDMRPDan", Opens::kWindow, "TfdDDMrpDan"},
    {"bYZLInBomBiao", Opens::kWindow, "TfbYZLInBomBiao"},
    {"aNewZLMRPDan", Opens::kWindow, "TfdZLMrp3Dan"},
    {"bChangeYZLInBom", Opens::kDialog, "TfChangYZLInBom"},
    {"bBomList", Opens::kWindow, "TfBomList"},
    {"aNewJFDD", Opens::kWindow, "TfdJFDD"},
    {"bSCBZList", Opens::kWindow, "TfSCBZList"},
    {"sPMCSet", Opens::kDialog, "TfPMCSet"},
    {"bDDWLLYBiao", Opens::kWindow, "TfbDDWLLYBiao"},
    {"bCPDJDBBiao", Opens::kWindow, "TfbCPCBDBBiao"},
    {"aNewZZ2D", Opens::kWindow, "TfdZZ2D"},
    {"aNewCXD", Opens::kWindow, "TfdZZ4D"},
    {"aNewBomBatch", Opens::kWindow, "TfdBomBatch"},
    {"bMRPToZZBiao", Opens::kWindow, "TfWLFXToZZBiao"},
    {"bWLStatus", Opens::kDialog, "TfWLStatus"},
    {"bWLZLList", Opens::kWindow, "TfWLZLList"},
    {"bBOMTHList", Opens::kWindow, "TfBTHBiao"},
    {"bCPCBList", Opens::kWindow, "TfCPCBList"},
    {"bDDQLBiao", Opens::kWindow, "TfbDDQLBiao"},
    {"bLTBLiao", Opens::kWindow, "TfbLLALLB"},
    {"aDctBom", Opens::kWindow, "TfrmDctBom"},
};

class MainWindow : public HostWindowTest {
 protected:
  /// Of the class itself, not of classes derived from it.
  static int ShownOfClass(const QString& class_name) {
    // A released form may still be in the application's list, so it is left out of the count along
    // with hidden ones.
    return int(std::ranges::count_if(Application().Forms(), [&](TForm* form) {
      return form->ClassName() == class_name && form->Visible() && !form->IsReleased();
    }));
  }

  static int ShownWindows() {
    return int(std::ranges::count_if(Application().Forms(),
                                     [](TForm* form) { return form->Visible() && !form->IsReleased(); }));
  }

  TControl& OrderButton() const { return Find<TControl>(MainForm(), "rbtnZZD"); }
};
ON_BOTH_ENGINES(MainWindow);

TEST_P(MainWindow, EveryActionOpensItsFormOnceOrNothing) {
  Start();
  // Names are collected and compared as one text, so a single failure lists all the actions that
  // have no entry.
  QStringList without_case;
  for (const TAction* action : module_->Info().action_list->Actions()) {
    if (std::ranges::none_of(kActions, [&](const ActionCase& entry) { return action->Name() == entry.action; }))
      without_case << action->Name();
  }
  EXPECT_EQ(without_case.join(u' '), "");

  for (const ActionCase& entry : kActions) {
    SCOPED_TRACE(entry.action);
    // Windows opened by earlier entries stay open, so dialogs and idle actions are judged against
    // the count at this moment and not against zero.
    const int shown_before = ShownWindows();
    switch (entry.opens) {
      case Opens::kDialog:
        // The handler must be in place before the click, and setting a modal result is what lets
        // the dialog end and the click return.
        ExpectForm(entry.form_class, [&](TForm& dialog) {
          EXPECT_EQ(dialog.ClassName(), entry.form_class);
          dialog.SetModalResult(mrCancel);
        });
        Click(Action(entry.action));
        EXPECT_EQ(ShownWindows(), shown_before);
        break;
      case Opens::kWindow:
        Click(Action(entry.action));
        EXPECT_EQ(ShownOfClass(entry.form_class), 1);
        // The second click must bring back the window that is open: a count of 2 would mean a
        // duplicate.
        Click(Action(entry.action));
        EXPECT_EQ(ShownOfClass(entry.form_class), 1) << "the open window is reused";
        break;
      case Opens::kNothing:
        Click(Action(entry.action));
        EXPECT_EQ(ShownWindows(), shown_before);
        break;
    }
  }
  EXPECT_TRUE(MessagesShown().empty());
}

TEST_P(MainWindow, OrdersOfSeveralProductsTakeTheirOwnOrderAndList) {
  // Set before Start, because the diagram's button picks its action when the module is created.
  TheHost().Settings().SetValue("ZLMULSP", "1");
  Start();
  EXPECT_EQ(OrderButton().Action(), &Action("aNewZZ3D"));
  Click(Action("aNewZZD"));
  Click(Action("bSCBiao"));
  // With the setting on, the single-product actions open the forms for several products, and the
  // single-product forms stay at 0.
  EXPECT_EQ(
      (QList<int>{ShownOfClass("TfdZZ3D"), ShownOfClass("TfdZZD"), ShownOfClass("TfbSC3B"), ShownOfClass("TfbSCB")}),
      (QList<int>{1, 0, 1, 0}));

  // Changed without a restart, to tell apart the action, which looks at the setting on each click,
  // from the button, which looked once.
  TheHost().Settings().SetValue("ZLMULSP", "");
  Click(Action("aNewZZD"));
  EXPECT_EQ(ShownOfClass("TfdZZD"), 1) << "the action reads the setting each time";
  EXPECT_EQ(OrderButton().Action(), &Action("aNewZZ3D")) << "the button keeps its choice";
  Start();
  EXPECT_EQ(OrderButton().Action(), &Action("aNewZZD"));
}

TEST_P(MainWindow, RemindsOfOrdersThatStartedSoManyDaysAgo) {
  // Creates the module afresh and returns what it queued, as class name and filter. Forms go first
  // because they belong to the old module, and the queue is emptied so that entries of an earlier
  // call don't add up. No host window is created, so the queued lists are only read, not opened.
  const auto queued = [&] {
    Application().FreeForms();
    TheHost().Settings().Slots().startup_forms.clear();
    module_.emplace(TheHost());
    QStringList entries;
    for (const tdStartupForm& entry : TheHost().Settings().Slots().startup_forms)
      entries << entry.form_class->Name() + " " + entry.filter;
    return entries.join(u'|');
  };
  // Without SCTX nothing is queued.
  EXPECT_EQ(queued(), "");
  TheHost().Settings().SetValue("SCTX", "1");
  TheHost().Settings().SetValue("SCTXDAYS", "30");
  // Thirty days back from 2025-03-03, across a February of 28 days, is 2025-02-01. The filter is
  // an equality, so it picks orders that started on exactly that day, not all those since.
  EXPECT_EQ(queued(), "TfbSCB 开工时间='2025-02-01'");
  // An empty number of days counts as 0, which makes the filter the current day itself.
  TheHost().Settings().SetValue("SCTXDAYS", "");
  EXPECT_EQ(queued(), "TfbSCB 开工时间='2025-03-03'");
}

}  // namespace
}  // namespace pelmora
