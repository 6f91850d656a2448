// A font as a published part. What was never set follows the control's parent, and in the end the look.
#pragma once

#include <QFont>
#include <functional>

#include "platform/ui/color.h"
#include "platform/ui/enums.h"
#include "platform/ui/object.h"

namespace pelmora {

PELMORA_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut);
using TFontStyles = EnumSet<TFontStyle>;

class TFont : public TObject {
  PELMORA_CLASS(TFont, TObject);

 public:
  NOTIFYING_PROPERTY(TColor, Color, Changed, clDefault);
  /// In pixels, whatever the sign; 0 follows the parent.
  NOTIFYING_PROPERTY(int, Height, Changed, 0);
  NOTIFYING_PROPERTY(QString, Name, Changed);
  NOTIFYING_PROPERTY(TFontStyles, Style, Changed);

  /// The height in points.
  int Size() const;
  void SetSize(int points);

  /// `base` with what this font sets.
  QFont ToQFont(QFont base = QFont()) const;
  /// The colour to draw with; clWindowText when none is set.
  QColor TextColor() const;

  std::function<void()> OnChange;

 private:
  void Changed();
};

}  // namespace pelmora
