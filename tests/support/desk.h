// One desk of a factory: a host with a temporary home and database, at 09:00 on Monday 2025-03-03, with the
// administrator signed in.
#pragma once

#include <QTemporaryDir>

#include "host/host.h"
#include "platform/core/date_time.h"
#include "platform/core/files.h"
#include "support/database.h"

namespace pelmora {

/// Comes first, because the sample is dated from the clock and the host reads the home folder.
class DeskSurroundings {
 protected:
  DeskSurroundings() {
    SetHomeFolder(home_.path());
    // Numbers show in their shortest form, as most expectations are written. The factory's defaults have tests
    // of their own.
    IniFile system(HomePath("system.ini"));
    for (const auto& [key, value] : kDisplayDefaults) system.WriteString(kDisplaySection, key, {});
    system.Save();
  }

 private:
  FixedClock clock_{EncodeDate(2025, 3, 3) + EncodeTime(9, 0)};
  QTemporaryDir home_;
};

/// `Run` and `Rows` use a connection of their own, as another desk would: they see only what is committed.
class Desk : private DeskSurroundings, public TestDatabase {
 public:
  explicit Desk(Engine engine = Engine::kSqlite, Contents contents = Contents::kInstalled)
      : TestDatabase(engine, contents), host_(Connect()) {
    host_.SignIn(kAdministrator);
  }

  Host& TheHost() { return host_; }

  /// A user who holds just these units, by rights tag.
  void SignInAs(const QString& user, std::initializer_list<std::pair<int, int>> units = {}) {
    host_.SignIn(user);
    for (const auto& [tag, unit] : units) host_.Settings().Rights().SetUnit(tag, quint16(unit));
  }

 private:
  Host host_;
};

/// For a TEST_P suite to which the engine makes no difference.
#define ON_SQLITE(Suite) \
  INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(pelmora::Engine::kSqlite), testing::PrintToStringParamName())

}  // namespace pelmora
