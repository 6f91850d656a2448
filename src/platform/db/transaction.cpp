/*
 * Ends a piece of database work through the session that the guards of a connection share. The
 * outermost guard begins and ends the transaction, an inner one a savepoint within it. The
 * transaction's number, kept from the start, stops a late guard from ending a newer transaction.
 */
#include "platform/db/transaction.h"

#include "platform/db/session.h"

namespace pelmora {

Transaction::Transaction(Connection& connection) : session_(*connection.session_) {
  if (session_.InTransaction()) {
    savepoint_ = session_.BeginSavepoint();
  } else {
    session_.Begin();
  }
  transaction_ = session_.TransactionNumber();
}

bool Transaction::IsOpen() const { return session_.InTransaction() && session_.TransactionNumber() == transaction_; }

void Transaction::Commit() {
  if (finished_) return;
  if (!IsOpen()) {
    // An inner guard that commits after the outer one finds its work already stored.
    if (!session_.WasCommitted(transaction_)) throw EDatabaseError("事务已被撤消,数据没有保存");
  } else if (savepoint_.isEmpty()) {
    session_.Commit();
  } else {
    session_.ReleaseSavepoint(savepoint_);
  }
  // Set last: if the session raises, the destructor still rolls back.
  finished_ = true;
}

void Transaction::Rollback() noexcept {
  if (std::exchange(finished_, true) || !IsOpen()) return;
  if (savepoint_.isEmpty()) {
    session_.Rollback();
  } else {
    session_.RollbackTo(savepoint_);
  }
}

ReadView::ReadView(Connection& connection) : session_(*connection.session_) {
  if (session_.InTransaction()) return;
  session_.BeginReading();
  transaction_ = session_.TransactionNumber();
}

ReadView::~ReadView() {
  // Nothing was changed, so nothing is lost by ending it this way, and it cannot fail.
  if (transaction_ != 0 && session_.InTransaction() && session_.TransactionNumber() == transaction_) {
    session_.Rollback();
  }
}

}  // namespace pelmora
