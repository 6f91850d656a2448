// What the benchmarks of the module's floors stand on: a host with a temporary home, and the administrator signed in.
#pragma once

#include <QTemporaryDir>

#include "frame/host_objects.h"
#include "host/database/installation.h"
#include "host/host.h"
#include "platform/core/files.h"

namespace pelmora {

/// On a new SQLite file, or on the database that PELMORA_BENCH_DB names, which must not exist yet.
class BenchDesk {
 public:
  explicit BenchDesk(void (*register_classes)()) : host_(Install(home_.path())) {
    host_.SignIn(kAdministrator);
    KeepHostObjects(host_.AttachInfo());
    register_classes();
  }

 private:
  static std::unique_ptr<Connection> Install(const QString& home) {
    SetHomeFolder(home);
    const QString location = qEnvironmentVariable("PELMORA_BENCH_DB", HomePath("bench.db"));
    InstallDatabase(location, WithSample::kNo);
    return OpenDatabase(location);
  }

  QTemporaryDir home_;
  Host host_;
};

}  // namespace pelmora
