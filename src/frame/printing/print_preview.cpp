/*
 * Connects the toolbar, slider and captions of the preview window to frPreview1. Clicks and slider
 * moves act on the preview, and frPreview1Change then writes its zoom and page back to the
 * controls. CreateLinked only sets the window up: the caller hands frPreview1 the prepared report
 * and shows the window. Printing and saving both end in NotePrinted, which informs the linked
 * window.
 */
#include "frame/printing/print_preview.h"

#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/publish.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/tool_bar.h"

namespace pelmora {

PELMORA_PUBLISH(TprtPreview) {
  DEFINITION("print_preview");
  HANDLER(ZoomFitClick);
  HANDLER(Zoom100Click);
  HANDLER(ZoomToWidthClick);
  HANDLER(ZoomChange);
  HANDLER(FirstPageClick);
  HANDLER(PreviousPageClick);
  HANDLER(ToolButton2Click);
  HANDLER(LastPageClick);
  HANDLER(PrintClick);
  HANDLER(LoadReportClick);
  HANDLER(SaveReportClick);
  HANDLER(ExitButtonClick);
  HANDLER(btnPrintFormatClick);
  HANDLER(EscExecute);
  HANDLER(frPreview1Change);
}

Owned<TprtPreview> TprtPreview::CreateLinked(TfrReport* report, TWinControl* notify_window) {
  Owned<TprtPreview> window = CreateOwned<TprtPreview>();
  window->report_ = report;
  window->notify_window_ = notify_window;
  window->btnPrintFormat->SetVisible(report != nullptr);
  return window;
}

void TprtPreview::PressOnly(const TToolButton* pressed) {
  for (TToolButton* button : {ZoomFit.get(), Zoom100.get(), ZoomToWidth.get()}) button->SetDown(button == pressed);
}

void TprtPreview::ZoomFitClick() {
  frPreview1->OnePage();
  PressOnly(ZoomFit);
}

void TprtPreview::Zoom100Click() {
  frPreview1->SetZoom(100);
  PressOnly(Zoom100);
}

void TprtPreview::ZoomToWidthClick() {
  frPreview1->PageWidth();
  PressOnly(ZoomToWidth);
}

// When frPreview1Change has moved the slider, both values already agree and the early return ends
// the exchange. Without it, fitting the page would release the ZoomFit button again. After a move
// by the user, say from 100 to 120, none of the three buttons stays down.
void TprtPreview::ZoomChange() {
  if (!frPreview1 || frPreview1->Zoom() == Zoom->Position()) return;
  PressOnly(nullptr);
  frPreview1->SetZoom(Zoom->Position());
}

void TprtPreview::frPreview1Change() {
  if (!frPreview1) return;
  Zoom->SetPosition(frPreview1->Zoom());
  Zoom_Label->SetCaption(QString("%1 %").arg(frPreview1->Zoom()));
  lblPage->SetCaption(QString("%1 / %2").arg(frPreview1->CurrentPage()).arg(frPreview1->PageCount()));
}

void TprtPreview::FirstPageClick() { frPreview1->First(); }
void TprtPreview::PreviousPageClick() { frPreview1->Prev(); }
void TprtPreview::ToolButton2Click() { frPreview1->Next(); }
void TprtPreview::LastPageClick() { frPreview1->Last(); }
void TprtPreview::LoadReportClick() { frPreview1->LoadFromFile(); }
void TprtPreview::SaveReportClick() {
  // A saved file counts as a print, but only once SaveToFile answers true.
  if (frPreview1->SaveToFile()) NotePrinted();
}

void TprtPreview::PrintClick() {
  if (frPreview1->Print()) NotePrinted();
}

// A prepared report loaded from a file is no print of the linked window's document.
void TprtPreview::NotePrinted() {
  if (!frPreview1->ShowsLoadedFile() && notify_window_) notify_window_->Perform(kReportPrinted);
}

void TprtPreview::btnPrintFormatClick() {
  if (!report_) return;
  report_->DesignReport();
  // If the changed format cannot be prepared, the preview is not handed new pages.
  if (report_->PrepareReport()) frPreview1->ShowReport(report_->Prepared());
}

}  // namespace pelmora
