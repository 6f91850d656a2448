/*
 * Shows a picture, or a theme icon while there is none, and converts the picture to and from bytes
 * for its published property.
 */
#include "platform/ui/image.h"

#include <QBuffer>

#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {

QByteArray PngBytes(const QImage& picture) {
  QBuffer buffer;
  if (!picture.isNull()) picture.save(&buffer, "PNG");
  return buffer.data();
}

PELMORA_PUBLISH(TImage) {
  PROPERTY(Center);
  PROPERTY(IconName);
  PROPERTY(PictureData);
  PROPERTY(Proportional);
  PROPERTY(Stretch);
}

TImage::TImage() { SetSize(32, 32); }

QByteArray TImage::PictureData() const { return PngBytes(Picture()); }

void TImage::SetPictureData(const QByteArray& bytes) {
  const QImage picture = QImage::fromData(bytes);
  // Empty bytes clear the picture. Bytes that cannot be decoded throw before SetPicture(), so the
  // old picture stays.
  if (picture.isNull() && !bytes.isEmpty()) throw EPropertyError("The data are not a picture");
  SetPicture(picture);
}

void TImage::Paint(QPainter& painter) {
  if (Picture().isNull()) return ThemeIcon(IconName()).paint(&painter, ClientRect());
  QRect place = Picture().rect();
  // With Proportional alone, a 64 × 32 picture in a 32 × 32 control becomes 32 × 16, while one
  // that fits keeps its size.
  if (Stretch() || (Proportional() && !ClientRect().contains(place)))
    place.setSize(
        place.size().scaled(ClientRect().size(), Proportional() ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio));
  if (Center()) place.moveCenter(ClientRect().center());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(place, Picture());
}

}  // namespace pelmora
