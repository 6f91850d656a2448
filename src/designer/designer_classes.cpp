#include "designer/designer_classes.h"

#include "designer/inspector/inspector_window.h"
#include "designer/inspector/property_list.h"
#include "designer/stage/partners.h"
#include "designer/stage/register_variants.h"
#include "designer/statemachine/states.h"
#include "frame/frame_classes.h"

namespace pelmora {

void RegisterDesignerClasses() {
  RegisterFrameClasses();
  RegisterStateClasses();
  RegisterClasses<TDesignStage, TDesignPanel, TDesignButton, TArrowButton, TDesignSelect, TDesignSwitch, TDesignSwich,
                  TDesignDpRegister, TDesign8Register, TDesignRSRegister, TDesignClRegister>();
  RegisterClasses<TZPropList, TDesignInspector>();
  RegisterPropertyEditors();
}

}  // namespace pelmora
