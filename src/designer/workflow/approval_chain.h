// A document's chain in FLOWSTEPB: its submission, then one row for each approver.
#pragma once

#include "platform/core/sql.h"
#include "platform/ui/control.h"

namespace pelmora {

/// The rows of the current submission. Further conditions may be added with " AND ".
Sql PendingStepsQuery(const QString& kind, const QString& number);

/// Shows the chain as labels at the left of the container: "user => user => …", orange for who has approved and
/// yellow for who has refused. The lowest four bits of `flags` are the labels' Tag; unless it is 0, they replace the
/// controls that have it.
void ShowFlowSteps(TWinControl& container, const QString& kind, const QString& number, int flags);

}  // namespace pelmora
