/*
 * Publishes the editors and lists of process steps and teams under their definitions, with no
 * behaviour added here.
 */
#include "documents/masterdata/steps_and_teams.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfAddSCGX) { DEFINITION("process_step_editor"); }
PELMORA_PUBLISH(TfSCGXBiao) { DEFINITION("process_step_list"); }
PELMORA_PUBLISH(TfAddSCBZ) { DEFINITION("team_editor"); }
PELMORA_PUBLISH(TfSCBZList) { DEFINITION("team_list"); }

}  // namespace pelmora
