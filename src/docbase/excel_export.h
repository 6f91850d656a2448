// Grids and documents as workbooks. Both writers show a failure and answer false; the target then stays as it was.
#pragma once

#include <functional>

#include "platform/core/variant.h"

namespace pelmora {

class TkvGrid;

/// The visible columns but the row numbers, as .xlsx. `on_progress` hears of every thousandth row.
bool ExportGridToExcel(const TkvGrid& grid, const QString& file_name,
                       const std::function<void(int row)>& on_progress = {});

/// What a cell of that grid is in a workbook: a number, a date or a text, by its column's kind.
Variant WorkbookValueOf(const TkvGrid& grid, int col, int row);

struct TemplateValue {
  QString text = {};
  /// Written instead of the text when the cell holds nothing but the marker, so that formulas can use it.
  Variant number = {};
  QByteArray picture = {};
  /// The name is a line column, and lines follow this one.
  bool more = false;
};

/// `line` counts from 1.
using TemplateValueProvider = std::function<TemplateValue(const QString& name, int line)>;

/// In the template's active sheet, each named cell is a text with [markers]; one that names a line column is
/// filled downward. The row named "gridline" is first repeated, once for each line, over the rows below it.
bool FillExcelTemplate(const QString& template_file, const QString& target_file, int line_count,
                       const TemplateValueProvider& provider);

}  // namespace pelmora
