// Wrapping a text into a box. Widths are those of the font's design, so lines break alike on screen and paper.
#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

namespace pelmora {

/// Between a box's edge and its text.
inline constexpr double kSidePadding = 3;
inline constexpr double kTopPadding = 2;

// Stand for [PAGE#] and [TOTALPAGES] until all pages are there. No real text holds these characters.
inline constexpr QChar kPageNumberMark{0xFDD0};
inline constexpr QChar kPageCountMark{0xFDD1};

inline double LineHeight(const QFont& font) { return font.pixelSize() * 1.35; }

struct FittedText {
  QString text;  ///< with "\n" between the lines
  double scale;
  double height;  ///< of a box that just holds it
};

class TextFitter {
 public:
  explicit TextFitter(const QFont& font) : metrics_(font), line_height_(LineHeight(font)) {}

  /// Wraps at `scale`. A figure is never broken, but made smaller; so is a text that is too high, unless it `grows`.
  FittedText Fit(const QString& text, QSizeF box, double scale, bool grows);

 private:
  double Width(QStringView text);
  double Advance(QChar character);
  FittedText Wrap(const QString& text, double room, double scale);
  void WrapParagraph(const QString& paragraph, double room, QStringList& lines);
  double HeightOf(qsizetype lines, double scale) const { return lines * line_height_ * scale + 2 * kTopPadding; }

  QFontMetricsF metrics_;
  double line_height_;
  QHash<QChar, double> advances_;
};

}  // namespace pelmora
