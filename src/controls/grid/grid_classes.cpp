/*
 * Registers both grid classes, needed before form files can create them.
 */
#include "controls/grid/grid_classes.h"

#include "controls/grid/data_grid.h"
#include "controls/grid/inplace_grid.h"

namespace pelmora {

void RegisterGridClasses() { RegisterClasses<TkvGrid, TkvInplaceGrid>(); }

}  // namespace pelmora
