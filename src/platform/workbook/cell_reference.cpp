/*
 * Translates between references in text and points counted from 0, and rewrites the references in
 * a formula that is copied elsewhere. ParseCell and ParseRow check the sheet's limits and return
 * nothing for other text, and ParseRange and MoveFormula build on that.
 */
#include "platform/workbook/cell_reference.h"

#include <QRegularExpression>

#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// There is no letter for zero, hence the - 1: 25 gives "Z", 26 gives "AA", 701 gives "ZZ" and 702
// gives "AAA".
QString ColumnName(int col) { return (col < 26 ? QString() : ColumnName(col / 26 - 1)) + QChar(u'A' + col % 26); }

std::optional<int> ParseRow(QStringView digits) {
  // Text that is no number becomes 0 and fails the range test like any row outside the sheet.
  const int row = TryStrToInt(digits.startsWith(u'$') ? digits.sliced(1) : digits).value_or(0);
  return row >= 1 && row <= kMostSheetRows ? std::optional(row - 1) : std::nullopt;
}

}  // namespace

std::optional<QPoint> ParseCell(QStringView reference) {
  if (reference.startsWith(u'$')) reference = reference.sliced(1);
  int col = 0;
  // Stops once the column is past the limit, so a long run of letters cannot overflow. "AB12"
  // counts 1, then 1 * 26 + 2 = 28, and returns column 27, row 11.
  for (; !reference.isEmpty() && IsAsciiLetter(reference[0]) && col <= kMostSheetColumns;
       reference = reference.sliced(1)) {
    col = col * 26 + (UpperCase(reference[0]).unicode() - u'A' + 1);
  }
  const std::optional<int> row = ParseRow(reference);
  if (col < 1 || col > kMostSheetColumns || !row) return std::nullopt;
  return QPoint(col - 1, *row);
}

std::optional<QRect> ParseRange(QStringView reference) {
  const qsizetype colon = reference.indexOf(u':');
  const QStringView first = colon < 0 ? reference : reference.first(colon);
  // Without a colon the index is -1 and this is the whole text again, so "B7" becomes a range of
  // one cell.
  const QStringView last = reference.sliced(colon + 1);
  if (ParseCell(first) && ParseCell(last)) return QRect::span(*ParseCell(first), *ParseCell(last));
  // Rows without columns, as in "10:10", span the full width of the sheet.
  if (ParseRow(first) && ParseRow(last))
    return QRect::span({0, *ParseRow(first)}, {kMostSheetColumns - 1, *ParseRow(last)});
  return std::nullopt;
}

QString CellName(QPoint cell) { return ColumnName(cell.x()) + IntToStr(cell.y() + 1); }
QString RangeName(const QRect& range) { return CellName(range.topLeft()) + u':' + CellName(range.bottomRight()); }

QString MoveFormula(const QString& formula, QPoint offset) {
  // Texts and quoted sheet names are matched too, only to be passed over.
  static const QRegularExpression token(R"("[^"]*"|'[^']*'|(?<![\w.$])(\$?)([A-Z]{1,3})(\$?)(\d+)(?![\w(!]))",
                                        QRegularExpression::UseUnicodePropertiesOption);
  QString moved;
  qsizetype done = 0;
  for (const QRegularExpressionMatch& match : token.globalMatch(formula)) {
    const std::optional<QPoint> cell = ParseCell(match.capturedView());
    // Quoted text is no cell, and neither is a name beyond the last column such as "XFE1". Both
    // stay in the stretch that is copied unchanged later.
    if (!cell) continue;
    const QString col_fix = match.captured(1);
    const QString row_fix = match.captured(3);
    // A "$" keeps its part in place: moved by one column and one row, "$A1" becomes "$A2".
    const QPoint target = *cell + QPoint(col_fix.isEmpty() ? offset.x() : 0, row_fix.isEmpty() ? offset.y() : 0);
    moved += formula.sliced(done, match.capturedStart() - done);
    moved += target.x() < 0 || target.y() < 0 ? "#REF!"
                                              : col_fix + ColumnName(target.x()) + row_fix + IntToStr(target.y() + 1);
    done = match.capturedEnd();
  }
  return moved + formula.sliced(done);
}

}  // namespace pelmora
