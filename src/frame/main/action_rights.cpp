/*
 * Walks an action list and sets each rights-tagged action's enabled state from the given rights,
 * and its visibility too where the system setting asks for hiding. Mark notes the designed
 * visibility before anything is hidden, so a later pass with other rights can show the action
 * again.
 */
#include "frame/main/action_rights.h"

#include "frame/host_objects.h"
#include "platform/ui/action.h"

namespace pelmora {
namespace {

// Bits 4 to 7 of an action's HelpContext remember how it was designed, once rights have hidden it.
constexpr int kMarkerBits = 0xF0;
constexpr int kDesignedHidden = 0xF0;
constexpr int kDesignedVisible = 0xE0;

void Mark(TAction& action) {
  // An action hidden by an earlier pass keeps its 0xE0 mark, because the second branch runs only
  // while bits 4 to 7 are all clear.
  if (action.Visible()) {
    action.SetHelpContext(action.HelpContext() | kDesignedVisible);
  } else if ((action.HelpContext() & kMarkerBits) == 0) {
    action.SetHelpContext(action.HelpContext() | kDesignedHidden);
  }
}

}  // namespace

bool ApplyActionRights(TActionList& actions, const RightsString& rights) {
  const bool hides_forbidden = SystemSetting("dispaction", 1) == 0;
  bool any_usable = false;
  for (TAction* action : actions.Actions()) {
    if (!RightsString::IsRightsTag(action->Tag())) {
      any_usable |= action->Visible();
      continue;
    }
    Mark(*action);
    const bool allowed = rights.Has(action->Tag());
    any_usable |= allowed;
    action->SetEnabled(allowed);
    if (hides_forbidden && !allowed) action->SetVisible(false);
    if (hides_forbidden && allowed && (action->HelpContext() & kMarkerBits) == kDesignedVisible)
      action->SetVisible(true);
  }
  return any_usable;
}

}  // namespace pelmora
