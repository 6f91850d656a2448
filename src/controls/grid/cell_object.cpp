#include "controls/grid/cell_object.h"

#include <QBuffer>
#include <QPainter>

namespace pelmora {

CellPicture::CellPicture(const QImage& image) {
  constexpr int kQuality = 90;
  // JPEG has no transparency; without a white ground it would turn black.
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  QPainter(&opaque).drawImage(opaque.rect(), image);
  QBuffer buffer(&bytes_);
  opaque.save(&buffer, "JPEG", kQuality);
}

const QImage& CellPicture::Image() const {
  if (!image_) image_ = QImage::fromData(bytes_);
  return *image_;
}

}  // namespace pelmora
