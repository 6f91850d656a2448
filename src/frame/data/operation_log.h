// The record of who saved and deleted what: the table LOG.
#pragma once

#include <QString>

namespace pelmora {

/// Within the transaction of the operation, when one is open. A failure is shown and does not undo the operation.
void WriteOperationLog(const QString& operator_name, const QString& kind, const QString& action,
                       const QString& description);

}  // namespace pelmora
