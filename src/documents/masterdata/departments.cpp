#include "documents/masterdata/departments.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TfAddBM) { DEFINITION("department_editor"); }
PELMORA_PUBLISH(TfBMBiao) { DEFINITION("department_list"); }

}  // namespace pelmora
