// What the document form and the import wizard, which lives a floor above, know of each other.
#pragma once

#include "platform/core/exception.h"

namespace pelmora {

class TfdCustomBaseClass;

/// A document was refused. It stays in the form, so no further row may follow: it would join that document.
class EImportStopped : public Exception {
  using Exception::Exception;
};

class DocumentImportRole {
 public:
  virtual void ImportInto(TfdCustomBaseClass& document) = 0;

 protected:
  ~DocumentImportRole() = default;
};

}  // namespace pelmora
