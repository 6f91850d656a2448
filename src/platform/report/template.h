// A print format: a page, its bands from top to bottom, and the objects in them. docs/printing.md tells how they print.
// Lengths are pixels of 1/96 inch, as on the screen; an object's position counts from the corner of its band.
#pragma once

#include <QImage>
#include <vector>

#include "platform/core/exception.h"
#include "platform/core/string_list.h"
#include "platform/ui/control.h"

namespace pelmora {

class TfrBand;
class TfrUserDataset;

/// A format or prepared report that is damaged, or one that cannot be printed.
class EReportError : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr double kPixelsPerMillimetre = 96 / 25.4;

PELMORA_ENUM(TfrBandType, btTitle, btPageHeader, btHeader, btGroupHeader, btData, btGroupFooter, btFooter, btSummary,
             btPageFooter, btColumns);
PELMORA_ENUM(TfrSide, sdLeft, sdTop, sdRight, sdBottom);
using TfrSides = EnumSet<TfrSide>;
inline constexpr TfrSides kAllSides{sdLeft, sdTop, sdRight, sdBottom};
PELMORA_ENUM(TfrVerticalAlignment, vaTop, vaCenter, vaBottom);

/// An object in a band. By itself it is a box, or with one side a line.
class TfrView : public TComponent {
  PELMORA_CLASS(TfrView, TComponent);

 public:
  PLAIN_PROPERTY(int, Left, 0);
  PLAIN_PROPERTY(int, Top, 0);
  PLAIN_PROPERTY(int, Width, 96);
  PLAIN_PROPERTY(int, Height, 24);
  QRect Bounds() const { return {Left(), Top(), Width(), Height()}; }
  void SetBounds(const QRect& bounds);

  /// What a text object prints, after each [name] in it was replaced. Handlers know a picture by it.
  PLAIN_PROPERTY(QString, Text);
  /// A mark for handlers.
  PLAIN_PROPERTY(QString, TagStr);
  PLAIN_PROPERTY(bool, Visible, true);
  PLAIN_PROPERTY(TfrSides, Frame);
  PLAIN_PROPERTY(double, FrameWidth, 1);
  PLAIN_PROPERTY(TColor, Color, clNone);
  /// It gets as high as its content needs. So do the objects that end at the same height, and those below move down.
  PLAIN_PROPERTY(bool, Grows, false);
  /// It is printed once for each record of the column band, side by side.
  PLAIN_PROPERTY(bool, PerColumn, false);

  TfrBand* Band() const { return band_; }
  /// Moves it to a band, in front of the objects there.
  void NestIn(TComponent& parent) override;

 protected:
  void BeforeDestruction() override;

 private:
  Weak<TfrBand> band_;
};

/// A text. One that does not fit is printed smaller.
class TfrMemoView : public TfrView {
  PELMORA_CLASS(TfrMemoView, TfrView);

 public:
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  PLAIN_PROPERTY(TAlignment, Alignment, taLeftJustify);
  PLAIN_PROPERTY(TfrVerticalAlignment, VerticalAlignment, vaCenter);
  /// A picture for FormatFloat, such as "#,##0.00". It applies to each [name] whose value reads as a number.
  PLAIN_PROPERTY(QString, NumberFormat);

 private:
  TFont font_;
};

/// A picture, shown in the middle and as large as fits.
class TfrPictureView : public TfrView {
  PELMORA_CLASS(TfrPictureView, TfrView);

 public:
  PLAIN_PROPERTY(QImage, Picture);
  /// The picture as the bytes of a PNG file. Any format that Qt reads may be set; anything else clears it.
  QByteArray PictureData() const;
  void SetPictureData(const QByteArray& bytes);
};

class TfrBand : public TComponent {
  PELMORA_CLASS(TfrBand, TComponent);

 public:
  PLAIN_PROPERTY(TfrBandType, BandType, btData);
  PLAIN_PROPERTY(int, Height, 24);
  /// Of a data or column band: a TfrUserDataset of the report's owner. A data band without one has the report's.
  PLAIN_PROPERTY(QString, DataSetName);
  /// Of a group header: a new group begins whenever this text, such as "[仓库]", comes out differently.
  PLAIN_PROPERTY(QString, Condition);
  PLAIN_PROPERTY(bool, StartsPage, false);

  /// During a run, of a data or column band; null for the others.
  TfrUserDataset* DataSet() const { return data_set_; }
  /// During a run: its own, or that of the data band that it heads or ends. Null for the others.
  TfrUserDataset* FindDataSet() const { return found_data_set_; }

  /// From back to front.
  const std::vector<TfrView*>& Views() const { return views_; }
  TfrMemoView& AddText(const QRect& bounds, const QString& text);
  TfrPictureView& AddPicture(const QRect& bounds, const QString& text = {});

  std::vector<TComponent*> NestedComponents() const override { return {views_.begin(), views_.end()}; }
  void NestIn(TComponent& parent) override;
  void SetNestedIndex(int index) override;

 protected:
  void BeforeDestruction() override;

 private:
  friend class TfrView;
  friend class BandPlan;

  std::vector<TfrView*> views_;
  TfrUserDataset* data_set_ = nullptr;
  TfrUserDataset* found_data_set_ = nullptr;
};

/// Owns its bands and all their objects. `CreateOwned<TfrTemplate>()` is an empty A4 page.
class TfrTemplate : public TComponent {
  PELMORA_CLASS(TfrTemplate, TComponent);

 public:
  /// Takes UTF-8 text; no bytes give an empty page. Raises EReportError for a damaged format.
  static Owned<TfrTemplate> FromBytes(const QByteArray& bytes);
  QByteArray ToBytes() const;
  /// Raises EReportError for a length that is negative or absurd.
  void CheckSizes() const;

  // In millimetres. A page that is wider than high is printed in landscape.
  PLAIN_PROPERTY(int, PaperWidth, 210);
  PLAIN_PROPERTY(int, PaperHeight, 297);
  PLAIN_PROPERTY(int, Margin, 10);
  QSizeF PaperSize() const;
  /// The room for bands, inside the margins: 718 × 1046 on A4, 1046 × 718 in landscape.
  QSize BodySize() const;

  const std::vector<TfrBand*>& Bands() const { return bands_; }
  /// Below the others.
  TfrBand& AddBand(TfrBandType type, int height, const QString& data_set_name = {});
  /// The first of "Text1", "Text2", … that nothing has.
  QString FreeName(const QString& stem) const;

  std::vector<TComponent*> NestedComponents() const override { return {bands_.begin(), bands_.end()}; }

 private:
  friend class TfrBand;

  std::vector<TfrBand*> bands_;
};

}  // namespace pelmora
