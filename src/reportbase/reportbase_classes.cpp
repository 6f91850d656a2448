/*
 * Registers the form classes of this floor, after the call that registers those of the document
 * floor beneath it.
 */
#include "reportbase/reportbase_classes.h"

#include "docbase/docbase_classes.h"
#include "reportbase/import_wizard.h"
#include "reportbase/parameter_dialog.h"
#include "reportbase/record_picker.h"

namespace pelmora {

void RegisterReportBaseClasses() {
  RegisterDocBaseClasses();
  RegisterClasses<TfrmSelectDataForm, TfrmSql2Value, TfrmImportData>();
}

}  // namespace pelmora
