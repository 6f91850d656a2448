/*
 * Loads, checks and stores print formats, and keeps the lists that join a page to its bands and a
 * band to its objects. FromBytes parses the text, checks the classes, creates the components and
 * only then checks their sizes. Bands and objects added in code belong to the template, while
 * bands_ and views_ hold plain pointers in printing order; each component therefore takes itself
 * out of its list before it is destroyed.
 */
#include "platform/report/template.h"

#include <array>

#include "platform/core/gbk.h"
#include "platform/ui/image.h"
#include "platform/ui/publish.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

// In pixels, about 5.3 metres; the two paper limits below are in millimetres.
constexpr int kLongestLength = 20'000;
constexpr int kLargestPaper = 2000;
constexpr int kSmallestBody = 10;
constexpr int kLargestFont = 400;

/// A format is outside input: it must not make forms, timers or whatever else is registered.
void CheckClasses(const FormObject& object, size_t depth = 0) {
  // One list for each depth: the page, its bands, their objects. Anything nested in an object is a
  // fourth level without a list and is refused.
  static const QStringList allowed[] = {{"TfrTemplate"}, {"TfrBand"}, {"TfrView", "TfrMemoView", "TfrPictureView"}};
  if (depth >= std::size(allowed) || !allowed[depth].contains(object.class_name, Qt::CaseInsensitive)) {
    throw Exception(QString("第 %1 行不能是 %2").arg(object.line).arg(object.class_name));
  }
  for (const FormObject& child : object.children) CheckClasses(child, depth + 1);
}

bool IsLength(int value) { return value >= 0 && value <= kLongestLength; }

// A font height may be negative, so its absolute value counts, taken in 64 bits because that of
// the smallest int does not fit in 32. A FrameWidth that is not a number fails the comparisons and
// is refused.
bool HasSoundSize(const TfrView& view) {
  const auto* memo = dynamic_cast<const TfrMemoView*>(&view);
  return std::ranges::all_of(std::array{view.Left(), view.Top(), view.Width(), view.Height()}, IsLength) &&
         view.FrameWidth() >= 0 && view.FrameWidth() <= kLargestFont &&
         (!memo || std::abs(qint64{memo->Font().Height()}) <= kLargestFont);
}

template <class View>
View& AddView(TfrBand& band, const char* stem, const QRect& bounds, const QString& text) {
  // The band must be owned by a template. The object gets the same owner, so its name is unique in
  // the whole format.
  auto& format = static_cast<TfrTemplate&>(*band.Owner());
  View* view = Create<View>(&format);
  view->SetName(format.FreeName(stem));
  view->NestIn(band);
  view->SetBounds(bounds);
  view->SetText(text);
  return *view;
}

}  // namespace

PELMORA_PUBLISH(TfrView) {
  PROPERTY(Left);
  PROPERTY(Top);
  PROPERTY(Width);
  PROPERTY(Height);
  PROPERTY(Text);
  PROPERTY(TagStr);
  PROPERTY(Visible);
  PROPERTY(Frame);
  PROPERTY(FrameWidth);
  PROPERTY(Color);
  PROPERTY(Grows);
  PROPERTY(PerColumn);
}

void TfrView::SetBounds(const QRect& bounds) {
  SetLeft(bounds.x());
  SetTop(bounds.y());
  SetWidth(bounds.width());
  SetHeight(bounds.height());
}

// Leaves the old band before joining the new one. With a parent that is no band, the object ends
// up in none.
void TfrView::NestIn(TComponent& parent) {
  if (band_) std::erase(band_->views_, this);
  band_ = dynamic_cast<TfrBand*>(&parent);
  if (band_) band_->views_.push_back(this);
}

void TfrView::BeforeDestruction() {
  if (band_) std::erase(band_->views_, this);
}

PELMORA_PUBLISH(TfrMemoView) {
  PART(Font);
  PROPERTY(Alignment);
  PROPERTY(VerticalAlignment);
  PROPERTY(NumberFormat);
}

PELMORA_PUBLISH(TfrPictureView) { PROPERTY(PictureData); }

QByteArray TfrPictureView::PictureData() const { return PngBytes(Picture()); }

void TfrPictureView::SetPictureData(const QByteArray& bytes) {
  SetPicture(bytes.isEmpty() ? QImage() : QImage::fromData(bytes));
}

PELMORA_PUBLISH(TfrBand) {
  PROPERTY(BandType);
  PROPERTY(Height);
  PROPERTY(DataSetName);
  PROPERTY(Condition);
  PROPERTY(StartsPage);
}

TfrMemoView& TfrBand::AddText(const QRect& bounds, const QString& text) {
  return AddView<TfrMemoView>(*this, "Text", bounds, text);
}

TfrPictureView& TfrBand::AddPicture(const QRect& bounds, const QString& text) {
  return AddView<TfrPictureView>(*this, "Picture", bounds, text);
}

// Adds the band at the bottom without looking for it in the list, so a second call would list it
// twice.
void TfrBand::NestIn(TComponent& parent) {
  if (auto* format = dynamic_cast<TfrTemplate*>(&parent)) format->bands_.push_back(this);
}

void TfrBand::SetNestedIndex(int index) {
  auto* format = dynamic_cast<TfrTemplate*>(Owner());
  if (!format) return;
  std::vector<TfrBand*>& bands = format->bands_;
  std::erase(bands, this);
  // The index counts among the other bands. Moving A to 2 in A, B, C leaves B, C and then gives B,
  // C, A; a larger index does the same.
  bands.insert(bands.begin() + std::clamp(index, 0, static_cast<int>(bands.size())), this);
}

// Each object removes itself from views_ in its own BeforeDestruction, which is what brings this
// loop to its end.
void TfrBand::BeforeDestruction() {
  while (!views_.empty()) views_.back()->Free();
  if (auto* format = dynamic_cast<TfrTemplate*>(Owner())) std::erase(format->bands_, this);
}

PELMORA_PUBLISH(TfrTemplate) {
  PROPERTY(PaperWidth);
  PROPERTY(PaperHeight);
  PROPERTY(Margin);
}

Owned<TfrTemplate> TfrTemplate::FromBytes(const QByteArray& bytes) {
  Owned<TfrTemplate> format = CreateOwned<TfrTemplate>();
  if (bytes.isEmpty()) return format;
  RegisterClasses<TfrBand, TfrMemoView, TfrPictureView>();
  try {
    const FormObject object = ParseFormObject(FromUtf8OrGbk(bytes));
    // Must come before ReadComponent, which creates the objects that the text names.
    CheckClasses(object);
    ReadComponent(*format, object);
    format->CheckSizes();
  } catch (const Exception& error) {
    throw EReportError("打印格式已损坏: " + error.Message());
  }
  return format;
}

QByteArray TfrTemplate::ToBytes() const {
  FormObject object = DescribeComponent(*this);
  object.name = "Format";
  return FormatFormObject(object).toUtf8();
}

void TfrTemplate::CheckSizes() const {
  const auto [narrow, wide] = std::minmax({PaperWidth(), PaperHeight()});
  // The narrow side also catches negative paper sizes. With 210 mm and a margin of 101, 210 - 202
  // = 8 is less than 10 and is refused. In 64 bits, doubling a huge margin cannot overflow.
  if (Margin() < 0 || wide > kLargestPaper || narrow - 2 * qint64{Margin()} < kSmallestBody) {
    throw EReportError("纸张或页边距的尺寸无效");
  }
  for (const TfrBand* band : bands_) {
    if (!IsLength(band->Height())) throw EReportError(band->Name() + " 的尺寸无效");
    for (const TfrView* view : band->Views()) {
      if (!HasSoundSize(*view)) throw EReportError(view->Name() + " 的尺寸无效");
    }
  }
}

QSizeF TfrTemplate::PaperSize() const { return QSizeF(PaperWidth(), PaperHeight()) * kPixelsPerMillimetre; }

QSize TfrTemplate::BodySize() const {
  // Cuts off the fraction: 210 - 20 = 190 mm are 718.1 pixels, which gives 718.
  const auto inside = [this](int paper) { return static_cast<int>((paper - 2 * Margin()) * kPixelsPerMillimetre); };
  return {inside(PaperWidth()), inside(PaperHeight())};
}

TfrBand& TfrTemplate::AddBand(TfrBandType type, int height, const QString& data_set_name) {
  TfrBand* band = Create<TfrBand>(this);
  band->SetName(FreeName("Band"));
  band->NestIn(*this);
  band->SetBandType(type);
  band->SetHeight(height);
  band->SetDataSetName(data_set_name);
  return *band;
}

// Gaps are used again: beside Text1 and Text3, the next is Text2.
QString TfrTemplate::FreeName(const QString& stem) const {
  int number = 1;
  while (FindComponent(stem + QString::number(number))) ++number;
  return stem + QString::number(number);
}

}  // namespace pelmora
