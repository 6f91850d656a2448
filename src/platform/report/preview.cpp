/*
 * Shows a report as a column of sheets in a scroll area, and passes it on to the printer or to a
 * file. A new report or zoom goes through ApplyZoom, which sets the ranges of the bars and then
 * returns to the current page with GoToPage. Scrolling by the user goes the other way: Scrolled
 * works out the page from the bar. The flag placing_ keeps the two directions apart, and Paint
 * takes its position from the bars alone.
 */
#include "platform/report/preview.h"

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>

#include "platform/core/scope_guards.h"
#include "platform/report/export_filters.h"
#include "platform/report/prepared_report.h"
#include "platform/report/printers.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kGap = 16;
constexpr int kScrollStep = 32;
constexpr int kWheelZoomStep = 10;
constexpr char kPreparedFiles[] = "报表文件|*.frp";

/// The kinds of file a report is saved as, as the dialog lists them: PDF first, which is what a user sends on.
constexpr char kSavedFiles[] = "PDF 文件|*.pdf|报表文件|*.frp|JPEG 图片|*.jpg|BMP 图片|*.bmp|网页|*.html";
// In the order of kSavedFiles, because SaveToFile finds the extension by the position of the
// chosen kind: the third entry gives "jpg".
const QStringList kExtensions = {"pdf", "frp", "jpg", "bmp", "html"};

// Null stands for "frp", which is no export: SaveToFile then writes the prepared report itself.
Owned<TfrExportFilter> FilterFor(const QString& extension) {
  if (extension == "pdf") return CreateOwned<TfrPDFExport>();
  if (extension == "jpg") return CreateOwned<TfrJPEGExport>();
  if (extension == "bmp") return CreateOwned<TfrBMPExport>();
  if (extension == "html") return CreateOwned<TfrHTMLExport>();
  return nullptr;
}

}  // namespace

PELMORA_PUBLISH(TfrPreview) { EVENT(OnChange); }

TfrPreview::TfrPreview() : TCustomControl(std::make_unique<QAbstractScrollArea>()) {
  Area().setFrameShape(QFrame::NoFrame);
  // A bar that came and went would change the width that the zoom follows.
  Area().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (QScrollBar* bar : {Area().verticalScrollBar(), Area().horizontalScrollBar()}) {
    bar->setSingleStep(kScrollStep);
    Connect(bar, &QScrollBar::valueChanged, [this] { Scrolled(); });
  }
}

// The cast holds because the constructor gives the base class a QAbstractScrollArea as its widget.
QAbstractScrollArea& TfrPreview::Area() const { return static_cast<QAbstractScrollArea&>(*Widget()); }

void TfrPreview::ShowReport(std::shared_ptr<const PreparedReport> report) {
  report_ = std::move(report);
  shows_loaded_file_ = false;
  // GoToPage, at the end of ApplyZoom, raises this to 1, or leaves 0 when there are no pages.
  page_ = 0;
  ApplyZoom(FittingZoom());
}

int TfrPreview::PageCount() const { return report_ ? report_->PageCount() : 0; }

QSize TfrPreview::SheetSize() const { return report_ ? (report_->paper * zoom_ / 100).toSize() : QSize(0, 0); }

// From the top of one sheet to the top of the next. It is 16 even while the preview is empty, so
// dividing by it is possible then too.
int TfrPreview::PagePitch() const { return SheetSize().height() + kGap; }

void TfrPreview::SetZoom(int percent) {
  fit_ = Fit::kNone;
  ApplyZoom(percent);
}

void TfrPreview::OnePage() {
  fit_ = Fit::kPage;
  ApplyZoom(FittingZoom());
}

void TfrPreview::PageWidth() {
  fit_ = Fit::kWidth;
  ApplyZoom(FittingZoom());
}

// Leaves a gap on both sides: a client width of 832 shows paper of 800 at 100 percent. The
// fraction is cut off, so that the sheet is not wider than the room. The answer may lie outside
// the permitted zoom, which ApplyZoom sees to.
int TfrPreview::FittingZoom() const {
  if (!report_ || fit_ == Fit::kNone) return zoom_;
  const double across = (ClientWidth() - 2 * kGap) / report_->paper.width();
  const double down = (Height() - 2 * kGap) / report_->paper.height();
  return static_cast<int>(100 * (fit_ == Fit::kPage ? std::min(across, down) : across));
}

// Keeps the page but not the place within it, as GoToPage moves to the top of the page.
void TfrPreview::ApplyZoom(int percent) {
  const int page = page_;
  zoom_ = std::clamp(percent, kSmallestZoom, kLargestZoom);
  UpdateScrollBars();
  GoToPage(page);
}

void TfrPreview::UpdateScrollBars() {
  // A smaller range can move the bar by itself, and Scrolled must not take that for the user's
  // scrolling.
  const ScopedValue placing(placing_, true);
  Area().verticalScrollBar()->setPageStep(ClientHeight());
  // Three sheets with a pitch of 516 and the gap above the first make 1564, so a view 500 high
  // scrolls from 0 to 1064.
  Area().verticalScrollBar()->setRange(0, std::max(0, PageCount() * PagePitch() + kGap - ClientHeight()));
  Area().horizontalScrollBar()->setPageStep(ClientWidth());
  Area().horizontalScrollBar()->setRange(0, std::max(0, SheetSize().width() + 2 * kGap - ClientWidth()));
}

void TfrPreview::GoToPage(int page) {
  // The upper limit is applied last, so that an empty preview gets 0. std::clamp would not do,
  // since its lower bound may not exceed the upper.
  page_ = std::min(std::max(page, 1), PageCount());
  {
    // The bar may stop short of the page asked for. In a view 1200 high, three sheets with a pitch
    // of 516 scroll to 364 at most, so page 2 ends at the bar's maximum, which Scrolled would call
    // page 3.
    const ScopedValue placing(placing_, true);
    Area().verticalScrollBar()->setValue((page_ - 1) * PagePitch());
  }
  Invalidate();
  OnChange(this);
}

void TfrPreview::Scrolled() {
  Invalidate();
  if (placing_) return;
  const QScrollBar& bar = *Area().verticalScrollBar();
  // The current page is the one at the middle of the view, or half a pitch down when the view is
  // taller. With a pitch of 516 and a height of 500, page 2 begins at 266: 266 + 250 = 516.
  const int middle = bar.value() + std::min(ClientHeight(), PagePitch()) / 2;
  // The end of the bar counts as the last page, whose sheet may be too short to reach the middle.
  const int page = bar.value() == bar.maximum() ? PageCount() : std::min(middle / PagePitch() + 1, PageCount());
  if (std::exchange(page_, page) != page) OnChange(this);
}

void TfrPreview::Resize() {
  Inherited::Resize();
  // Without a fit FittingZoom answers zoom_ itself, so only the ranges are renewed and the scroll
  // position is not thrown back to the top of the page.
  if (FittingZoom() == zoom_) return UpdateScrollBars();
  ApplyZoom(FittingZoom());
}

void TfrPreview::Paint(QPainter& painter) {
  painter.fillRect(ClientRect(), QColor(0xA4, 0xAA, 0xB2));
  const int scrolled = Area().verticalScrollBar()->value();
  const int left = std::max(kGap, (ClientWidth() - SheetSize().width()) / 2) - Area().horizontalScrollBar()->value();
  // Starts with the first sheet that can be in view, counting from 0, and stops below the lower
  // edge, so that a long report costs no more to paint than a short one.
  for (int page = scrolled / PagePitch(); page < PageCount(); ++page) {
    const QRect sheet(QPoint(left, kGap + page * PagePitch() - scrolled), SheetSize());
    if (sheet.top() > ClientHeight()) break;
    painter.fillRect(sheet.translated(2, 2), QColor(0, 0, 0, 60));
    painter.fillRect(sheet, Qt::white);
    painter.save();
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    painter.scale(zoom_ / 100.0, zoom_ / 100.0);
    report_->DrawPage(painter, page);
    painter.restore();
  }
}

bool TfrPreview::DoMouseWheel(TShiftState shift, int delta, QPoint position) {
  if (!shift.Has(ssCtrl)) return Inherited::DoMouseWheel(shift, delta, position);
  // Going through SetZoom ends a fit to page or width, so the next resize keeps the zoom chosen
  // with the wheel.
  SetZoom(zoom_ + (delta > 0 ? kWheelZoomStep : -kWheelZoomStep));
  return true;
}

void TfrPreview::KeyDown(int& key, TShiftState shift) {
  Inherited::KeyDown(key, shift);
  if (key != Qt::Key_Home && key != Qt::Key_End) return;
  // Setting the key to 0 marks it as used up.
  std::exchange(key, 0) == Qt::Key_Home ? First() : Last();
}

bool TfrPreview::Print() { return report_ && PrintWithDialog(*report_); }

/// An extension that the user has typed wins over the kind chosen in the list.
bool TfrPreview::SaveToFile() {
  if (!report_) return false;
  const FileAnswer answer = Modals().RunFileDialog({.kind = FileRequest::Kind::kSave,
                                                    .title = "保存报表",
                                                    .filter = kSavedFiles,
                                                    .path = SavingPlace(FileStemOf(*report_))});
  if (answer.files.isEmpty()) return false;
  QString path = answer.files.front();
  QString extension = QFileInfo(path).suffix().toLower();
  if (!kExtensions.contains(extension)) {
    // filter_index counts from 1, and one out of range gives PDF. A name such as 订单.v2 has no
    // known extension, so with JPEG chosen it becomes 订单.v2.jpg.
    extension = kExtensions.value(answer.filter_index - 1, kExtensions.front());
    path += "." + extension;
    // The dialog has only asked about the name as it was typed.
    if (QFileInfo::exists(path) && Modals().RunMessage({.text = path + " 已存在,要覆盖吗?",
                                                        .type = mtConfirmation,
                                                        .buttons = {mbYes, mbNo},
                                                        .default_button = mbNo}) != mrYes)
      return false;
  }
  const Owned<TfrExportFilter> filter = FilterFor(extension);
  if (filter) {
    // The user has named the file above, and the filter would otherwise ask again.
    filter->SetShowDialog(false);
    path = filter->Export(*report_, path).value(0, path);  // a picture of each page: the first
  } else {
    report_->SaveToFile(path);
  }
  NoteSavedFile(path);
  return filter != nullptr;
}

void TfrPreview::LoadFromFile() {
  const FileAnswer answer = Modals().RunFileDialog({.title = "调入报表", .filter = kPreparedFiles});
  if (answer.files.isEmpty()) return;
  // A file that cannot be read raises before ShowReport is reached, so nothing has changed yet.
  // The flag is set afterwards because ShowReport clears it.
  ShowReport(std::make_shared<PreparedReport>(PreparedReport::LoadFromFile(answer.files.front())));
  shows_loaded_file_ = true;
}

}  // namespace pelmora
