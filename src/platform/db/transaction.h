// A unit of work that is undone unless it is committed, and a view that reads one saved state of the data.
#pragma once

#include "platform/db/connection.h"

namespace pelmora {

/// Guards nest. Inside an open transaction a guard undoes only its own work, and what it commits is
/// stored when the outermost commits.
class [[nodiscard]] Transaction {
 public:
  explicit Transaction(Connection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() { Rollback(); }

  /// Raises EDatabaseError when the work is not stored, also when someone rolled it back meanwhile.
  void Commit();
  void Rollback() noexcept;

 private:
  bool IsOpen() const;

  Session& session_;
  qint64 transaction_;
  QString savepoint_;  ///< empty in the outermost guard
  bool finished_ = false;
};

/// While it lives, everything the connection reads shows the data as they were saved when the first of those reads
/// ran, whatever other desks commit meanwhile: for work that adds up what several statements read, such as stock and
/// what is on its way into stock. It takes no writer's turn and changes nothing; a change raises. It ends when it
/// leaves its scope, also when a read raises, and should not outlive the work: a long-held view keeps the engine
/// from clearing away what later commits replaced. Inside an open transaction it simply reads within that one.
class [[nodiscard]] ReadView {
 public:
  explicit ReadView(Connection& connection);
  ReadView(const ReadView&) = delete;
  ReadView& operator=(const ReadView&) = delete;
  ~ReadView();

 private:
  Session& session_;
  qint64 transaction_ = 0;  ///< the one it began; 0 inside another
};

}  // namespace pelmora
