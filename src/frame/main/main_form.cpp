/*
 * Binds the main window's actions to the forms they open. One table gives, for each action, a form
 * class and a way to open it; its actions share one handler, which looks up the sender's name and
 * passes the row to Open. aNewZZD and bSCBiao have handlers of their own because their form class
 * depends on a setting. Construct shares classes and actions with other modules through
 * HostSettings, may queue a reminder form, and hands out a callback from action tags to form tags.
 */
#include "frame/main/main_form.h"

#include <algorithm>

#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "platform/core/number_text.h"
#include "platform/ui/action.h"
#include "platform/ui/application.h"
#include "platform/ui/panel.h"
#include "platform/ui/publish.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

enum class Opener { kDocument, kReport, kDialog, kSingle };

/// The forms live on the floors above, so they are known by name only.
struct ActionForm {
  const char* action;
  Opener opener;
  const char* form_class;
};

// A new row needs no handler of its own, but its action must exist as a component of this form,
// since FormTagsOf reads the Tag of every action named here.
constexpr ActionForm kActionForms[] = {
    {"aNewSCTZD", Opener::kDocument, "TfdSCTZD"},
    {"aNewMPSD", Opener::kDocument, "TfdMPSDan3"},
    {"aNewZZ3D", Opener::kDocument, "TfdZZ3D"},
    {"aNewZLD", Opener::kDocument, "TfdZLD"},
    {"aNewLLD", Opener::kDocument, "TfdLLD"},
    {"aNewBLD", Opener::kDocument, "TfdBLD"},
    {"aNewTLD", Opener::kDocument, "TfdTLD"},
    {"aNewJCD", Opener::kDocument, "TfdJCD"},
    {"bZLDBiao", Opener::kReport, "TfbZLB"},
    {"bLLBiao", Opener::kReport, "TfbLLB"},
    {"bBLBiao", Opener::kReport, "TfbBLB"},
    {"bTLBiao", Opener::kReport, "TfbTLB"},
    {"bJCBiao", Opener::kReport, "TfbJCB"},
    {"bSCTZB", Opener::kReport, "TfbSCTZB"},
    {"aNewSCCHD", Opener::kDocument, "TfdSCCHD"},
    {"aNewSPFlow", Opener::kDocument, "TfdSPFlow"},
    {"bBMList", Opener::kReport, "TfBMBiao"},
    {"bSCGXList", Opener::kReport, "TfSCGXBiao"},
    {"aBomD", Opener::kDocument, "TfdBomDan"},
    {"aNewDDMRPDan", Opener::kDocument, "TfdDDMrpDan"},
    {"bYZLInBomBiao", Opener::kReport, "TfbYZLInBomBiao"},
    {"aNewZLMRPDan", Opener::kDocument, "TfdZLMrp3Dan"},
    {"bChangeYZLInBom", Opener::kDialog, "TfChangYZLInBom"},
    {"bBomList", Opener::kReport, "TfBomList"},
    {"aNewJFDD", Opener::kDocument, "TfdJFDD"},
    {"bSCBZList", Opener::kReport, "TfSCBZList"},
    {"sPMCSet", Opener::kDialog, "TfPMCSet"},
    {"bDDWLLYBiao", Opener::kReport, "TfbDDWLLYBiao"},
    {"bCPDJDBBiao", Opener::kReport, "TfbCPCBDBBiao"},
    {"aNewZZ2D", Opener::kDocument, "TfdZZ2D"},
    {"aNewCXD", Opener::kDocument, "TfdZZ4D"},
    {"aNewBomBatch", Opener::kDocument, "TfdBomBatch"},
    {"bMRPToZZBiao", Opener::kReport, "TfWLFXToZZBiao"},
    {"bWLStatus", Opener::kDialog, "TfWLStatus"},
    {"bWLZLList", Opener::kReport, "TfWLZLList"},
    {"bBOMTHList", Opener::kReport, "TfBTHBiao"},
    {"bCPCBList", Opener::kReport, "TfCPCBList"},
    {"bDDQLBiao", Opener::kReport, "TfbDDQLBiao"},
    {"aDctBom", Opener::kSingle, "TfrmDctBom"},
};

constexpr const char* kClassesForOtherModules[] = {"TfdLLD", "TfdTLD", "TfdJCD",    "TfbLLB",    "TfbTLB",
                                                   "TfbJCB", "TfbSCB", "TfbLLALLB", "TfdBomDan", "TfAddBM"};

void Open(Opener opener, const char* class_name) {
  const TClass* form_class = FindClass(class_name);
  // Classes are looked up by name at run time, so a class that is not registered ends in this
  // message and nothing is opened.
  if (!form_class) return ShowInfoMessage("没找到此功能模块");
  switch (opener) {
    case Opener::kDocument: OpenBillForm(*form_class); break;
    case Opener::kReport: OpenReportForm(*form_class); break;
    case Opener::kDialog: ShowModalForm(*form_class); break;
    case Opener::kSingle: OpenSingleForm(*form_class); break;
  }
}

bool OrdersHaveSeveralProducts() { return HostSettings->IsOn("ZLMULSP"); }

/// The Tag that the class's form files give it, found without making the form.
int DesignedTag(const TClass* type) {
  // The class nearest to the given one wins: a class without a definition, or whose definition
  // sets no Tag, leaves the answer to its parent. A null type, or no Tag anywhere up the line,
  // gives 0.
  for (; type; type = type->Parent()) {
    if (type->Definition().isEmpty()) continue;
    if (const FormProperty* tag = DefinitionOf(*type).Find("Tag")) return StrToInt(tag->value.text);
  }
  return 0;
}

}  // namespace

Weak<TfdMainForm> ModuleMainForm;

PELMORA_PUBLISH(TfdMainForm) {
  DEFINITION("main_form");
  for (const ActionForm& entry : kActionForms) {
    // The row of aNewLLD, for example, is published as aNewLLDExecute. All these names lead to the
    // same method, which tells them apart by the sender.
    publisher.Method((QByteArray(entry.action) + "Execute").constData(), &Self::OpenFormOfAction);
  }
  HANDLER(aNewZZDExecute);
  HANDLER(bSCBiaoExecute);
  HANDLER(aNewMRPDExecute);
  HANDLER(palMainResize);
  HANDLER(RzToolButton65KeyDown);
}

void TfdMainForm::Construct() {
  Inherited::Construct();
  ShareWithOtherModules();
  // The button follows the same setting as aNewZZDExecute, so both lead to TfdZZ3D when it is on
  // and to TfdZZD when it is off.
  rbtnZZD->SetAction(FindComponent<TAction>(OrdersHaveSeveralProducts() ? "aNewZZ3D" : "aNewZZD"));
  if (HostSettings->IsOn("SCTX")) QueueProductionReminder();
  HostSettings->Slots().form_tags_of = [this](int action_tag) { return FormTagsOf(action_tag); };
}

void TfdMainForm::ShareWithOtherModules() {
  for (const char* name : kClassesForOtherModules) {
    // A name whose class is not found is passed over, so the rest are still registered.
    if (const TClass* form_class = FindClass(name)) RegisterFormClass(*form_class);
  }
  using enum SharedActions;
  const std::pair<SharedActions, const char*> shared[] = {
      {kStockInDocuments, "aNewTLD"}, {kStockInDocuments, "aNewJCD"}, {kStockOutDocuments, "aNewLLD"},
      {kStockInLists, "bTLBiao"},     {kStockInLists, "bJCBiao"},     {kStockOutLists, "bLLBiao"}};
  // Entries are appended in table order and a slot may take several: kStockInDocuments receives
  // aNewTLD and then aNewJCD.
  for (const auto& [slot, action] : shared)
    HostSettings->Slots().shared_actions[slot].push_back(FindComponent<TAction>(action));
}

void TfdMainForm::QueueProductionReminder() {
  constexpr int kMostDays = 36'500;
  // Commas are removed first, so "1,000" counts as 1000, and text that is no number counts as 0.
  // The clamp keeps the date arithmetic below within about a hundred years of today; a negative
  // value gives a date in the future.
  const int days = std::clamp(StrToIntDef(HostSettings->Value("SCTXDAYS").remove(u','), 0), -kMostDays, kMostDays);
  if (const TClass* order_list = FindClass("TfbSCB")) {
    QueueStartupForm(*order_list, "开工时间='" + DateToStr(DateSubDays(Today(), days)) + "'", 0);
  }
}

QList<int> TfdMainForm::FormTagsOf(int action_tag) const {
  QList<int> tags;
  for (const ActionForm& entry : kActionForms) {
    // Several rows may match one tag, and each adds an entry. A class that is not found is null
    // here, for which DesignedTag adds 0.
    if (FindComponent(entry.action)->Tag() == action_tag) tags += DesignedTag(FindClass(entry.form_class));
  }
  return tags;
}

void TfdMainForm::OpenFormOfAction(TObject* sender) {
  // The sender has to be a TAction, as the cast to a reference throws for anything else. A name
  // that matches no row opens nothing.
  const QString action = dynamic_cast<const TAction&>(*sender).Name();
  for (const ActionForm& entry : kActionForms) {
    if (action == entry.action) Open(entry.opener, entry.form_class);
  }
}

void TfdMainForm::aNewZZDExecute() { Open(Opener::kDocument, OrdersHaveSeveralProducts() ? "TfdZZ3D" : "TfdZZD"); }
void TfdMainForm::bSCBiaoExecute() { Open(Opener::kReport, OrdersHaveSeveralProducts() ? "TfbSC3B" : "TfbSCB"); }

void TfdMainForm::palMainResize() {
  const bool is_wide = ScreenSize().width() >= 820;
  // The line moves first because palLeft is placed relative to it: 450 + 40 = 490 on a screen at
  // least 820 wide, 390 + 20 = 410 on a narrower one.
  RzLine7->SetLeft(is_wide ? 450 : 390);
  palLeft->SetLeft(RzLine7->Left() + (is_wide ? 40 : 20));
}

void TfdMainForm::RzToolButton65KeyDown(TObject* sender, int& key, TShiftState) {
  const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
  if (!forward && key != Qt::Key_Up && key != Qt::Key_Left) return;

  std::vector<TWinControl*> buttons;
  // Null entries and buttons that cannot take the focus are left out, so the arrow keys step over
  // them.
  for (TWinControl* button : HostSettings->Slots().navigation_buttons) {
    if (button && button->CanFocus()) buttons.push_back(button);
  }
  const int count = int(buttons.size());
  const int at = int(std::ranges::find(buttons, sender) - buttons.begin());
  if (at < count) {
    // Adding count - 1 is one step back without a negative remainder. With four buttons, going
    // back from 0 gives (0 + 3) % 4 = 3, and going forward from 3 gives 4 % 4 = 0.
    buttons[(at + (forward ? 1 : count - 1)) % count]->SetFocus();
  } else if (forward && count > 0) {
    // The sender is not among the buttons here, so a forward key enters the row at its first
    // button; a backward key does nothing.
    buttons.front()->SetFocus();
  }
}

}  // namespace pelmora
