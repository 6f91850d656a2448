// Lets form files make the grids.
#pragma once

namespace pelmora {

void RegisterGridClasses();

}  // namespace pelmora
