#include "documents/documents_classes.h"

#include "reportbase/reportbase_classes.h"

namespace pelmora {

void RegisterDocumentClasses() { RegisterReportBaseClasses(); }

}  // namespace pelmora
