#pragma once

namespace pelmora {

/// Makes the forms of this floor, and the classes of the floors below, known by name.
void RegisterReportBaseClasses();

}  // namespace pelmora
