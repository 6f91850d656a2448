// The printers, by name. One is always there: it asks for a file name and writes a PDF.
#pragma once

#include <QStringList>

namespace pelmora {

struct PreparedReport;

inline constexpr char kPdfPrinter[] = "PDF 文件";

/// The system's, then kPdfPrinter.
QStringList PrinterNames();
/// At first the system's default printer, or kPdfPrinter when there is none. It may name a printer that is not there.
QString SelectedPrinter();
/// While they are hidden there is only kPdfPrinter, so that tests waste no paper.
void HideSystemPrinters(bool hidden = true);

/// Selects a printer while it lives; an empty name changes nothing. Printing on a name that is unknown raises.
class [[nodiscard]] PrinterSelection {
 public:
  explicit PrinterSelection(const QString& name);
  PrinterSelection(const PrinterSelection&) = delete;
  PrinterSelection& operator=(const PrinterSelection&) = delete;
  ~PrinterSelection();

 private:
  QString before_;
};

// Both answer false when the user cancelled, and raise when the job failed.
bool PrintOnSelectedPrinter(const PreparedReport& report);
/// Lets the user choose printer, pages and copies first. With no printer but kPdfPrinter it only asks for the file.
bool PrintWithDialog(const PreparedReport& report);

void WritePdf(const PreparedReport& report, const QString& path);

}  // namespace pelmora
