#include "planning/planning_classes.h"

#include "documents/documents_classes.h"

namespace pelmora {

void RegisterPlanningClasses() { RegisterDocumentClasses(); }

}  // namespace pelmora
