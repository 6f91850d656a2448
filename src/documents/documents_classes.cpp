#include "documents/documents_classes.h"

#include "documents/masterdata/departments.h"
#include "documents/masterdata/fallback_editors.h"
#include "reportbase/reportbase_classes.h"

namespace pelmora {

void RegisterDocumentClasses() {
  RegisterReportBaseClasses();
  RegisterClasses<TfAddBM, TfBMBiao, TfAddSP, TfAddGYS>();
  OfferFallbackEditors();
}

}  // namespace pelmora
