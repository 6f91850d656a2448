// Makes the planning reports and the planned order known by their class names.
#pragma once

namespace pelmora {

void RegisterPlanningReportClasses();

}  // namespace pelmora
