#include "designer/designer_classes.h"

#include "frame/frame_classes.h"

namespace pelmora {

void RegisterDesignerClasses() { RegisterFrameClasses(); }

}  // namespace pelmora
