/*
 * Paints a progress bar by hand and wraps a QSlider as a track bar. The progress bar keeps the
 * position it was given and bounds it on reading; the track bar keeps the value the slider
 * accepted. Moves by the user and by code meet in TTrackBar's SetPosition, which raises OnChange.
 */
#include "platform/ui/range_controls.h"

#include <QSlider>

#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TProgressBar) {
  PROPERTY(Min);
  PROPERTY(Max);
  PROPERTY(Position);
  PROPERTY(Step);
}

TProgressBar::TProgressBar() { SetSize(150, 16); }

QRect TProgressBar::Track() const {
  const int thickness = std::min(Height(), 10);
  const int margin = Align() == alNone ? 0 : 8;
  return {margin, (Height() - thickness) / 2, Width() - 2 * margin, thickness};
}

int TProgressBar::FilledWidth() const {
  // Widened to 64 bits before the arithmetic, so wide bounds do not overflow. At 25 of 0 to 100 on
  // a track of 150 this is 3750 / 100 = 37.
  return Max() > Min() ? int((qint64(Position()) - Min()) * Track().width() / (qint64(Max()) - Min())) : 0;
}

void TProgressBar::SetPosition(int position) {
  // A load sets it for every row; it is painted only when that shows.
  const int before = FilledWidth();
  position_ = position;
  if (FilledWidth() != before) Invalidate();
}

void TProgressBar::Paint(QPainter& painter) {
  const QRect track = Track();
  DrawRoundedBox(painter, track, clSoftLine, clNone);
  painter.setClipRect(track.left(), 0, FilledWidth(), Height());
  DrawRoundedBox(painter, track, clHighlight, clNone);
}

PELMORA_PUBLISH(TTrackBar) {
  PROPERTY(Max);
  PROPERTY(Min);
  PROPERTY(LineSize);
  PROPERTY(PageSize);
  PROPERTY(Position);
  EVENT(OnChange);
}

TTrackBar::TTrackBar() : TWinControl(std::make_unique<QSlider>(Qt::Horizontal)) {
  SetSize(150, kEditorHeight);
  ApplyOptions();
  Connect(Slider(), &QSlider::valueChanged, [this] { SetPosition(Slider()->value()); });
}

QSlider* TTrackBar::Slider() const { return static_cast<QSlider*>(Widget()); }

void TTrackBar::ApplyOptions() {
  {
    // A narrower range can change the slider's value, and its signal would raise OnChange before
    // the steps are set. SetPosition reports it afterwards: with Max lowered from 10 to 5, a
    // position of 8 becomes 5.
    const QSignalBlocker from_code(Slider());
    Slider()->setRange(Min(), Max());
    Slider()->setSingleStep(LineSize());
    Slider()->setPageStep(PageSize());
  }
  SetPosition(position_);
}

void TTrackBar::SetPosition(int position) {
  {
    const QSignalBlocker from_code(Slider());
    Slider()->setValue(position);
  }
  // Stored before OnChange runs, so a handler reads the new position. A value out of bounds that
  // the slider turns into the old one raises nothing.
  if (std::exchange(position_, Slider()->value()) != Slider()->value()) OnChange(this);
}

}  // namespace pelmora
