// Shows the pages of a prepared report, one below the other.
#pragma once

#include <memory>

#include "platform/ui/control.h"

class QAbstractScrollArea;

namespace pelmora {

struct PreparedReport;

/// The arrows, Page Up and Down, Home and End and the wheel scroll; with Ctrl the wheel zooms.
class TfrPreview : public TCustomControl {
  PELMORA_CLASS(TfrPreview, TCustomControl);

 public:
  static constexpr int kSmallestZoom = 10;
  static constexpr int kLargestZoom = 200;

  TfrPreview();

  /// From its first page.
  void ShowReport(std::shared_ptr<const PreparedReport> report);
  /// Null while it is empty.
  const PreparedReport* Report() const { return report_.get(); }
  /// Whether what it shows came from LoadFromFile rather than from ShowReport.
  bool ShowsLoadedFile() const { return shows_loaded_file_; }

  /// In percent.
  int Zoom() const { return zoom_; }
  void SetZoom(int percent);
  // These two hold when the control is resized, until the next SetZoom.
  void OnePage();
  void PageWidth();

  int PageCount() const;
  /// From 1; 0 while it is empty.
  int CurrentPage() const { return page_; }
  void GoToPage(int page);
  void First() { GoToPage(1); }
  void Prev() { GoToPage(page_ - 1); }
  void Next() { GoToPage(page_ + 1); }
  void Last() { GoToPage(PageCount()); }

  /// PrintWithDialog. True only when something was printed.
  bool Print();
  /// Asks for a file: a prepared report (.frp), or a PDF, JPEG, BMP or HTML file. True only when it wrote one of
  /// the latter, which leaves the house as a print does.
  bool SaveToFile();
  /// Asks for a prepared report. A damaged one raises, and what was shown stays.
  void LoadFromFile();

  /// The report, the current page or the zoom has changed.
  TNotifyEvent OnChange;

  bool DoMouseWheel(TShiftState shift, int delta, QPoint position) override;
  void KeyDown(int& key, TShiftState shift) override;

 protected:
  void Paint(QPainter& painter) override;
  void Resize() override;

 private:
  enum class Fit { kNone, kPage, kWidth };

  QAbstractScrollArea& Area() const;
  QSize SheetSize() const;
  int PagePitch() const;
  int FittingZoom() const;
  void ApplyZoom(int percent);
  void UpdateScrollBars();
  void Scrolled();

  std::shared_ptr<const PreparedReport> report_;
  int zoom_ = 100;
  int page_ = 0;
  Fit fit_ = Fit::kNone;
  bool placing_ = false;
  bool shows_loaded_file_ = false;
};

}  // namespace pelmora
