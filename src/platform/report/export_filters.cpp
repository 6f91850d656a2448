/*
 * Writes a prepared report as page images, PDF or HTML. Export settles the path, asking the user
 * if ShowDialog is set, and passes it without its ending to Write, which adds the ending and
 * answers the files it made. The general Write makes one image a page, while PDF and HTML put all
 * pages in one file. In HTML each style becomes a class numbered by its index, and the items refer
 * to it by that number.
 */
#include "platform/report/export_filters.h"

#include <QBuffer>
#include <QRegularExpression>

#include "platform/core/files.h"
#include "platform/report/prepared_report.h"
#include "platform/report/printers.h"
#include "platform/report/text_fitting.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kPictureDotsPerInch = 144;
constexpr int kJpegQuality = 90;

QString CssFont(const QFont& font) {
  // Dropping quotes and other signs keeps the name inside its CSS string. The Unicode option
  // spares letters of other scripts, so a Chinese font name survives.
  static const QRegularExpression unsafe(R"([^\w -])", QRegularExpression::UseUnicodePropertiesOption);
  QString css = QString("font-family:'%1',sans-serif;").arg(font.families().value(0).remove(unsafe));
  if (font.bold()) css += "font-weight:bold;";
  if (font.italic()) css += "font-style:italic;";
  if (font.underline()) css += "text-decoration:underline;";
  return css;
}

QString CssRule(int number, const PrintStyle& style) {
  // The end flag wins over the middle one, and with neither the content sits at the start. As each
  // item is a flex box, justify-content places it across and align-items down; text-align lines up
  // the lines within it.
  const auto place = [&style](Qt::AlignmentFlag middle, Qt::AlignmentFlag end) {
    return style.alignment & end ? "end" : style.alignment & middle ? "center" : "start";
  };
  QString css = CssFont(style.font);
  css += QString("color:%1;justify-content:%2;text-align:%2;align-items:%3;")
             .arg(style.text_color.name(), place(Qt::AlignHCenter, Qt::AlignRight),
                  place(Qt::AlignVCenter, Qt::AlignBottom));
  if (style.fill.alpha() > 0) css += "background:" + style.fill.name() + ";";
  // Indexed by the enumerators, so their values must run from 0 to 3 in this order.
  const char* const sides[] = {"left", "top", "right", "bottom"};
  for (const TfrSide side : {sdLeft, sdTop, sdRight, sdBottom}) {
    if (style.frame.Has(side)) css += QString("border-%1:%2px solid #000;").arg(sides[side]).arg(style.frame_width);
  }
  return QString(".s%1{%2}\n").arg(number).arg(css);
}

/// A box is one pixel larger than printed, so that the rules of neighbours fall together.
QString HtmlItem(const PrintedItem& item, const PrintStyle& style) {
  // Both corners are rounded, not the width, so boxes with a common edge meet on the same pixel. A
  // box from 10.4 to 20.6 starts at 10 and is 12 wide, covering pixel 21, where its neighbour
  // begins.
  const QPoint corner = item.box.topLeft().toPoint();
  const QPoint size = item.box.bottomRight().toPoint() - corner + QPoint(1, 1);
  const QString content = item.picture.isNull()
                              ? item.text.toHtmlEscaped()
                              : "<img src=\"data:image/png;base64," + PngBytes(item.picture).toBase64() + "\">";
  // The content is put in last, because a later arg would replace a "%1" that stands in the
  // report's own text.
  return QString("<p class=\"s%1\" style=\"left:%2px;top:%3px;width:%4px;height:%5px;font-size:%6px\">%7</p>\n")
      .arg(item.style)
      .arg(corner.x())
      .arg(corner.y())
      .arg(size.x())
      .arg(size.y())
      .arg(style.font.pixelSize() * item.text_scale, 0, 'f', 1)
      .arg(content);
}

}  // namespace

QString FileStemOf(const PreparedReport& report) { return FileStemOf(report.title); }

QString FileStemOf(const QString& title) {
  // A slash would be read as a folder, and Windows forbids the others in file names: "3/4: A"
  // becomes "3_4_ A".
  static const QRegularExpression unsafe(R"([\\/:*?"<>|])");
  return title.isEmpty() ? "报表" : QString(title).replace(unsafe, "_");
}

PELMORA_PUBLISH(TfrExportFilter) { PROPERTY(ShowDialog); }
PELMORA_PUBLISH(TfrJPEGExport) {}
PELMORA_PUBLISH(TfrBMPExport) {}
PELMORA_PUBLISH(TfrPDFExport) {}
PELMORA_PUBLISH(TfrHTMLExport) {}

QStringList TfrExportFilter::Export(const PreparedReport& report, const QString& path) const {
  const QString ending = "." + Extension();
  QString stem = NativePath(path);
  if (ShowDialog()) {
    const FileAnswer answer = Modals().RunFileDialog({.kind = FileRequest::Kind::kSave,
                                                      .filter = Extension().toUpper() + " 文件|*" + ending,
                                                      .path = SavingPlace(stem.endsWith(ending) ? stem : stem + ending),
                                                      .default_extension = Extension()});
    // The user cancelled, so nothing is written and the list is empty.
    if (answer.files.isEmpty()) return {};
    stem = answer.files.front();
  }
  // Write adds the ending itself, so one already there comes off in either case: "a.PDF" would
  // otherwise become "a.PDF.pdf".
  if (stem.endsWith(ending, Qt::CaseInsensitive)) stem.chop(ending.size());
  const QStringList files = Write(report, stem);
  if (ShowDialog() && !files.isEmpty()) NoteSavedFile(files.front());
  return files;
}

// The ending also selects the image format. Each picture is made in memory first, so a failed
// conversion leaves no file for its page, though earlier pages are already on disk.
QStringList TfrExportFilter::Write(const PreparedReport& report, const QString& stem) const {
  QStringList files;
  for (int page = 0; page < report.PageCount(); ++page) {
    QBuffer content;
    if (!report.PageImage(page, kPictureDotsPerInch).save(&content, qPrintable(Extension()), kJpegQuality)) {
      throw EReportError("不能生成 " + Extension() + " 图片");
    }
    // Three pages get _1 to _3 after the stem; a single page gets no number.
    files << stem + (report.PageCount() > 1 ? QString("_%1.").arg(page + 1) : ".") + Extension();
    WriteFile(files.back(), content.data());
  }
  return files;
}

QStringList TfrPDFExport::Write(const PreparedReport& report, const QString& stem) const {
  WritePdf(report, stem + ".pdf");
  return {stem + ".pdf"};
}

QStringList TfrHTMLExport::Write(const PreparedReport& report, const QString& stem) const {
  QString html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + report.title.toHtmlEscaped() +
                 "</title><style>\n";
  // The relative position makes the items' coordinates count from their own page, and the break
  // puts each page on a sheet of its own when printed.
  html += QString("section{position:relative;margin:auto;width:%1px;height:%2px;break-after:page}\n")
              .arg(int(report.paper.width()))
              .arg(int(report.paper.height()));
  html += QString("p{position:absolute;display:flex;box-sizing:border-box;margin:0;padding:0 %1px;").arg(kSidePadding);
  // The texts carry their line breaks already; "pre" keeps these and stops the browser from adding
  // its own.
  html += "white-space:pre;line-height:1.35}\nimg{width:100%;height:100%;object-fit:contain}\n";
  for (int style = 0; style < std::ssize(report.styles); ++style) html += CssRule(style, report.styles[style]);
  html += "</style></head><body>\n";
  for (const PrintedPage& page : report.pages) {
    html += "<section>\n";
    for (const PrintedItem& item : page) html += HtmlItem(item, report.styles[item.style]);
    html += "</section>\n";
  }
  WriteTextFile(stem + ".html", html + "</body></html>\n", TextEncoding::kUtf8);
  return {stem + ".html"};
}

}  // namespace pelmora
