/*
 * Publishes the four trial forms and ties the list, report and editor to their form definitions.
 */
#include "reportbase/trial_forms.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TTrialOrder) {}
PELMORA_PUBLISH(TTrialList) { DEFINITION("trial_list"); }
PELMORA_PUBLISH(TTrialReport) { DEFINITION("trial_report"); }
PELMORA_PUBLISH(TTrialEditor) { DEFINITION("trial_editor"); }

}  // namespace pelmora
