// The fixture of the planning reports, and ways to read what a grid paints.
#pragma once

#include "planning/planning_classes.h"
#include "reportbase/report_form.h"
#include "support/grids.h"
#include "support/module.h"

namespace pelmora {

class PlanningReportTest : public ModuleTest<RegisterPlanningClasses> {
 protected:
  /// The ground and the text of a cell; clNone for what the report leaves alone.
  using Colors = std::pair<TColor, TColor>;

  static Colors ColorsOf(TkvGrid& grid, const QString& header, int row) {
    Colors colors{clNone, clNone};
    grid.OnGetCellColor(&grid, grid.FindColumn(header), row, colors.first, colors.second);
    return colors;
  }

  static QList<int> BoldRows(TkvGrid& grid) {
    QList<int> rows;
    for (int row = 1; row < grid.RowCount(); ++row) {
      bool bold = false;
      grid.OnGetCellBold(&grid, 0, row, bold);
      if (bold) rows += row;
    }
    return rows;
  }

  static void DoubleClick(TkvGrid& grid, const QString& header, int row) {
    DoubleClickAt(grid, grid.CellRect(grid.FindColumn(header), row).center());
  }
};

}  // namespace pelmora
