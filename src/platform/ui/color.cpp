#include "platform/ui/color.h"

#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

struct NamedColor {
  const char* name;
  TColor color;
  QRgb shown = 0;  ///< for the colours of the look
};

constexpr NamedColor kNamedColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clWindow", clWindow, 0xFFFFFF},
    {"clWindowText", clWindowText, 0x1F2733},
    {"clWindowFrame", clWindowFrame, 0x6B7685},
    {"clBtnFace", clBtnFace, 0xF3F5F8},
    {"clBtnText", clBtnText, 0x1F2733},
    {"clBtnShadow", clBtnShadow, 0xB4BCC8},
    {"clBtnHighlight", clBtnHighlight, 0xFFFFFF},
    {"clHighlight", clHighlight, 0x2B6CCB},
    {"clHighlightText", clHighlightText, 0xFFFFFF},
    {"clGrayText", clGrayText, 0x8A93A1},
    {"clInfoBk", clInfoBk, 0xFFFBE6},
    {"clInfoText", clInfoText, 0x1F2733},
    {"clAppWorkSpace", clAppWorkSpace, 0xE4E8EF},
    {"clSoftLine", clSoftLine, 0xD8DDE5},
    {"clSoftHighlight", clSoftHighlight, 0xDFEAFA},
};

const NamedColor* FindNamed(TColor color) {
  const auto* found = std::ranges::find(kNamedColors, color, &NamedColor::color);
  return found == std::end(kNamedColors) ? nullptr : found;
}

}  // namespace

QColor ToQColor(TColor color) {
  if (color == clNone || color == clDefault) return Qt::transparent;
  if (const NamedColor* named = color >= clWindow ? FindNamed(color) : nullptr) return QColor(named->shown);
  return {color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF};
}

TColor ToColor(const QColor& color) { return Rgb(color.red(), color.green(), color.blue()); }

QString ColorToString(TColor color) {
  const NamedColor* named = FindNamed(color);
  return named ? named->name : '$' + QString::number(uint(color), 16).toUpper().rightJustified(8, '0');
}

std::optional<TColor> StringToColor(const QString& text) {
  for (const NamedColor& named : kNamedColors)
    if (SameText(text, named.name)) return named.color;
  if (text.startsWith('#')) {
    const QColor color(text);
    return color.isValid() ? std::optional(ToColor(color)) : std::nullopt;
  }
  const std::optional<qint64> number = TryStrToInt64(text);
  return number ? std::optional(TColor(*number)) : std::nullopt;
}

QStringList ColorNames() {
  QStringList names;
  for (const NamedColor& named : kNamedColors) names << named.name;
  return names;
}

}  // namespace pelmora
