/*
 * Fits a text into a box by making it smaller, breaking it into lines, or both. Fit measures the
 * text as one line first. If that is too wide or holds line breaks, it shrinks the line or lets
 * Wrap break each paragraph anew. Widths are measured at scale 1 and the room is divided by the
 * scale instead, so the advances cached in advances_ serve every scale.
 */
#include "platform/report/text_fitting.h"

#include <QTextBoundaryFinder>

#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr double kSmallestTextScale = 0.5;
constexpr double kScaleStep = 0.9;
/// A code that is only a little too long reads better small than on two lines.
constexpr double kSmallestCodeScale = 0.75;

bool IsFigure(const QString& text) {
  return std::ranges::all_of(text, [](QChar c) { return IsDigit(c) || QStringView(u".,+-%¥￥$").contains(c); }) &&
         text.size() <= 24;
}

bool IsCode(const QString& text) {
  return std::ranges::all_of(text, [](QChar c) { return c > u' ' && c <= u'~'; });
}

}  // namespace

FittedText TextFitter::Fit(const QString& text, QSizeF box, double scale, bool grows) {
  // At least 1, so a box narrower than its padding still gives a positive scale.
  const double room = std::max(box.width() - 2 * kSidePadding, 1.0);
  FittedText fitted{text, scale, HeightOf(1, scale)};
  const double one_line_scale = room / std::max(Width(text), 1.0);
  if (one_line_scale < scale || text.contains(u'\n') || text.contains(u'\r')) {
    // At scale 1 with room for 80, a code 100 wide stays on one line at 0.8, while one 120 wide
    // (0.67) is wrapped. A text with line breaks passes neither test.
    const bool one_line = IsFigure(text) || (IsCode(text) && one_line_scale >= scale * kSmallestCodeScale);
    fitted = one_line ? FittedText{text, one_line_scale, HeightOf(1, one_line_scale)} : Wrap(text, room, scale);
  }
  // HeightOf includes the padding too, so the lines alone may fill the whole box. The limit is
  // tested before each step: from 1.0 the last scale is 0.9^7, about 0.48.
  while (!grows && fitted.height > box.height() + 2 * kTopPadding && fitted.scale > kSmallestTextScale) {
    fitted = Wrap(text, room, fitted.scale * kScaleStep);
  }
  return fitted;
}

double TextFitter::Width(QStringView text) {
  double width = 0;
  for (const QChar character : text) width += Advance(character);
  return width;
}

double TextFitter::Advance(QChar character) {
  if (const auto known = advances_.constFind(character); known != advances_.constEnd()) return *known;
  double advance = 0;
  // The numbers are not known yet, so each mark gets the room of two digits.
  if (character == kPageNumberMark || character == kPageCountMark) {
    advance = metrics_.horizontalAdvance("00");
  } else if (!character.isLowSurrogate()) {
    // The high half carries the width of the whole pair, taken as that of a Chinese character; the
    // low half adds 0.
    advance = metrics_.horizontalAdvance(character.isHighSurrogate() ? QChar(u'字') : character);
  }
  return advances_[character] = advance;
}

FittedText TextFitter::Wrap(const QString& text, double room, double scale) {
  QStringList lines;
  for (const QString& paragraph : SplitLines(text)) WrapParagraph(paragraph, room / scale, lines);
  return {lines.join(u'\n'), scale, HeightOf(lines.size(), scale)};
}

/// Chinese breaks between any two characters, but not before a closing mark or after an opening one.
void TextFitter::WrapParagraph(const QString& paragraph, double room, QStringList& lines) {
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
  qsizetype start = 0;
  double width = 0;
  for (qsizetype at = 0; at < paragraph.size(); ++at) {
    const QChar character = paragraph[at];
    width += Advance(character);
    // The first character is taken however wide it is, or the loop would make empty lines. A space
    // may hang over the edge, and a surrogate pair is not split.
    if (width <= room || at == start || character == u' ' || character.isLowSurrogate()) continue;
    breaks.setPosition(at);
    qsizetype end = breaks.isAtBoundary() ? at : breaks.toPreviousBoundary();
    // No boundary since the line began: break inside the word.
    if (end <= start) end = at;
    QString line = paragraph.sliced(start, end - start);
    while (line.endsWith(u' ')) line.chop(1);
    lines << line;
    start = end;
    // Characters after the break move to the new line, so they are measured again.
    width = Width(QStringView(paragraph).sliced(start, at + 1 - start));
  }
  lines << paragraph.sliced(start);
}

}  // namespace pelmora
