/*
 * Prepares a module's window for the host and opens the forms of its general actions. Construct
 * numbers the parts, then the actions that have no tag yet, and only then builds the rights page,
 * whose boxes take their tags from the actions; the attribute file comes last. CommonActionExecute
 * uses an action's kind to choose the opener and its Category as the form's name.
 */
#include "frame/main/plugin_form.h"

#include "controls/data/form_attributes.h"
#include "frame/windows/openers.h"
#include "platform/core/files.h"
#include "platform/ui/action.h"
#include "platform/ui/group_bar.h"
#include "platform/ui/menu.h"
#include "platform/ui/pages.h"
#include "platform/ui/panel.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

template <class Parts>
void NumberFrom(int tag, const Parts& parts) {
  for (TComponent* part : parts) part->SetTag(tag++);
}

}  // namespace

ActionKind KindOf(const TAction& action) { return ActionKind(action.HelpContext() & 0xF); }

PELMORA_PUBLISH(TfdBasePluninForm) {
  DEFINITION("plugin_form");
  HANDLER(GroupBox1Click);
  HANDLER(MenuItemN3Click);
  HANDLER(jKeHuContextPopup);
  HANDLER(Nbdate9000Click);
  HANDLER(NDJListClick);
  HANDLER(CommonActionExecute);
}

void TfdBasePluninForm::Construct() {
  Inherited::Construct();
  NumberParts();
  NumberTags();
  BuildRightsPage();
  ApplyAttributeFile();
}

/// The host orders the parts of its modules by these tags.
void TfdBasePluninForm::NumberParts() {
  // Groups, menu items and pages each start again at the form's own Tag, so with Tag 7 the first
  // of each gets 7 and the second 8.
  NumberFrom(Tag(), GroupBar->Groups());
  NumberFrom(Tag(), MainMenu->Items()->Items());
  NumberFrom(Tag(), palQX->Pages());
  palMain->SetTag(Tag());
}

void TfdBasePluninForm::NumberTags() {
  if (ActionList1->Tag() <= 0) return;
  for (TAction* action : ActionList1->Actions()) {
    // A list tag of 100 gives the action at index 3 the tag 103. Since the index counts, moving an
    // action within the list changes its tag.
    if (action->Visible() && action->Tag() == 0) action->SetTag(ActionList1->Tag() + action->Index());
  }
}

void TfdBasePluninForm::ApplyAttributeFile() {
  try {
    FormAttr->LoadAttrFile(this, HomePath("cfg/Pelmora.cfg"));
  } catch (const Exception&) {
    // A faulty entry must not keep the module from starting.
  }
}

void TfdBasePluninForm::CommonActionExecute(TObject* sender) {
  const auto& action = dynamic_cast<const TAction&>(*sender);
  if (action.Tag() <= 0 || action.Category().isEmpty()) return;
  switch (KindOf(action)) {
    case ActionKind::kDocument: OpenBillFormByName(action.Category(), {}, 0, action.Tag()); break;
    case ActionKind::kMasterData:
    case ActionKind::kDocumentList:
    case ActionKind::kReport: OpenReportFormByName(action.Category(), {}, 0, action.Tag()); break;
    default: break;
  }
}

}  // namespace pelmora
