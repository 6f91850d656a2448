// Colours, as the whole numbers that form files, settings and scripts hold: 0x00BBGGRR.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace pelmora {

enum TColor : int {
  clBlack = 0x000000,
  clMaroon = 0x000080,
  clGreen = 0x008000,
  clOlive = 0x008080,
  clNavy = 0x800000,
  clPurple = 0x800080,
  clTeal = 0x808000,
  clGray = 0x808080,
  clSilver = 0xC0C0C0,
  clRed = 0x0000FF,
  clLime = 0x00FF00,
  clYellow = 0x00FFFF,
  clBlue = 0xFF0000,
  clFuchsia = 0xFF00FF,
  clAqua = 0xFFFF00,
  clWhite = 0xFFFFFF,

  clNone = 0x1FFFFFFF,
  /// Whatever the control would have if nobody had chosen.
  clDefault = 0x20000000,

  // The colours of the look.
  clWindow = 0x40000000,
  clWindowText,
  clWindowFrame,
  clBtnFace,
  clBtnText,
  clBtnShadow,
  clBtnHighlight,
  clHighlight,
  clHighlightText,
  clGrayText,
  clInfoBk,
  clInfoText,
  clAppWorkSpace,
  clSoftLine,       ///< separators and grid lines
  clSoftHighlight,  ///< the tint behind what is hovered or current
};

constexpr TColor Rgb(int red, int green, int blue) { return static_cast<TColor>(red | green << 8 | blue << 16); }

/// Transparent for clNone and clDefault.
QColor ToQColor(TColor color);
TColor ToColor(const QColor& color);

/// The colour's name, or "$00BBGGRR".
QString ColorToString(TColor color);
/// Takes a name, a decimal number, "$00BBGGRR" or "#RRGGBB".
std::optional<TColor> StringToColor(const QString& text);
QStringList ColorNames();

}  // namespace pelmora
