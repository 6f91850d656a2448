// Runs a loaded format: to the preview, to a printer, or into files.
#pragma once

#include "platform/report/report.h"

namespace pelmora {

class TkvGrid;

/// The Tags of the print actions.
enum class PrintMode { kPreview = 0, kPrint = 1, kFax = 2 };
/// A refusal has already shown its message.
enum class PrintResult { kDone, kRefused, kCancelled };

/// An empty `printer` is the selected one. Without a `host` the preview gets a window of its own. The report's owner
/// is sent kReportPrinted for each print, also for one from that window.
PrintResult RunReport(TfrReport& report, PrintMode mode, const QString& printer = {}, TfrPreview* host = nullptr);

/// The dataset runs over the grid's data rows, and then over blank lines up to `line_count`.
void SetReportRowRange(TfrUserDataset& data_set, TkvGrid& grid, int line_count = 0);

/// The picture of a cell; null when it has none.
QImage CellImage(const TkvGrid& grid, int col, int row);

/// Replaces the files of an earlier export to `target`, and answers the new ones; none when preparing failed.
QStringList ExportReportToFiles(TfrReport& report, TfrExportFilter& filter, const QString& target);
/// The files whose paths begin with `target`, taken literally: blanks, commas and wildcards in it are its own.
void DeleteExportFiles(const QString& target);

/// How ListFolderFiles names a file: "/home/a/report.part1.htm", "report.part1.htm" or "report".
enum class ListedAs { kPath = 0, kName = 1, kStem = 2 };
/// Replaces `files` by the files of `folder` that match one of the comma-separated wildcard `masks`, in the order
/// of the masks. A folder that cannot be read is shown, and adds nothing.
void ListFolderFiles(const QString& folder, QStringList& files, const QString& masks, ListedAs form);

}  // namespace pelmora
