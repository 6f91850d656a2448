// A report whose pages are laid out: boxes with their lines of text and pictures, ready to draw on any device.
#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <vector>

#include "platform/report/template.h"

class QPainter;

namespace pelmora {

struct PrintStyle {
  QFont font = {};
  QColor text_color = Qt::black;
  QColor fill = Qt::transparent;
  TfrSides frame = {};
  double frame_width = 1;
  Qt::Alignment alignment = {};

  static PrintStyle Of(const TfrView& view);
  bool operator==(const PrintStyle&) const = default;
};

struct PrintedItem {
  QRectF box;         ///< from the corner of the paper
  QString text = {};  ///< already wrapped, with "\n" between the lines
  QImage picture = {};
  int style = 0;
  float text_scale = 1;
};

using PrintedPage = std::vector<PrintedItem>;

struct PreparedReport {
  QString title;
  QSizeF paper;
  std::vector<PrintStyle> styles;
  std::vector<PrintedPage> pages;

  int PageCount() const { return static_cast<int>(pages.size()); }
  /// In pixels of 1/96 inch; `page` counts from 0.
  void DrawPage(QPainter& painter, int page) const;
  QImage PageImage(int page, int dots_per_inch) const;
  /// The texts of a page in the order printed: "|" between those side by side, "\n" between the rows.
  QString PageText(int page) const;

  void SaveToFile(const QString& path) const;
  /// Raises for a file that is damaged or of another kind.
  static PreparedReport LoadFromFile(const QString& path);
};

void DrawItem(QPainter& painter, const PrintedItem& item, const PrintStyle& style);

}  // namespace pelmora
