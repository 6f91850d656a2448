// The window in which one print format is designed, tried out with its form's data, and saved.
#pragma once

#include "platform/report/report.h"
#include "platform/ui/form.h"

namespace pelmora {

class TFormatCanvas;
class TFormatProperties;
class TPopupMenu;

class TFormatWindow : public TForm {
  PELMORA_CLASS(TFormatWindow, TForm);

 public:
  /// It works on a copy, and gives the report only what `store` has taken without raising.
  TFormatWindow(TfrReport& report, std::function<void(const QByteArray&)> store);

  bool CloseQuery() override;

 protected:
  void Construct() override;

 private:
  void ShowFormat(const QByteArray& bytes);
  void AddBand(TfrBandType type);
  TfrBand& BandToFill() const;
  void Added(TComponent& component);

  void FormatChanged();
  void SelectionChanged();
  void aSaveExecute();
  void aPreviewExecute();
  void aUndoExecute();
  void aAddTextExecute();
  void aAddPictureExecute();
  void aDeleteExecute();
  void aPageExecute();
  void aExitExecute() { Close(); }

  COMPONENT(TFormatCanvas, Canvas);
  COMPONENT(TFormatProperties, Properties);
  COMPONENT(TPopupMenu, popBands);
  COMPONENT(TfrPreview, Preview);
  COMPONENT(TWinControl, palDesign);
  COMPONENT(TAction, aPreview);
  COMPONENT(TControl, btnAddBand);
  COMPONENT(TAction, aAddText);
  COMPONENT(TAction, aAddPicture);
  COMPONENT(TAction, aDelete);
  COMPONENT(TAction, aPage);
  COMPONENT(TAction, aUndo);

  TfrReport& report_;
  std::function<void(const QByteArray&)> store_;
  Owned<TfrTemplate> format_;
  QByteArray stored_;
  /// The format after each change; the last is what it is now.
  QList<QByteArray> history_;
};

}  // namespace pelmora
