// A module's library, loaded and attached.
#pragma once

#include <memory>

#include "hostapi/plugin.h"

namespace pelmora {

class Host;

/// The library stays in the process once loaded, since the class registry points into it.
class LoadedModule {
 public:
  /// Where Pelmora.so lies, seen from the running program.
  static QString DefaultPath();

  /// Raises with a clear message when the file is missing or is no module.
  explicit LoadedModule(Host& host, const QString& path = DefaultPath());

  const tdModuleInfo& Info() const { return info_; }
  const QString& Title() const { return title_; }
  /// False when the user's rights leave nothing of the module.
  bool IsUsable() const { return is_usable_; }

 private:
  std::unique_ptr<TtdPlunInterface> plugin_;
  QString title_;
  tdModuleInfo info_{.title = &title_};
  bool is_usable_;
};

}  // namespace pelmora
