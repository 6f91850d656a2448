// A unit of work that is undone unless it is committed.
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

}  // namespace pelmora
