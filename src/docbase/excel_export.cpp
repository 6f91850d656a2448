/*
 * Writes a grid to a new workbook, or fills the marked cells of a template workbook with values
 * that a callback supplies. Either job runs inside ShowingFailure, which turns an exception into a
 * message and a false result, and saves as its last step. The grid export settles its columns once
 * and then writes row by row. The template job collects its patterns, repeats the line row, and
 * then fills each cell downward for as long as the callback reports further lines.
 */
#include "docbase/excel_export.h"

#include "controls/grid/data_grid.h"
#include "frame/text/markers.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/modal.h"
#include "platform/workbook/sheet_writer.h"
#include "platform/workbook/template_workbook.h"

namespace pelmora {
namespace {

// Converts between two pixel scales by way of characters. A grid column of 80 pixels becomes 10
// characters wide, and a picture in it 10 * 7 + 5 = 75 pixels.
constexpr int kGridPixelsPerCharacter = 8;
constexpr int kSheetPixelsPerCharacter = 7;
constexpr int kPictureRowHeight = 64;
constexpr int kRowsBetweenReports = 1000;

// Catches Exception and what derives from it; anything else passes through to the caller.
bool ShowingFailure(const std::function<void()>& write) {
  try {
    write();
    return true;
  } catch (const Exception& error) {
    ShowMessage(error.Message());
    return false;
  }
}

struct ExportedColumn {
  // Index in the grid. The column in the sheet is the position in the vector, so skipped columns
  // leave no gap.
  int col;
  int width;
  QString number_picture;
  bool has_pictures;
};

std::vector<ExportedColumn> ExportedColumns(const TkvGrid& grid) {
  std::vector<ExportedColumn> columns;
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    const TCDColumn& column = *grid.Columns()[col];
    if (!column.Visible() || column.DataType() == cdSequence) continue;
    // A picture with optional decimals would show a whole number as "12.", so those columns get none.
    QString picture = !column.DispZero() ? "" : column.IgnoreZero() ? "#,##0" : "0";
    // With zeros displayed, IgnoreZero set and two decimals this gives "#,##0.00"; without
    // IgnoreZero "0.00"; without decimals the part before the point alone.
    if (column.DispZero() && column.Decimal() > 0) picture += u'.' + QString(column.Decimal(), u'0');
    columns.push_back(
        {col, std::max(grid.GetColWidths(col) / kGridPixelsPerCharacter, 1), picture, column.DataType() == cdImage});
  }
  return columns;
}

void WriteRow(SheetWriter& sheet, const TkvGrid& grid, const std::vector<ExportedColumn>& columns, int row) {
  for (int i = 0; i < std::ssize(columns); ++i) {
    const ExportedColumn& column = columns[i];
    // In a picture column, a cell that holds no picture is written as an ordinary value.
    if (const auto picture = column.has_pictures ? grid.GetObjects(column.col, row).Picture() : nullptr) {
      // Grid and sheet share row numbers, as the titles take row 0 in both.
      sheet.SetRowHeight(row, kPictureRowHeight);
      sheet.PlacePicture(row, i, picture->Bytes(), {column.width * kSheetPixelsPerCharacter + 5, kPictureRowHeight});
    } else {
      sheet.Write(row, i, WorkbookValueOf(grid, column.col, row), column.number_picture);
    }
  }
}

/// Answers whether lines follow.
bool FillCell(TemplateWorkbook& workbook, QPoint cell, const QString& pattern, int line,
              const TemplateValueProvider& provider) {
  TemplateValue whole;
  whole.text = ExpandBracketVariables(pattern, nullptr, [&](TObject*, const QString& name) {
    const TemplateValue value = provider(name, line);
    // The number is kept only when the marker fills the cell: "[数量]" gives a number, "合计 [数量]"
    // stays text.
    if (Trim(pattern) == u'[' + name + u']') whole.number = value.number;
    if (!value.picture.isEmpty()) whole.picture = value.picture;
    // One line column among the names is enough to carry the cell on to the next line.
    whole.more |= value.more;
    return Variant(value.text);
  });
  workbook.Write(cell, whole.number.IsNumber() ? whole.number : whole.text);
  if (!whole.picture.isEmpty()) workbook.PlacePicture(cell, whole.picture);
  return whole.more;
}

}  // namespace

Variant WorkbookValueOf(const TkvGrid& grid, int col, int row) {
  const QString text = Trim(grid.GetCells(col, row));
  const TkvColumnDataType kind = grid.GetColStyle(col);
  // Thousands separators are dropped before parsing, so "1,234.5" becomes 1234.5. Text that does
  // not parse stays text instead of turning into 0.
  if (const auto number = IsNumberKind(kind) ? TryStrToDouble(QString(text).remove(u',')) : std::nullopt)
    return *number;
  // Without a hyphen the text is not taken for a date, so a bare time such as 08:30 stays text.
  if (const auto date = kind == cdDateTime && text.contains(u'-') ? TryStrToDateTime(text) : std::nullopt)
    return Variant::FromDate(*date);
  return text;
}

bool ExportGridToExcel(const TkvGrid& grid, const QString& file_name, const std::function<void(int)>& on_progress) {
  return ShowingFailure([&] {
    SheetWriter sheet;
    const std::vector<ExportedColumn> columns = ExportedColumns(grid);
    QStringList titles;
    for (const ExportedColumn& column : columns) {
      // The size before the title is added is the index of this column in the sheet.
      sheet.SetColumnWidth(int(titles.size()), column.width);
      titles += Trim(grid.GetCells(column.col, 0));
    }
    sheet.WriteHeader(titles);
    for (int row = 1; row < grid.RowCount(); ++row) {
      WriteRow(sheet, grid, columns, row);
      if (on_progress && row % kRowsBetweenReports == 0) on_progress(row);
    }
    sheet.Save(file_name);
  });
}

bool FillExcelTemplate(const QString& template_file, const QString& target_file, int line_count,
                       const TemplateValueProvider& provider) {
  return ShowingFailure([&] {
    TemplateWorkbook workbook(template_file);
    // All patterns are read first: a value may hold brackets, and two names may share a cell.
    QList<std::pair<QPoint, QString>> patterns;
    for (const auto& [name, range] : workbook.Names()) {
      const QString pattern = workbook.TextAt(range.topLeft());
      if (workbook.IsOneCell(range) && pattern.contains(u'[')) patterns.append({range.topLeft(), pattern});
    }
    for (const auto& [name, range] : workbook.Names()) {
      if (name == "gridline") workbook.RepeatRow(range, line_count - 1);
    }
    for (const auto& [cell, pattern] : patterns) {
      for (int line = 1; FillCell(workbook, cell + QPoint(0, line - 1), pattern, line, provider);) ++line;
    }
    workbook.Save(target_file);
  });
}

}  // namespace pelmora
