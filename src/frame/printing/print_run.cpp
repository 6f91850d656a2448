/*
 * Prepares a report and sends it to a preview, a printer or files, and supplies what the formats
 * need from a grid. Each route prepares first and stops if that is refused. The file functions
 * build on each other: ExportFileSet filters what ListFolderFiles finds, and both exporting and
 * deleting rely on it.
 */
#include "frame/printing/print_run.h"

#include <QDir>
#include <QFileInfo>

#include "controls/grid/data_grid.h"
#include "controls/popups/message_dialog.h"
#include "frame/printing/print_preview.h"
#include "platform/report/export_filters.h"
#include "platform/report/preview.h"
#include "platform/report/printers.h"

namespace pelmora {

PrintResult RunReport(TfrReport& report, PrintMode mode, const QString& printer, TfrPreview* host) {
  // Declared before preparing, so that it lives through both the layout and the printing.
  const PrinterSelection selection(printer);
  if (!report.PrepareReport()) return PrintResult::kRefused;
  auto* owner = dynamic_cast<TWinControl*>(report.Owner());
  // kFax takes the same path as kPrint.
  if (mode != PrintMode::kPreview) {
    if (!report.PrintPreparedReport()) return PrintResult::kCancelled;
    if (owner) owner->Perform(kReportPrinted);
  } else if (host) {
    host->ShowReport(report.Prepared());
  } else {
    // The null report hides the designer button; the owner is still linked, so it hears of prints
    // made from this window.
    const Owned<TprtPreview> window = TprtPreview::CreateLinked(nullptr, owner);
    window->frPreview1->ShowReport(report.Prepared());
    window->ShowModal();
  }
  return PrintResult::kDone;
}

void SetReportRowRange(TfrUserDataset& data_set, TkvGrid& grid, int line_count) {
  const int rows = grid.GetMaxPos() - 1;
  // Row 0 holds the captions, hence the 1 taken off GetMaxPos. With 3 data rows and a line_count
  // of 10 the range ends at 10 and SetTa2 gets 3; with 12 rows they are 12 and 0.
  data_set.SetRangeEndCount(std::max(rows, line_count));
  data_set.SetTa2(rows <= line_count ? rows : 0);
  data_set.SetSource(&grid);
}

QImage CellImage(const TkvGrid& grid, int col, int row) {
  const auto picture = row < grid.RowCount() ? grid.GetObjects(col, row).Picture() : nullptr;
  return picture ? picture->Image() : QImage();
}

namespace {

/// What one export to `target` has written.
QStringList ExportFileSet(const QString& target) {
  const QString stem = QFileInfo(target).fileName();
  QStringList files;
  // Each name starts with an empty stem, so a target ending in a slash would otherwise select the
  // whole folder for deletion.
  if (stem.isEmpty()) return files;
  ListFolderFiles(QFileInfo(target).path(), files, "*", ListedAs::kPath);
  files.removeIf([&](const QString& path) { return !QFileInfo(path).fileName().startsWith(stem); });
  return files;
}

}  // namespace

QStringList ExportReportToFiles(TfrReport& report, TfrExportFilter& filter, const QString& target) {
  if (!report.PrepareReport()) return {};
  // Deleted only after preparing succeeded, so a refusal keeps the earlier export, and before
  // exporting, so that no old part is listed among the new files.
  DeleteExportFiles(target);
  filter.SetShowDialog(false);
  if (report.ExportTo(filter, target).isEmpty()) return {};
  return ExportFileSet(target);
}

void DeleteExportFiles(const QString& target) {
  for (const QString& path : ExportFileSet(target)) QFile::remove(path);
}

void ListFolderFiles(const QString& folder, QStringList& files, const QString& masks, ListedAs form) {
  files.clear();
  const QFileInfo place(folder);
  // A folder that does not exist passes without a message and yields an empty list.
  if (place.exists() && !(place.isDir() && place.isReadable()))
    return void(MessageDlg2("载入文件失败:" + folder + " 不是可读的文件夹", mtWarning, {mbOK}));
  const QDir dir(folder);
  for (const QString& mask : masks.split(u',', Qt::SkipEmptyParts)) {
    for (const QString& name : dir.entryList({mask.trimmed()}, QDir::Files | QDir::Hidden, QDir::Name)) {
      files += form == ListedAs::kPath   ? dir.filePath(name)
               : form == ListedAs::kName ? name
               : name.contains(u'.')     ? name.section(u'.', 0, 0)
                                         : QString();
    }
  }
}

}  // namespace pelmora
