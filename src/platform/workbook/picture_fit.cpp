/*
 * Fits a picture into a cell, cuts surplus pixels and encodes it as PNG.
 */
#include "platform/workbook/picture_fit.h"

#include <QBuffer>
#include <QImage>

namespace pelmora {

std::optional<FittedPicture> FitPicture(const QByteArray& bytes, QSize cell_size) {
  constexpr QSize kMargins(2, 2);
  constexpr int kPrintSharpness = 4;
  constexpr int kScreenDotsPerMetre = 3780;
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) return std::nullopt;

  // One pixel stays free on each side: a 400 by 400 picture in a 100 by 50 cell is placed 48 by 48
  // at (26, 1) and stored as 192 by 192.
  const QSize room = (cell_size - kMargins).expandedTo({1, 1});
  FittedPicture fitted;
  fitted.place.setSize(QSizeF(image.size()).scaled(room, Qt::KeepAspectRatio));
  fitted.place.moveCenter(QRectF({}, cell_size).center());

  // A photograph in every row would make the workbook huge.
  const QSize sharp = (fitted.place.size() * kPrintSharpness).toSize().expandedTo({1, 1});
  if (image.width() > sharp.width()) image = image.scaled(sharp, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // About 96 dots per inch, the usual screen scale.
  image.setDotsPerMeterX(kScreenDotsPerMetre);
  image.setDotsPerMeterY(kScreenDotsPerMetre);
  fitted.pixels = image.size();
  QBuffer png(&fitted.png);
  image.save(&png, "PNG");
  png.close();
  return fitted;
}

}  // namespace pelmora
