// Lets the user choose what a grid shows of its table. The caller loads its data again afterwards.
#pragma once

#include <QString>

namespace pelmora {

class TkvGrid;

/// `shown` and `excluded` are comma texts. The ticks count however the dialog is closed. True when
/// `shown` has changed.
bool ChooseGridColumns(const QString& table, QString& shown, const QString& excluded = {});

/// Columns, totals, groups and the sort list (kept in TagStr1). False, with the grid as it was, unless
/// the user confirms.
bool SetupReportItems(const QString& table, TkvGrid& grid, const QString& excluded = {});

/// The same for the columns that the grid has, without a table: it shows, hides, groups and totals them in place.
void SetupGridColumns(TkvGrid& grid);

}  // namespace pelmora
