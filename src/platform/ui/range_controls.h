// Controls that show a position between two bounds.
#pragma once

#include "platform/ui/control.h"

class QSlider;

namespace pelmora {

class TProgressBar : public TGraphicControl {
  PELMORA_CLASS(TProgressBar, TGraphicControl);

 public:
  TProgressBar();

  NOTIFYING_PROPERTY(int, Min, Invalidate, 0);
  NOTIFYING_PROPERTY(int, Max, Invalidate, 100);
  // The lower bound is applied last, so Min wins when the bounds are reversed.
  int Position() const { return std::max(Min(), std::min(position_, Max())); }
  void SetPosition(int position);
  PLAIN_PROPERTY(int, Step, 10);
  void StepIt() { StepBy(Step()); }
  // Counts from the bounded position, so steps past the end do not pile up: at 95 of 100, two
  // steps of 10 read as 100, and one step back gives 90.
  void StepBy(int delta) { SetPosition(Position() + delta); }

 protected:
  void Paint(QPainter& painter) override;

 private:
  QRect Track() const;
  int FilledWidth() const;

  // As given, perhaps out of bounds, so a position set before Max is raised is not lost.
  int position_ = 0;
};

/// OnChange is raised for changes from code too.
class TTrackBar : public TWinControl {
  PELMORA_CLASS(TTrackBar, TWinControl);

 public:
  TTrackBar();

  NOTIFYING_PROPERTY(int, Min, ApplyOptions, 0);
  NOTIFYING_PROPERTY(int, Max, ApplyOptions, 10);
  NOTIFYING_PROPERTY(int, LineSize, ApplyOptions, 1);
  NOTIFYING_PROPERTY(int, PageSize, ApplyOptions, 2);
  int Position() const { return position_; }
  void SetPosition(int position);

  TNotifyEvent OnChange;

 private:
  QSlider* Slider() const;
  void ApplyOptions();

  // The slider's value after the last SetPosition, kept to tell whether the next one changes
  // anything.
  int position_ = 0;
};

}  // namespace pelmora
