#include "designer/designer_classes.h"

#include "designer/statemachine/states.h"
#include "frame/frame_classes.h"

namespace pelmora {

void RegisterDesignerClasses() {
  RegisterFrameClasses();
  RegisterStateClasses();
}

}  // namespace pelmora
