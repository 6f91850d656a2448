#include "reportbase/reportbase_classes.h"

#include "docbase/docbase_classes.h"

namespace pelmora {

void RegisterReportBaseClasses() { RegisterDocBaseClasses(); }

}  // namespace pelmora
