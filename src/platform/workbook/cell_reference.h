// Cells and ranges as a workbook names them: "B7", "$A$1:$F$1", "10:10".
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace pelmora {

// Columns (x) and rows (y) count from 0.
inline constexpr int kMostSheetColumns = 16'384;
inline constexpr int kMostSheetRows = 1'048'576;

std::optional<QPoint> ParseCell(QStringView reference);
std::optional<QRect> ParseRange(QStringView reference);
QString CellName(QPoint cell);
QString RangeName(const QRect& range);

/// The formula as it reads when its cell is copied by `offset`: references without "$" move along.
QString MoveFormula(const QString& formula, QPoint offset);

}  // namespace pelmora
