// Makes the controls of this floor known to form files.
#pragma once

namespace pelmora {

/// Includes the grids.
void RegisterControlClasses();

}  // namespace pelmora
