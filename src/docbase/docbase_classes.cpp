/*
 * Registers the designer's classes first and then the document form's class.
 */
#include "docbase/docbase_classes.h"

#include "designer/designer_classes.h"
#include "docbase/document_form.h"

namespace pelmora {

void RegisterDocBaseClasses() {
  RegisterDesignerClasses();
  RegisterClasses<TfdCustomBaseClass>();
}

}  // namespace pelmora
