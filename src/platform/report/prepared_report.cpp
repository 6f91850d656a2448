/*
 * Draws laid-out pages with a QPainter, and also gives them as an image or as plain text.
 * PrintStyle::Of takes from a view what drawing needs, so that the pages can be drawn without the
 * views. Items hold only an index into the report's styles, which DrawPage looks up for each of
 * them. Lengths are in pixels of 1/96 inch, and whoever supplies the painter scales it to the
 * device first, as PageImage does.
 */
#include "platform/report/prepared_report.h"

#include <QPainter>

#include "platform/report/text_fitting.h"

namespace pelmora {
namespace {

constexpr int kUsualFontHeight = 12;
/// From the middle of a line to its baseline, in font heights.
constexpr double kBaselineDrop = 0.37;
/// A frame of width 1 is a fine rule on paper.
constexpr double kRuleWidth = 0.7;
constexpr double kPicturePadding = 1;
constexpr double kMetresPerInch = 0.0254;

// The size is set in pixels, not points, so that it does not depend on the resolution of the
// device; DrawText also needs pixelSize for the baseline.
QFont UsualFont() {
  QFont font;
  font.setPixelSize(kUsualFontHeight);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  font.setStyleStrategy(QFont::PreferNoShaping);  // Substituted glyphs cannot be read back from a PDF.
  return font;
}

/// How much of the spare room lies before the text.
double Share(Qt::Alignment alignment, Qt::AlignmentFlag middle, Qt::AlignmentFlag end) {
  return alignment & end ? 1 : alignment & middle ? 0.5 : 0;
}

// The painter is scaled by text_scale, so the room is divided by it and everything after is
// measured in unscaled font units: 90 pixels at a scale of 0.9 are room for 100.
void DrawText(QPainter& painter, const PrintedItem& item, const PrintStyle& style) {
  const QStringList lines = item.text.split(u'\n');
  const QRectF inside = item.box.adjusted(kSidePadding, kTopPadding, -kSidePadding, -kTopPadding);
  const QSizeF room = inside.size() / item.text_scale;
  const double line_height = LineHeight(style.font);
  const double spare_height = room.height() - lines.size() * line_height;
  // Text may use up the padding above and below; it overflows only when it is taller than the
  // whole box.
  const bool overflows = spare_height * item.text_scale < -2 * kTopPadding;
  const QFontMetricsF metrics(style.font);

  painter.save();
  // Intersecting keeps a clip that the caller has set, such as the edge of the sheet in the
  // preview.
  if (overflows) painter.setClipRect(item.box, Qt::IntersectClip);
  painter.translate(inside.topLeft());
  painter.scale(item.text_scale, item.text_scale);
  painter.setFont(style.font);
  painter.setPen(style.text_color);
  // Text that overflows starts at the top whatever its alignment, so that its first lines stay
  // visible and the last are cut.
  double y = overflows ? 0 : spare_height * Share(style.alignment, Qt::AlignVCenter, Qt::AlignBottom);
  // The baseline of the first line: half a line down to its middle, then the drop, which is 4.44
  // for a font of 12 pixels.
  y += line_height / 2 + kBaselineDrop * style.font.pixelSize();
  for (const QString& line : lines) {
    const double spare_width = room.width() - metrics.horizontalAdvance(line);
    painter.drawText(QPointF(spare_width * Share(style.alignment, Qt::AlignHCenter, Qt::AlignRight), y), line);
    y += line_height;
  }
  painter.restore();
}

// The picture keeps its proportions and is centred: 200 by 100 in a box of 52 by 52 has room for
// 50 by 50 and is drawn 50 by 25.
void DrawPicture(QPainter& painter, const PrintedItem& item) {
  const QSizeF room = item.box.size() - QSizeF(2, 2) * kPicturePadding;
  QRectF place({}, QSizeF(item.picture.size()).scaled(room, Qt::KeepAspectRatio));
  place.moveCenter(item.box.center());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(place, item.picture);
}

void DrawFrame(QPainter& painter, const QRectF& box, const PrintStyle& style) {
  painter.setPen(QPen(Qt::black, style.frame_width * kRuleWidth));
  if (style.frame.Has(sdLeft)) painter.drawLine(box.topLeft(), box.bottomLeft());
  if (style.frame.Has(sdTop)) painter.drawLine(box.topLeft(), box.topRight());
  if (style.frame.Has(sdRight)) painter.drawLine(box.topRight(), box.bottomRight());
  if (style.frame.Has(sdBottom)) painter.drawLine(box.bottomLeft(), box.bottomRight());
}

void DrawContent(QPainter& painter, const PrintedItem& item, const PrintStyle& style) {
  if (style.fill.alpha() > 0) painter.fillRect(item.box, style.fill);
  if (!item.picture.isNull()) DrawPicture(painter, item);
  if (!item.text.isEmpty()) DrawText(painter, item, style);
}

}  // namespace

PrintStyle PrintStyle::Of(const TfrView& view) {
  // A view that is no memo keeps this font, black text and no alignment.
  static const QFont usual = UsualFont();
  PrintStyle style{
      .font = usual, .fill = ToQColor(view.Color()), .frame = view.Frame(), .frame_width = view.FrameWidth()};
  const auto* memo = dynamic_cast<const TfrMemoView*>(&view);
  if (!memo) return style;
  // Indexed by the memo's vertical alignment, so the order must match the values of that type.
  constexpr Qt::AlignmentFlag kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  style.font = memo->Font().ToQFont(usual);
  if (memo->Font().Color() != clDefault) style.text_color = memo->Font().TextColor();
  style.alignment =
      (ToQtAlignment(memo->Alignment()) & Qt::AlignHorizontal_Mask) | kVertical[memo->VerticalAlignment()];
  return style;
}

void DrawItem(QPainter& painter, const PrintedItem& item, const PrintStyle& style) {
  DrawContent(painter, item, style);
  DrawFrame(painter, item.box, style);
}

/// Frames come last, so that no neighbour's colour covers half a rule.
void PreparedReport::DrawPage(QPainter& painter, int page) const {
  for (const PrintedItem& item : pages.at(page)) DrawContent(painter, item, styles[item.style]);
  for (const PrintedItem& item : pages.at(page)) DrawFrame(painter, item.box, styles[item.style]);
}

// At 192 dots per inch the scale is 2, and paper of 800 by 1000 becomes 1600 by 2000 dots.
QImage PreparedReport::PageImage(int page, int dots_per_inch) const {
  const double scale = dots_per_inch / 96.0;
  QImage image((paper * scale).toSize(), QImage::Format_RGB32);
  if (image.isNull()) throw EReportError("纸张太大,不能生成图片");
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  DrawPage(painter, page);
  painter.end();
  // Tells the reader of the image its real size: 96 dots per inch are stored as 3780 per metre.
  image.setDotsPerMeterX(qRound(dots_per_inch / kMetresPerInch));
  image.setDotsPerMeterY(image.dotsPerMeterX());
  return image;
}

// Two texts share a row only when their boxes have exactly the same top. Items without text are
// skipped and do not end a row. Breaks inside a text are removed, so that each "\n" in the answer
// separates rows.
QString PreparedReport::PageText(int page) const {
  QString text;
  const PrintedItem* previous = nullptr;
  for (const PrintedItem& item : pages.at(page)) {
    if (item.text.isEmpty()) continue;
    if (previous) text += previous->box.top() == item.box.top() ? u'|' : u'\n';
    text += QString(item.text).remove(u'\n');
    previous = &item;
  }
  return text;
}

}  // namespace pelmora
