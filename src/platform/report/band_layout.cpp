/*
 * Turns bands into items with a box, a style number and a text or picture. The constructor plans
 * the columns once: it asks the report for their widths, shrinks them and spreads them over
 * sheets. LayOut then fills the views, repeating the per-column ones along that plan, and Grow
 * makes room for what turned out higher than its box. CutOff and Append part and join finished
 * bands, whose boxes count from the band's own corner.
 */
#include "platform/report/band_layout.h"

#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr double kSmallestColumnScale = 0.7;
constexpr double kHighestGrownPicture = 96;
// Scaled widths that should add up to exactly the room may exceed it by a rounding error, which
// must not open another sheet.
constexpr double kRoundingSlack = 0.01;

/// What ends at the same height grows alike, and pushes down whatever lies below.
void Grow(LaidBand& band) {
  // Keyed by the bottoms before any move, with the largest growth for each. If items ending at 20
  // grow by 10 and 15, and one from 20 to 40 grows by 5, the last comes to lie from 35 to 60 and
  // the band gains 20. Growths of zero or less are ignored, so nothing shrinks.
  std::map<double, double> growths;
  for (const LaidItem& item : band.items) {
    if (item.growth > 0) growths[item.box.bottom()] = std::max(growths[item.box.bottom()], item.growth);
  }
  if (growths.empty()) return;
  const auto moved = [&growths](double y) {
    double result = y;
    for (const auto& [bottom, growth] : growths) result += bottom <= y ? growth : 0;
    return result;
  };
  for (LaidItem& item : band.items) {
    item.box = {QPointF(item.box.left(), moved(item.box.top())), QPointF(item.box.right(), moved(item.box.bottom()))};
  }
  for (const auto& [bottom, growth] : growths) band.height += growth;
}

void FillPicture(const TfrPictureView& view, LaidItem& item) {
  item.picture = view.Picture();
  if (!view.Grows() || item.picture.isNull()) return;
  // The height at full box width: 300 by 200 dots in a box 150 wide need 100, which is capped at
  // 96. A box 40 high then grows by 56.
  const double full_height = item.box.width() * item.picture.height() / item.picture.width();
  item.growth = std::min(full_height, kHighestGrownPicture) - item.box.height();
}

}  // namespace

void LaidBand::Append(const LaidBand& below) {
  for (const LaidItem& item : below.items) items.emplace_back(item).box.translate(0, height);
  height += below.height;
}

// Items above the cut go to the top part, those below it stay, and those across it are split in
// two. Both results count from their own corner again.
LaidBand LaidBand::CutOff(double top_height, const std::vector<PrintStyle>& styles) {
  LaidBand top{.items = {}, .height = top_height};
  std::vector<LaidItem> rest;
  for (LaidItem& item : items) {
    if (item.box.top() < top_height) {
      LaidItem& upper = top.items.emplace_back(item);
      if (item.box.bottom() <= top_height) continue;
      upper.box.setBottom(top_height);
      const double line_height = LineHeight(styles[item.style].font) * item.text_scale;
      // Only whole lines count: 40 between the paddings and a line height of 12 give 3 lines. Less
      // room than the paddings gives a negative number, which is taken as none.
      const int fitting = static_cast<int>((upper.box.height() - 2 * kTopPadding) / line_height);
      const QStringList lines = item.text.split(u'\n');
      upper.text = lines.mid(0, std::max(fitting, 0)).join(u'\n');
      const QStringList left = lines.mid(std::max(fitting, 0));
      item.text = left.join(u'\n');
      // The picture goes with the upper part alone; the remainder keeps its box and style.
      item.picture = {};
      item.box.setTop(top_height);
      // LayOut has already applied the old growth, so only what the remaining lines lack counts
      // for the Grow below. For the same reason untouched items are set to 0.
      item.growth = item.text.isEmpty() ? 0 : left.size() * line_height + 2 * kTopPadding - item.box.height();
    } else {
      item.growth = 0;
    }
    rest.emplace_back(item).box.translate(0, -top_height);
  }
  items = std::move(rest);
  height -= top_height;
  Grow(*this);
  return top;
}

BandLayout::BandLayout(TfrReport& report, const TfrTemplate& format, TfrUserDataset* columns, ReportValues& values)
    : report_(report), column_records_(columns), values_(values) {
  if (columns) PlanColumns(format);
}

void BandLayout::PlanColumns(const TfrTemplate& format) {
  double room = 0;
  for (const TfrBand* band : format.Bands()) {
    for (const TfrView* view : band->Views()) {
      if (!view->PerColumn()) continue;
      // Measured from the leftmost repeating view to the right edge of the body, and at least 1.
      // It therefore stays 0 only when no view repeats.
      room = std::max<double>({room, 1, format.BodySize().width() - view->Left() + 0.0});
      usual_column_width_ = std::max(usual_column_width_, view->Width());
    }
  }
  if (room == 0) return;

  double total = 0;
  for (int record = 0; record < column_records_->RangeEndCount(); ++record) {
    const double width = AskWidth(record);
    // The report can hide a column by setting its width to 0 or less.
    if (width <= 0) continue;
    columns_.push_back({record, width});
    total += width;
  }
  // With a room of 600, a total of 750 gives 0.8. A total of 1200 would need 0.5, so it stops at
  // 0.7 and the columns go on to further sheets.
  column_scale_ = total > room ? std::max(room / total, kSmallestColumnScale) : 1;
  int sheet = 0;
  double offset = 0;
  std::vector<Column> laid;
  for (Column column : columns_) {
    // No column is wider than the room, so the first one always fits on sheet 0 and laid has a
    // front when a new sheet opens.
    column.width = std::min(column.width * column_scale_, room);
    if (offset + column.width > room + kRoundingSlack) {
      ++sheet;
      offset = 0;
      // A further sheet begins with the first column again, so that its rows can be told apart.
      if (Column first = laid.front(); first.width + column.width <= room + kRoundingSlack) {
        first.sheet = sheet;
        first.offset = 0;
        offset = first.width;
        laid.push_back(first);
      }
    }
    column.sheet = sheet;
    column.offset = std::exchange(offset, offset + column.width);
    laid.push_back(column);
  }
  columns_ = std::move(laid);
}

// Moves the dataset to the record and lets the report change the width, starting from that of the
// widest repeating view. LayOut calls it for these effects alone and drops the answer.
int BandLayout::AskWidth(int record) {
  column_records_->MoveTo(record);
  int width = usual_column_width_;
  report_.OnPrintColumn(record + 1, width);
  return width;
}

LaidBand BandLayout::LayOut(const TfrBand& band) {
  LaidBand laid{.items = {}, .height = static_cast<double>(band.Height())};
  std::vector<TfrView*> repeated;
  for (TfrView* view : band.Views()) Repeats(*view) ? repeated.push_back(view) : AddView(*view, nullptr, laid);
  if (!repeated.empty()) {
    for (const Column& column : columns_) {
      AskWidth(column.record);
      for (TfrView* view : repeated) AddView(*view, &column, laid);
    }
  }
  // A page footer keeps its height; a growth that FillPicture noted there is not applied.
  if (band.BandType() != btPageFooter) Grow(laid);
  return laid;
}

void BandLayout::AddView(TfrView& view, const Column* column, LaidBand& band) {
  TStringList lines(SplitLines(view.Text()));
  // The handler may change the lines or hide the view, so visibility is tested only afterwards.
  report_.OnBeforePrint(lines, &view);
  if (!view.Visible()) return;

  LaidItem& item = band.items.emplace_back();
  item.box = view.Bounds();
  item.style = StyleOf(view);
  if (column) {
    item.box.translate(column->offset, 0);
    item.box.setWidth(column->width);
    item.sheet = column->sheet;
  }
  if (const auto* memo = dynamic_cast<const TfrMemoView*>(&view)) {
    FillText(*memo, lines.Count() == 1 ? lines[0] : lines.Lines().join(u'\n'), column, item);
  } else if (const auto* picture = dynamic_cast<const TfrPictureView*>(&view)) {
    FillPicture(*picture, item);
  }
}

void BandLayout::FillText(const TfrMemoView& view, const QString& text, const Column* column, LaidItem& item) {
  const int record = column ? column->record : ReportValues::kNoColumn;
  const QString filled = values_.Expand(text, *view.Band(), record, view.NumberFormat());
  if (filled.isEmpty()) return;
  const bool grows = view.Grows() && view.Band()->BandType() != btPageFooter;
  const FittedText fitted = fitters_[item.style].Fit(filled, item.box.size(), column ? column_scale_ : 1, grows);
  item.text = fitted.text;
  item.text_scale = static_cast<float>(fitted.scale);
  if (grows) item.growth = fitted.height - item.box.height();
}

// Equal looks share one number. A style and its fitter must be added together, since the same
// index serves both lists.
int BandLayout::StyleOf(const TfrView& view) {
  const PrintStyle style = PrintStyle::Of(view);
  const int index = static_cast<int>(std::ranges::find(styles_, style) - styles_.begin());
  if (index == std::ssize(styles_)) {
    styles_.push_back(style);
    fitters_.emplace_back(style.font);
  }
  return index;
}

}  // namespace pelmora
