// The formats with which a form prints until the user makes others. They are derived from the form as it stands,
// when the program is built.
#pragma once

#include "frame/binding/bound_controls.h"

namespace pelmora {

class TfrUserDataset;

/// A slip: company, title, the visible fields of `head`, a ruled table with totals for the grid of each dataset, the
/// memos, and a line of signatures. Without datasets it is the card of a record.
QByteArray MakeSlipFormat(const QString& title, const ControlList& head, const std::vector<TfrUserDataset*>& tables);

/// Prints any grid through RowDataSet and ColDataSet, on paper that lies across, since lists are mostly wide.
QByteArray MakeGridFormat();

}  // namespace pelmora
