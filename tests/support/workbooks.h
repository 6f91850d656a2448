// Workbooks as texts of the form "a|1; b|2".
#pragma once

#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/workbook/sheet_reader.h"
#include "platform/workbook/sheet_writer.h"

namespace pelmora {

// Reads the first sheet only. Each row is written to the sheet's full width, so with three columns
// it has two bars, however few cells are filled.
inline QString SheetText(const QString& path) {
  const Sheet sheet = ReadFirstSheet(path);
  QStringList rows;
  for (int row = 0; row < sheet.RowCount(); ++row) {
    QStringList cells;
    for (int col = 0; col < sheet.ColCount(); ++col) cells += sheet.At(row, col).ToText();
    rows += cells.join(u'|');
  }
  return rows.join("; ");
}

/// Every cell is a text. Answers the path.
inline QString WorkbookOf(const QString& text) {
  SheetWriter sheet;
  const QStringList rows = text.split("; ");
  for (int row = 0; row < rows.size(); ++row) {
    const QStringList cells = rows[row].split(u'|');
    // Rows and columns count from 0: in "a|1; b|2" the text b goes to row 1, column 0.
    for (int col = 0; col < cells.size(); ++col) sheet.Write(row, col, cells[col]);
  }
  // The name is fixed, so a later call in the same home folder writes to the same path.
  sheet.Save(HomePath("rows.xlsx"));
  return HomePath("rows.xlsx");
}

}  // namespace pelmora
