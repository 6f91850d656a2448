#include "frame/printing/print_run.h"

#include <QDir>
#include <QFileInfo>

#include "controls/grid/data_grid.h"
#include "frame/printing/print_preview.h"
#include "platform/report/export_filters.h"
#include "platform/report/preview.h"
#include "platform/report/printers.h"

namespace pelmora {

PrintResult RunReport(TfrReport& report, PrintMode mode, const QString& printer, TfrPreview* host) {
  const PrinterSelection selection(printer);
  if (!report.PrepareReport()) return PrintResult::kRefused;
  auto* owner = dynamic_cast<TWinControl*>(report.Owner());
  if (mode != PrintMode::kPreview) {
    if (!report.PrintPreparedReport()) return PrintResult::kCancelled;
    if (owner) owner->Perform(kReportPrinted);
  } else if (host) {
    host->ShowReport(report.Prepared());
  } else {
    const Owned<TprtPreview> window = TprtPreview::CreateLinked(nullptr, owner);
    window->frPreview1->ShowReport(report.Prepared());
    window->ShowModal();
  }
  return PrintResult::kDone;
}

void SetReportRowRange(TfrUserDataset& data_set, TkvGrid& grid, int line_count) {
  const int rows = grid.GetMaxPos() - 1;
  data_set.SetRangeEndCount(std::max(rows, line_count));
  data_set.SetTa2(rows <= line_count ? rows : 0);
  data_set.SetSource(&grid);
}

QImage CellImage(const TkvGrid& grid, int col, int row) {
  const auto picture = row < grid.RowCount() ? grid.GetObjects(col, row).Picture() : nullptr;
  return picture ? picture->Image() : QImage();
}

QStringList ExportReportToFiles(TfrReport& report, TfrExportFilter& filter, const QString& target) {
  if (!report.PrepareReport()) return {};
  DeleteExportFiles(target);
  filter.SetShowDialog(false);
  return report.ExportTo(filter, target);
}

void DeleteExportFiles(const QString& target) {
  const QString stem = QFileInfo(target).fileName();
  if (stem.isEmpty()) return;
  QDir folder = QFileInfo(target).dir();
  for (const QString& name : folder.entryList(QDir::Files)) {
    if (name.startsWith(stem)) folder.remove(name);
  }
}

}  // namespace pelmora
