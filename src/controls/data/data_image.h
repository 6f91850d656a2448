// A picture that is kept in a binary field.
#pragma once

#include <QImage>

#include "controls/data/data_aware.h"
#include "platform/ui/control.h"

namespace pelmora {

/// Shows its picture shrunk to fit. A double click enlarges it or asks for a file; the context menu
/// loads, saves, copies, cuts and pastes it.
class TCDBLimitImage : public TCustomControl, public DataAware {
  PELMORA_CLASS(TCDBLimitImage, TCustomControl);

 public:
  TCDBLimitImage();

  /// Null when there is none.
  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);
  /// The content of the picture's file, which is what the field holds.
  const QByteArray& Bytes() const { return bytes_; }
  void SetBytes(const QByteArray& bytes);
  PLAIN_PROPERTY(bool, ReadOnly, false);

  void DblClick() override;
  void WndProc(TMessage& message) override;

  TNotifyEvent OnChange;

 protected:
  void Paint(QPainter& painter) override;
  void DefaultContextMenu(QPoint position, bool& handled) override;
  QString BoundText() const override { return {}; }
  void SetBoundText(const QString&) override {}
  void ClearValue() override { SetBytes({}); }
  void ReadField(Field& field) override;
  void WriteField(Field& field) override;

 private:
  void AskForFile();
  void Paste();

  QByteArray bytes_;
  QImage picture_;
};

}  // namespace pelmora
