#pragma once

#include "platform/core/exception.h"

namespace pelmora {

/// A file that is no workbook, is damaged or too large, or a workbook that could not be written.
class EWorkbookError : public Exception {
  using Exception::Exception;
};

}  // namespace pelmora
