// A prepared report as files that others can open.
#pragma once

#include <QStringList>

#include "platform/ui/component.h"

namespace pelmora {

struct PreparedReport;

/// The report's title, fit to be offered as a file name.
QString FileStemOf(const PreparedReport& report);
QString FileStemOf(const QString& title);

class TfrExportFilter : public TComponent {
  PELMORA_CLASS(TfrExportFilter, TComponent);

 public:
  /// Whether the user is asked for the file name first.
  PLAIN_PROPERTY(bool, ShowDialog, true);

  /// Answers the files written, none when the user cancelled. `path` gets the extension unless it has it: 订单.jpg.
  /// The pictures of several pages are numbered: 订单_1.jpg, 订单_2.jpg.
  QStringList Export(const PreparedReport& report, const QString& path) const;
  /// Without the dot.
  virtual QString Extension() const = 0;

 protected:
  /// `stem` is the path without the extension. By default one picture for each page.
  virtual QStringList Write(const PreparedReport& report, const QString& stem) const;
};

class TfrJPEGExport : public TfrExportFilter {
  PELMORA_CLASS(TfrJPEGExport, TfrExportFilter);

 public:
  QString Extension() const override { return "jpg"; }
};

class TfrBMPExport : public TfrExportFilter {
  PELMORA_CLASS(TfrBMPExport, TfrExportFilter);

 public:
  QString Extension() const override { return "bmp"; }
};

class TfrPDFExport : public TfrExportFilter {
  PELMORA_CLASS(TfrPDFExport, TfrExportFilter);

 public:
  QString Extension() const override { return "pdf"; }

 protected:
  QStringList Write(const PreparedReport& report, const QString& stem) const override;
};

/// One file, with the pictures inside it.
class TfrHTMLExport : public TfrExportFilter {
  PELMORA_CLASS(TfrHTMLExport, TfrExportFilter);

 public:
  QString Extension() const override { return "html"; }

 protected:
  QStringList Write(const PreparedReport& report, const QString& stem) const override;
};

}  // namespace pelmora
