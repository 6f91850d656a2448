/*
 * Publishes the department editor and list, and gives the editor the table of places that name a
 * department.
 */
#include "documents/masterdata/departments.h"

#include "documents/masterdata/key_uses.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfAddBM) { DEFINITION("department_editor"); }
PELMORA_PUBLISH(TfBMBiao) { DEFINITION("department_list"); }

std::span<const KeyUse> TfAddBM::KeyUses() const { return kDepartmentUses; }

}  // namespace pelmora
