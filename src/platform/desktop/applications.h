// Opens files in the desktop's applications. Programs are started with an argument list, never through a shell.
#pragma once

#include <QString>

#include "platform/core/exception.h"

namespace pelmora {

class EDesktopError : public Exception {
  using Exception::Exception;
};

/// A started application. It does not belong to us: it goes on when this object or the program ends.
class StartedApplication {
 public:
  explicit StartedApplication(qint64 process_id) : process_id_(process_id) {}

  /// Many applications hand the file to a window that is open already, and end at once.
  bool IsRunning() const;

 private:
  qint64 process_id_;
};

/// Starts the handler of the file's type itself, so that its end can be seen; failing that, xdg-open.
/// Raises EDesktopError when there is neither.
StartedApplication OpenInApplication(const QString& path);

}  // namespace pelmora
