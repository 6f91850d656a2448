// Plain containers.
#pragma once

#include "platform/ui/control.h"

class QScrollArea;

namespace pelmora {

/// The look is flat: any bevel is a thin line around the panel.
PELMORA_ENUM(TPanelBevel, bvNone, bvLowered, bvRaised);
PELMORA_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom);
using TEdgeBorders = EnumSet<TEdgeBorder>;

class TCustomPanel : public TCustomControl {
  PELMORA_CLASS(TCustomPanel, TCustomControl);

 public:
  TCustomPanel();

  NOTIFYING_PROPERTY(TAlignment, Alignment, Invalidate, taCenter);
  NOTIFYING_PROPERTY(TPanelBevel, BevelOuter, FrameChanged, bvNone);
  NOTIFYING_PROPERTY(TBorderStyle, BorderStyle, FrameChanged, bsNone);
  /// A thin line along single edges.
  NOTIFYING_PROPERTY(TEdgeBorders, EdgeBorders, FrameChanged);
  /// The margin around aligned children.
  NOTIFYING_PROPERTY(int, BorderWidth, FrameChanged, 0);

  bool AcceptsControls() const override { return true; }
  std::optional<QSize> CaptionSize() const override;

 protected:
  void Paint(QPainter& painter) override;
  QRect AlignArea() const override;

 private:
  void FrameChanged();
  TEdgeBorders Edges() const;
};

class TPanel : public TCustomPanel {
  PELMORA_CLASS(TPanel, TCustomPanel);
};

/// Its caption takes the top 22 pixels; the first row of controls belongs at Top = 28.
class TGroupBox : public TCustomControl {
  PELMORA_CLASS(TGroupBox, TCustomControl);

 public:
  TGroupBox();

  bool AcceptsControls() const override { return true; }
  std::optional<QSize> CaptionSize() const override;

 protected:
  void Paint(QPainter& painter) override;
  QRect AlignArea() const override;
};

/// Scrolls when its children reach beyond it.
class TScrollBox : public TWinControl {
  PELMORA_CLASS(TScrollBox, TWinControl);

 public:
  TScrollBox();

  NOTIFYING_PROPERTY(TBorderStyle, BorderStyle, FrameChanged, bsSingle);
  QPoint ScrollPosition() const;
  void SetScrollPosition(QPoint position);
  void ScrollInView(const TControl& control);

  bool AcceptsControls() const override { return true; }
  QWidget* ClientWidget() const override;

 protected:
  void AlignControls() override;

 private:
  QScrollArea* Area() const;
  void FrameChanged();
};

}  // namespace pelmora
