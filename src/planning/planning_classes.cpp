#include "planning/planning_classes.h"

#include "documents/documents_classes.h"
#include "planning/reports/report_classes.h"

namespace pelmora {

void RegisterPlanningClasses() {
  RegisterDocumentClasses();
  RegisterPlanningReportClasses();
}

}  // namespace pelmora
