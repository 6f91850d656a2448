/*
 * Adds three planning forms to the class registry after the document classes and the planning
 * reports, so that one call covers them all.
 */
#include "planning/planning_classes.h"

#include "documents/documents_classes.h"
#include "planning/analysis/manufacturing_analysis.h"
#include "planning/analysis/order_analysis.h"
#include "planning/analysis/production_plan.h"
#include "planning/reports/report_classes.h"
#include "platform/ui/class_registry.h"

namespace pelmora {

void RegisterPlanningClasses() {
  RegisterDocumentClasses();
  RegisterPlanningReportClasses();
  RegisterClasses<TfdMPSDan3, TfdDDMrpDan, TfdZLMrp3Dan>();
}

}  // namespace pelmora
