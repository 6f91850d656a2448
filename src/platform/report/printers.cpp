/*
 * Sends the pages of a report to a system printer or into a PDF, in both cases through DrawPages.
 * PrintOnSelectedPrinter and PrintWithDialog prepare a QPrinter with SetUp and hand it to Print,
 * or go to the PDF export, which ends in a file instead of on paper. The selected name and the
 * hiding of the system's printers are held in two variables here, which the functions read at each
 * call.
 */
#include "platform/report/printers.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>

#include "platform/core/files.h"
#include "platform/report/export_filters.h"
#include "platform/report/prepared_report.h"
#include "platform/ui/modal.h"

namespace pelmora {
namespace {

constexpr double kPointsPerPixel = 72.0 / 96;

bool system_printers_hidden = false;
/// Empty for the default printer.
QString selection;

QStringList SystemPrinters() { return system_printers_hidden ? QStringList() : QPrinterInfo::availablePrinterNames(); }

// The size is given upright and the turning is left to the orientation: paper of 1000 by 800
// pixels is set as 600 by 750 points, landscape. Margins are zero because boxes are measured from
// the corner of the paper.
void SetPaper(QPagedPaintDevice& device, const PreparedReport& report) {
  const bool landscape = report.paper.width() > report.paper.height();
  const QSizeF upright = (landscape ? report.paper.transposed() : report.paper) * kPointsPerPixel;
  device.setPageSize(QPageSize(upright.toSize()));
  device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  device.setPageMargins({});
}

/// `pages` count from 0. On smaller paper than the format's they are scaled down.
void DrawPages(QPagedPaintDevice& device, const PreparedReport& report, const QList<int>& pages) {
  const EReportError failed("打印失败,请检查打印机");
  QPainter painter;
  if (!painter.begin(&device)) throw failed;
  // Dots for each report pixel, the smallest of three so that nothing is enlarged. At 600 dots per
  // inch it is 6.25, but a device 4800 dots wide takes paper of 800 at 6.
  const double scale = std::min(
      {device.logicalDpiX() / 96.0, device.width() / report.paper.width(), device.height() / report.paper.height()});
  painter.scale(scale, scale);
  for (qsizetype index = 0; index < pages.size(); ++index) {
    // Beginning to paint has already opened the first page, so a new one is needed only from the
    // second on.
    if (index > 0 && !device.newPage()) throw failed;
    report.DrawPage(painter, pages[index]);
  }
  if (!painter.end()) throw failed;
}

// Ranges count from 1 and the answer from 0: the range 2-3 gives 1 and 2. Pages past the end drop
// out, so the answer can be empty.
QList<int> PagesIn(const PreparedReport& report, const QPageRanges& ranges = {}) {
  QList<int> pages;
  for (int page = 0; page < report.PageCount(); ++page) {
    if (ranges.isEmpty() || ranges.contains(page + 1)) pages << page;
  }
  return pages;
}

/// The radicals that the font draws with the very glyph of an ordinary character, and that character.
QHash<int, int> RadicalTwins() {
  const QRawFont font = QRawFont::fromFont(QFont());
  const auto glyph_of = [&font](int code) { return font.glyphIndexesForString(QChar(code)).value(0); };
  QHash<quint32, int> radicals;
  // Several radicals may share a glyph; the first one stays, which is the lowest, as that is the
  // one Qt names.
  for (int code = 0x2E80; code <= 0x2FDF; ++code) radicals.insert(glyph_of(code), radicals.value(glyph_of(code), code));
  // Glyph 0 stands for a character the font lacks, and would make twins of all that are missing.
  radicals.remove(0);
  QHash<int, int> twins;
  for (int code = 0x4E00; code <= 0x9FFF; ++code) {
    if (const int radical = radicals.value(glyph_of(code))) twins.insert(radical, code);
  }
  return twins;
}

/// Qt says what a glyph means by the lowest character that has it, so that a reader would find no 金额 in the file:
/// its 金 would be the radical. The tables that say so are plain text, and keep their length.
QByteArray WithoutRadicals(QByteArray pdf) {
  // Built once, at the first PDF, since it looks up some 21,000 characters, and with the default
  // font of that moment.
  static const QHash<int, int> twins = RadicalTwins();
  for (qsizetype at = 0; (at = pdf.indexOf("beginbfrange", at)) >= 0;) {
    const qsizetype end = pdf.indexOf("endbfrange", at);
    if (end < 0) break;
    for (; at < end; ++at) {
      // Text that is no hexadecimal number becomes 0, which has no twin. Where the font shares the
      // glyph, <2FA6> turns into <91D1>; four digits stay four because a PDF finds its objects by
      // byte offset.
      const int twin = pdf[at] == '<' ? twins.value(pdf.mid(at + 1, 4).toInt(nullptr, 16)) : 0;
      if (twin) pdf.replace(at + 1, 4, QByteArray::number(twin, 16).toUpper());
    }
  }
  return pdf;
}

// The filter is new, so its ShowDialog is still true and it asks for the name; an empty list means
// that the user cancelled.
bool PrintToPdfFile(const PreparedReport& report) {
  return !CreateOwned<TfrPDFExport>()->Export(report, FileStemOf(report)).isEmpty();
}

void SetUp(QPrinter& printer, const PreparedReport& report) {
  // A selected name that is not there leaves QPrinter on its own choice. This matters for
  // PrintWithDialog, which does not check the name.
  if (SystemPrinters().contains(SelectedPrinter())) printer.setPrinterName(SelectedPrinter());
  printer.setDocName(report.title);
  printer.setFullPage(true);
  SetPaper(printer, report);
}

bool Print(QPrinter& printer, const PreparedReport& report) {
  QList<int> pages = PagesIn(report, printer.pageRanges());
  if (pages.isEmpty()) throw EReportError("所选的页不存在");
  if (printer.pageOrder() == QPrinter::LastPageFirst) std::ranges::reverse(pages);
  const QList<int> one_copy = pages;
  // Where the printer makes no copies itself, the whole sequence is repeated: two pages in three
  // copies are 1 2 1 2 1 2. The order has been reversed before, so each copy comes out reversed.
  for (int copy = 1; !printer.supportsMultipleCopies() && copy < printer.copyCount(); ++copy) pages += one_copy;
  DrawPages(printer, report, pages);
  if (printer.printerState() == QPrinter::Error) throw EReportError("打印失败,请检查打印机");
  return printer.printerState() != QPrinter::Aborted;
}

}  // namespace

QStringList PrinterNames() { return SystemPrinters() << kPdfPrinter; }

QString SelectedPrinter() {
  if (!selection.isEmpty()) return selection;
  const QStringList names = PrinterNames();
  // More than one name means that the system has printers to offer; its default counts only if it
  // is in the list, and otherwise the first name is taken.
  const QString usual = names.size() > 1 ? QPrinterInfo::defaultPrinterName() : QString();
  return names.contains(usual) ? usual : names.front();
}

void HideSystemPrinters(bool hidden) { system_printers_hidden = hidden; }

PrinterSelection::PrinterSelection(const QString& name) : before_(selection) {
  if (!name.isEmpty()) selection = name;
}

// Restores the name found at the start, so nested selections must end in the reverse order.
PrinterSelection::~PrinterSelection() { selection = before_; }

bool PrintOnSelectedPrinter(const PreparedReport& report) {
  const QString name = SelectedPrinter();
  if (!PrinterNames().contains(name)) throw EReportError(QString("找不到打印机 \"%1\",请检查打印机的名称").arg(name));
  if (name == kPdfPrinter) return PrintToPdfFile(report);
  QPrinter printer(QPrinter::HighResolution);
  SetUp(printer, report);
  return Print(printer, report);
}

bool PrintWithDialog(const PreparedReport& report) {
  if (SystemPrinters().isEmpty()) return PrintToPdfFile(report);
  QPrinter printer(QPrinter::HighResolution);
  SetUp(printer, report);
  const auto ask = [&] {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(1, report.PageCount());
    return dialog.exec() == QDialog::Accepted;
  };
  // The dialog puts its choices into the printer, where Print finds the pages, order and copies.
  // Cancelling stops before Print.
  return Modals().RunOther("打印", ask) && Print(printer, report);
}

void WritePdf(const PreparedReport& report, const QString& path) {
  // The PDF is built in memory, because its tables are altered before it is written, and a failure
  // while drawing raises before the file is touched.
  QBuffer content;
  content.open(QIODevice::WriteOnly);
  QPdfWriter writer(&content);
  writer.setTitle(report.title);
  writer.setCreator("Pelmora");
  SetPaper(writer, report);
  DrawPages(writer, report, PagesIn(report));
  WriteFile(path, WithoutRadicals(content.data()));
}

}  // namespace pelmora
