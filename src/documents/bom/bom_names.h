// BOMs keep copies of the materials' names. These bring them in step with the material master; a failure is shown.
#pragma once

namespace pelmora {

void RefreshBomProductNames();
/// With the unit, source and supplier of each line whose name or unit differs.
void RefreshBomComponentNames();

}  // namespace pelmora
