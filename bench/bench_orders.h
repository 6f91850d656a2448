// The table ORDERS of the trial forms, filled with made-up orders.
#pragma once

#include "platform/db/connection.h"
#include "reportbase/trial_forms.h"

namespace pelmora {

inline void AddOrders(Connection& db, int rows) {
  db.Execute(kCreateOrders);
  Transaction transaction(db);
  for (int i = 0; i < rows; ++i) {
    db.Execute({"INSERT INTO ORDERS VALUES(?,?,?,?,?,?,'张三','五金','已审核',?)",
                {QString("DD%1").arg(i * 7919 % rows, 6, 10, QChar('0')), Variant::FromDate(Today() - i % 700),
                 QString("宁波客户%1").arg(i % 300), i % 5000, i % 900, i % 977 / 4.0, QString("第%1批").arg(i)}});
  }
  transaction.Commit();
}

}  // namespace pelmora
