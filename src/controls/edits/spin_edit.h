// A bound edit for a whole number, with buttons that step it.
#pragma once

#include "controls/edits/data_edit.h"
#include "controls/popups/painting.h"
#include "platform/ui/button.h"

namespace pelmora {

/// An arrow that steps when it is pressed, again after 400 ms and then every 100 ms.
class TkvTimerSpeedButton : public TSpeedButton {
 public:
  explicit TkvTimerSpeedButton(TkvArrowDirection arrow);

  TNotifyEvent OnStep;

 protected:
  void Paint(QPainter& painter) override;

 private:
  TkvArrowDirection arrow_;
};

class TkvSpinButton : public TWinControl {
  PELMORA_CLASS(TkvSpinButton, TWinControl);

 public:
  /// Gets the focus when a button is pressed.
  PLAIN_PROPERTY(Weak<TWinControl>, FocusControl);

  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

  void KeyDown(int& key, TShiftState shift) override;
  std::vector<TComponent*> NestedComponents() const override { return {}; }

 protected:
  void AfterConstruction() override;
  void Resize() override;

 private:
  void Step(bool up);

  TkvTimerSpeedButton* up_ = nullptr;
  TkvTimerSpeedButton* down_ = nullptr;
  bool last_was_up_ = true;
};

class TkvSpinEdit : public TkvCustomEdit {
  PELMORA_CLASS(TkvSpinEdit, TkvCustomEdit);

 public:
  /// MinValue when the text is no whole number.
  int Value() const;
  void SetValue(int value);
  /// While the two are equal there are no limits.
  PLAIN_PROPERTY(int, MinValue, 0);
  PLAIN_PROPERTY(int, MaxValue, 0);
  PLAIN_PROPERTY(int, Increment, 1);
  /// Without it the value can only be stepped.
  PLAIN_PROPERTY(bool, EditorEnabled, true);

  virtual bool IsValidChar(QChar key) const;
  virtual void UpClick(TObject* sender);
  virtual void DownClick(TObject* sender);

  void KeyDown(int& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void DoExit() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  std::vector<TComponent*> NestedComponents() const override { return {}; }

 protected:
  void AfterConstruction() override;
  void Resize() override;

 private:
  int Clamped(qint64 value) const;
  void Step(qint64 step);

  TkvSpinButton* button_ = nullptr;
};

}  // namespace pelmora
