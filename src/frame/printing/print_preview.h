// The window in which every print is viewed, paged, zoomed, printed and saved.
#pragma once

#include "platform/ui/form.h"

namespace pelmora {

class TfrPreview;
class TfrReport;
class TToolButton;
class TTrackBar;

/// Sent to the linked window after each print of its report, to a printer or to a file.
inline constexpr int kReportPrinted = 5513;

class TprtPreview : public TForm {
  PELMORA_CLASS(TprtPreview, TForm);

 public:
  /// Only with a report does it offer the designer. Both may be null.
  static Owned<TprtPreview> CreateLinked(TfrReport* report, TWinControl* notify_window);

  COMPONENT(TfrPreview, frPreview1);

 private:
  void ZoomFitClick();
  void Zoom100Click();
  void ZoomToWidthClick();
  void ZoomChange();
  void FirstPageClick();
  void PreviousPageClick();
  void ToolButton2Click();
  void LastPageClick();
  void PrintClick();
  void NotePrinted();
  void LoadReportClick();
  void SaveReportClick();
  void ExitButtonClick() { SetModalResult(mrOk); }
  void btnPrintFormatClick();
  void EscExecute() { Close(); }
  void frPreview1Change();
  void PressOnly(const TToolButton* pressed);

  COMPONENT(TTrackBar, Zoom);
  COMPONENT(TControl, Zoom_Label);
  COMPONENT(TControl, lblPage);
  COMPONENT(TToolButton, ZoomFit);
  COMPONENT(TToolButton, Zoom100);
  COMPONENT(TToolButton, ZoomToWidth);
  COMPONENT(TToolButton, btnPrintFormat);

  Weak<TfrReport> report_;
  Weak<TWinControl> notify_window_;
};

}  // namespace pelmora
