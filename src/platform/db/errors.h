// What can go wrong with the database.
#pragma once

#include "platform/core/exception.h"

namespace pelmora {

/// A statement that is wrong or was refused, or a misuse of a result.
class EDatabaseError : public Exception {
  using Exception::Exception;
};

/// The server went away: the only error after which running a statement again makes sense.
class EConnectionLost : public EDatabaseError {
  using EDatabaseError::EDatabaseError;
};

/// A QueryWatch asked to stop.
class EQueryStopped : public EDatabaseError {
 public:
  EQueryStopped() : EDatabaseError("查询已停止") {}
};

}  // namespace pelmora
