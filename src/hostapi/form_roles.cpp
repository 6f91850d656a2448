#include "hostapi/form_roles.h"

namespace pelmora {

// Defined here so that host and module see one type of each.
DocumentRole::~DocumentRole() = default;
ReportRole::~ReportRole() = default;

}  // namespace pelmora
