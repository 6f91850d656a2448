#include "docbase/docbase_classes.h"

#include "designer/designer_classes.h"

namespace pelmora {

void RegisterDocBaseClasses() { RegisterDesignerClasses(); }

}  // namespace pelmora
