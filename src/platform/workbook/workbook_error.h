#pragma once

#include "platform/core/exception.h"

namespace pelmora {

/// A file that is no workbook, is damaged or too large, or a workbook that could not be written.
class EWorkbookError : public Exception {
  using Exception::Exception;
};

/// The process that reads an .xls file died or hung instead of handing over its cells: the library it uses
/// fails on this file.
class EReaderDied : public EWorkbookError {
  using EWorkbookError::EWorkbookError;
};

}  // namespace pelmora
