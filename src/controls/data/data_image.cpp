#include "controls/data/data_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

#include "controls/grid/cell_object.h"
#include "controls/library_texts.h"
#include "controls/popups/painting.h"
#include "controls/popups/photo_viewer.h"
#include "platform/db/field.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TCDBLimitImage) {
  PUBLISH_BINDING();
  PROPERTY(ReadOnly);
  EVENT(OnChange);
}

TCDBLimitImage::TCDBLimitImage() : DataAware(static_cast<TComponent&>(*this)) { SetSize(100, 100); }

void TCDBLimitImage::SetPicture(const QImage& picture) {
  SetBytes(picture.isNull() ? QByteArray() : CellPicture(picture).Bytes());
}

void TCDBLimitImage::SetBytes(const QByteArray& bytes) {
  if (bytes == bytes_) return;
  bytes_ = bytes;
  picture_ = QImage::fromData(bytes);
  Invalidate();
  OnChange(this);
}

void TCDBLimitImage::ReadField(Field& field) { SetBytes(field.AsBytes()); }

void TCDBLimitImage::WriteField(Field& field) {
  field.SetValue(bytes_.isEmpty() ? Variant::Null() : Variant::FromBytes(bytes_));
}

void TCDBLimitImage::WndProc(TMessage& message) {
  if (!AnswerDataMessage(message)) Inherited::WndProc(message);
}

void TCDBLimitImage::DblClick() {
  Inherited::DblClick();
  if (!picture_.isNull()) {
    kvPopupPhoto(picture_);
  } else if (!ReadOnly()) {
    AskForFile();
  }
}

void TCDBLimitImage::AskForFile() {
  if (const std::optional<QByteArray> content = AskForPictureFile()) SetBytes(*content);
}

void TCDBLimitImage::Paste() {
  const QImage picture = QGuiApplication::clipboard()->image();
  if (!picture.isNull()) SetPicture(picture);
}

void TCDBLimitImage::DefaultContextMenu(QPoint position, bool& handled) {
  handled = true;
  auto* menu = new QMenu(Widget());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto add = [&](LibraryWord word, bool enabled, std::function<void()> command) {
    QAction* action = menu->addAction(kvGetResource(word));
    action->setEnabled(enabled);
    Connect(action, &QAction::triggered, std::move(command));
  };
  const auto copy = [this] { QGuiApplication::clipboard()->setImage(picture_); };
  const bool filled = !picture_.isNull();
  add(kWordCopy, filled, copy);
  add(kWordCut, filled && !ReadOnly(), [this, copy] {
    copy();
    ClearValue();
  });
  add(kWordPaste, !ReadOnly(), [this] { Paste(); });
  add(kWordLoad, !ReadOnly(), [this] { AskForFile(); });
  add(kWordSaveAs, filled, [this] { SavePictureAs(picture_); });
  menu->popup(ClientToScreen(position));
}

void TCDBLimitImage::Paint(QPainter& painter) {
  const QRect frame = ClientRect();
  painter.fillRect(frame, ToQColor(Color() == clDefault ? clWindow : Color()));
  QRect place = picture_.rect();
  if (!frame.contains(place)) place.setSize(place.size().scaled(frame.size(), Qt::KeepAspectRatio));
  place.moveCenter(frame.center());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(place, picture_);
  FrameRect2(painter, frame, ToQColor(clBtnShadow));
}

}  // namespace pelmora
