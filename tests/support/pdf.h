// Reading back a printed PDF, as someone would read the paper.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace pelmora {

/// Page by page, without blanks.
inline QStringList PdfPages(const QString& path) {
  QProcess reader;
  reader.start("pdftotext", {"-layout", path, "-"});
  reader.waitForFinished();
  return QString(reader.readAllStandardOutput()).remove(' ').split('\f', Qt::SkipEmptyParts);
}

/// Into the folder PELMORA_PICTURES, when it is set, for a person to look at.
inline void KeepPdf(const QString& path, const QString& name) {
  if (const QString folder = qEnvironmentVariable("PELMORA_PICTURES"); !folder.isEmpty()) {
    QFile::remove(folder + '/' + name + ".pdf");
    QFile::copy(path, folder + '/' + name + ".pdf");
  }
}

}  // namespace pelmora
