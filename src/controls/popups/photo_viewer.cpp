#include "controls/popups/photo_viewer.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include "controls/library_texts.h"
#include "platform/core/files.h"
#include "platform/ui/action.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/panel.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr char kPictureFiles[] = "图片|*.jpg;*.jpeg;*.png;*.bmp";

/// Centres what fits; what does not fit leaves no gap at either side.
int Offset(int wanted, int picture, int room) {
  return picture <= room ? (room - picture) / 2 : std::clamp(wanted, room - picture, 0);
}

}  // namespace

void kvPopupPhoto(const QImage& picture) {
  if (picture.width() < 3) return;
  const auto viewer = CreateOwned<TfrmPopupPhotoForm>();
  viewer->PopupPhoto(picture);
  viewer->ShowModal();
}

std::optional<QByteArray> AskForPictureFile() {
  const QStringList files = Modals().RunFileDialog({.filter = kPictureFiles}).files;
  if (files.isEmpty()) return std::nullopt;
  const QByteArray content = ReadFile(files.first());
  if (QImage::fromData(content).isNull()) throw EFileError(QString("%1 不是图片文件").arg(files.first()));
  return content;
}

void SavePictureAs(const QImage& picture) {
  const FileRequest request{
      .kind = FileRequest::Kind::kSave, .filter = kPictureFiles, .path = SavingPlace({}), .default_extension = "jpg"};
  const QStringList files = Modals().RunFileDialog(request).files;
  if (files.isEmpty()) return;
  QBuffer content;
  if (!picture.save(&content, qPrintable(QFileInfo(files.first()).suffix()), 95)) {
    throw EFileError(QString("不能以这种格式保存图片: %1").arg(files.first()));
  }
  WriteFile(files.first(), content.data());
  NoteSavedFile(files.first());
}

PELMORA_PUBLISH(TfrmPopupPhotoForm) {
  DEFINITION("photo_viewer");
  HANDLER(FormShow);
  HANDLER(Panel1Resize);
  HANDLER(Image1MouseDown);
  HANDLER(Image1MouseUp);
  HANDLER(Action1Execute);
  HANDLER(actSaveAsExecute);
  HANDLER(actCopyExecute);
}

void TfrmPopupPhotoForm::PopupPhoto(const QImage& picture) {
  Image1->SetPicture(picture);
  Image1->SetSize(picture.width(), picture.height());
  PlaceImage({});
}

void TfrmPopupPhotoForm::FormShow() {
  actCopy->SetCaption(kvGetResource(kWordCopy));
  actSaveAs->SetCaption(kvGetResource(kWordSaveAs));
  PlaceImage({});
}

void TfrmPopupPhotoForm::Panel1Resize() { PlaceImage({}); }

void TfrmPopupPhotoForm::PlaceImage(QPoint wanted) {
  const QSize picture = Image1->BoundsRect().size();
  const QSize room = Panel1->ClientRect().size();
  Image1->SetLeft(Offset(wanted.x(), picture.width(), room.width()));
  Image1->SetTop(Offset(wanted.y(), picture.height(), room.height()));
  Image1->SetCursor(picture.boundedTo(room) == picture ? crArrow : crHandPoint);
}

void TfrmPopupPhotoForm::Image1MouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button == mbLeft) drag_start_ = QPoint(x, y);
}

void TfrmPopupPhotoForm::Image1MouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
  const std::optional<QPoint> start = std::exchange(drag_start_, std::nullopt);
  if (start) PlaceImage(Image1->BoundsRect().topLeft() + QPoint(x, y) - *start);
}

void TfrmPopupPhotoForm::Action1Execute() { Close(); }

void TfrmPopupPhotoForm::actSaveAsExecute() { SavePictureAs(Image1->Picture()); }

void TfrmPopupPhotoForm::actCopyExecute() { QGuiApplication::clipboard()->setImage(Image1->Picture()); }

}  // namespace pelmora
