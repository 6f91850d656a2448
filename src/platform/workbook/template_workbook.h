// A workbook that a user has laid out, opened so that its active sheet can be filled. All that is not touched stays:
// styles, merged cells, heights, formulas, pictures and the other sheets.
#pragma once

#include <QRect>
#include <map>

#include "platform/core/variant.h"
#include "platform/workbook/package.h"

namespace pelmora {

/// Cells are points: x is the column and y the row, both from 0.
class TemplateWorkbook {
 public:
  /// Raises for all but an .xlsx file.
  explicit TemplateWorkbook(const QString& path);

  /// The names that refer to one range of the active sheet.
  const QList<std::pair<QString, QRect>>& Names() const { return names_; }
  /// Whether the range is one cell, or one block of merged cells.
  bool IsOneCell(const QRect& range) const { return range == BlockAt(range.topLeft()) || range.size() == QSize(1, 1); }

  /// Empty for a number or a formula.
  QString TextAt(QPoint cell) const;
  /// Keeps the cell's style. A text stays a text, whatever it begins with.
  void Write(QPoint cell, const Variant& value);
  /// Scaled into the cell and centred.
  void PlacePicture(QPoint cell, const QByteArray& bytes);
  /// Copies the first row of `range` over that many rows below it, as copy and paste would.
  void RepeatRow(const QRect& range, int copies);

  void Save(const QString& path);

 private:
  struct Row {
    QDomElement element;
    std::map<int, QDomElement> cells;
  };

  void ReadNames(const QDomElement& workbook, const QString& sheet_name);
  void ReadCells();
  void WriteOutFormulas();
  Row& RowAt(int row);
  QDomElement CellAt(QPoint cell);
  void CopyRow(const QRect& source, int target_row);
  void CopyMerges(const QRect& source, int copies);
  QRect BlockAt(QPoint cell) const;
  QSize PixelSizeOf(const QRect& block);
  QString DrawingPart();

  Package package_;
  QStringList strings_;
  QString part_;
  QDomDocument sheet_;
  QDomElement data_;
  std::map<int, Row> rows_;
  QList<std::pair<QString, QRect>> names_;
};

}  // namespace pelmora
