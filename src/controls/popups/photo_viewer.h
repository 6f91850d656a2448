// The window that shows a picture at its full size.
#pragma once

#include <QImage>
#include <optional>

#include "platform/ui/form.h"

namespace pelmora {

class TAction;
class TImage;
class TPanel;

/// Shows the picture modally, unless it is less than 3 pixels wide.
void kvPopupPhoto(const QImage& picture);

/// The content of a picture file that the user chooses; nothing when cancelled. Raises when the
/// file is no picture.
std::optional<QByteArray> AskForPictureFile();
/// Asks for a file name and writes the picture in the format of its extension.
void SavePictureAs(const QImage& picture);

/// A picture larger than the window is dragged with the mouse.
class TfrmPopupPhotoForm : public TForm {
  PELMORA_CLASS(TfrmPopupPhotoForm, TForm);

 public:
  void PopupPhoto(const QImage& picture);

  COMPONENT(TPanel, Panel1);
  COMPONENT(TImage, Image1);
  COMPONENT(TAction, actSaveAs);
  COMPONENT(TAction, actCopy);

 private:
  void FormShow();
  void Panel1Resize();
  void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Image1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Action1Execute();
  void actSaveAsExecute();
  void actCopyExecute();
  void PlaceImage(QPoint wanted);

  std::optional<QPoint> drag_start_;
};

}  // namespace pelmora
