#include "platform/ui/font.h"

#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72;

}  // namespace

PELMORA_PUBLISH(TFont) {
  PROPERTY(Color);
  PROPERTY(Height);
  PROPERTY(Name);
  PROPERTY(Size).NotStored();
  PROPERTY(Style);
}

int TFont::Size() const { return qRound(ToQFont().pixelSize() / kPixelsPerPoint); }

void TFont::SetSize(int points) { SetHeight(qRound(points * kPixelsPerPoint)); }

QFont TFont::ToQFont(QFont base) const {
  if (!Name().isEmpty()) base.setFamilies(QStringList{Name()} + QFont().families());
  if (Height() != 0) base.setPixelSize(std::abs(Height()));
  if (Style().Has(fsBold)) base.setBold(true);
  if (Style().Has(fsItalic)) base.setItalic(true);
  if (Style().Has(fsUnderline)) base.setUnderline(true);
  if (Style().Has(fsStrikeOut)) base.setStrikeOut(true);
  return base;
}

QColor TFont::TextColor() const { return ToQColor(Color() == clDefault ? clWindowText : Color()); }

void TFont::Changed() {
  if (OnChange) OnChange();
}

}  // namespace pelmora
