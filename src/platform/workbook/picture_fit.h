// A picture made ready for a cell.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <optional>

namespace pelmora {

struct FittedPicture {
  QByteArray png;
  QSize pixels;
  /// Within the cell, in pixels: as large as fits with a margin, and centred.
  QRectF place;
};

/// Nothing when the bytes are no picture.
std::optional<FittedPicture> FitPicture(const QByteArray& bytes, QSize cell_size);

}  // namespace pelmora
