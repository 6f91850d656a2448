// Enables the main window's actions by the user's rights.
#pragma once

#include "hostapi/rights.h"

namespace pelmora {

class TActionList;

/// An action whose Tag is a rights tag is enabled only with that right; with the system setting
/// "dispaction" 0 it is also hidden without. True when at least one action stays usable.
bool ApplyActionRights(TActionList& actions, const RightsString& rights);

}  // namespace pelmora
