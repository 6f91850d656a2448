// The page on which a print format is drawn up. Each band lies under a strip with its name.
#pragma once

#include "platform/report/template.h"

namespace pelmora {

/// By TfrBandType.
const QStringList& BandTypeNames();

/// An object is moved by its inside, also into another band, and once selected sized by its edges. A band is moved
/// by its strip and sized by its lower edge.
class TFormatCanvas : public TCustomControl {
  PELMORA_CLASS(TFormatCanvas, TCustomControl);

 public:
  /// Selects the page.
  void SetFormat(TfrTemplate& format);
  /// An object, a band, or the format itself.
  TComponent& Selected() const { return selected_ ? *selected_ : *format_; }
  void Select(TComponent* component);
  /// The selected band, or that of the selected object; null for the page.
  TfrBand* SelectedBand() const;
  /// Where it is drawn; a band without its strip.
  QRect PlaceOf(const TfrBand& band) const;
  QRect PlaceOf(const TfrView& view) const { return view.Bounds().translated(PlaceOf(*view.Band()).topLeft()); }
  /// After the format was changed from outside.
  void Refresh();
  void DeleteSelected();

  TNotifyEvent OnSelect;
  /// The user has changed the format.
  TNotifyEvent OnChange;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  /// Delete deletes; the arrows move an object by one pixel, and with Shift size it.
  void KeyDown(int& key, TShiftState shift) override;

 protected:
  void Paint(QPainter& painter) override;

 private:
  /// What the mouse takes hold of. No edges means the whole.
  struct Grip {
    Weak<TComponent> component = {};
    Qt::Edges edges = {};
    QPoint from = {};
    QRect place = {};
    bool moved = false;
  };

  Grip GripAt(QPoint point) const;
  int BandIndexAt(int y) const;
  void DragView(TfrView& view, QPoint distance);
  void PutView(TfrView& view, QRect bounds);
  void PaintBand(QPainter& painter, const TfrBand& band) const;
  void PaintView(QPainter& painter, const TfrView& view) const;
  void Changed();

  Weak<TfrTemplate> format_;
  Weak<TComponent> selected_;
  Grip grip_;
};

}  // namespace pelmora
