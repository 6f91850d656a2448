// A picture on a form.
#pragma once

#include <QImage>

#include "platform/ui/shapes.h"

namespace pelmora {

/// The picture as the bytes of a PNG file; none for a null one.
QByteArray PngBytes(const QImage& picture);

class TImage : public TDecoration {
  PELMORA_CLASS(TImage, TDecoration);

 public:
  TImage();

  NOTIFYING_PROPERTY(QImage, Picture, Invalidate);
  /// The picture as the bytes of a PNG file; any format that Qt reads may be set.
  QByteArray PictureData() const;
  void SetPictureData(const QByteArray& bytes);
  /// Shown as large as fits while there is no picture.
  NOTIFYING_PROPERTY(QString, IconName, Invalidate);

  NOTIFYING_PROPERTY(bool, Center, Invalidate, false);
  NOTIFYING_PROPERTY(bool, Stretch, Invalidate, false);
  /// Keeps the proportions, and shrinks a picture that is too large even without Stretch.
  NOTIFYING_PROPERTY(bool, Proportional, Invalidate, false);

 protected:
  void Paint(QPainter& painter) override;
};

}  // namespace pelmora
