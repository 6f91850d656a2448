/*
 * Puts the planning reports and the planned order into the class registry; RegisterPlanningClasses
 * calls this before adding its own forms, and a new report needs its place in one of the lists.
 */
#include "planning/reports/report_classes.h"

#include "planning/reports/material_status.h"
#include "planning/reports/planned_order.h"
#include "planning/reports/price_comparison.h"
#include "planning/reports/product_cost_report.h"
#include "planning/reports/shortage_report.h"
#include "planning/reports/suggestion_list.h"
#include "planning/reports/usage_report.h"
#include "platform/ui/class_registry.h"

namespace pelmora {

void RegisterPlanningReportClasses() {
  RegisterClasses<TfbDDQLBiao, TfbDDWLLYBiao, TfCPCBList, TfbCPCBDBBiao>();
  RegisterClasses<TfWLStatus, TfWLZLList, TfdJFDD, TfWLFXToZZBiao>();
}

}  // namespace pelmora
