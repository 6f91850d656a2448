// The plain bound controls of the forms: edit, memo, check box, label and date picker.
#pragma once

#include "controls/edits/date_edit.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace pelmora {

class TCDBCustomEdit : public TkvCustomEdit {
  PELMORA_CLASS(TCDBCustomEdit, TkvCustomEdit);
};

class TCDBEdit : public TCDBCustomEdit {
  PELMORA_CLASS(TCDBEdit, TCDBCustomEdit);
};

/// Its text is saved as it stands, indents included.
class TCDBMemo : public TCustomMemo, public DataAware {
  PELMORA_CLASS(TCDBMemo, TCustomMemo);

 public:
  TCDBMemo() : DataAware(static_cast<TComponent&>(*this)) {}
  void WndProc(TMessage& message) override;

 protected:
  QString BoundText() const override { return Text(); }
  void SetBoundText(const QString& text) override { SetText(text); }
  void WriteField(Field& field) override;
};

/// Ticked is "√" in a text and 1 in a number; any text that is not blank reads as ticked.
class TCDBCheckBox : public TCustomCheckBox, public DataAware {
  PELMORA_CLASS(TCDBCheckBox, TCustomCheckBox);

 public:
  TCDBCheckBox() : DataAware(static_cast<TComponent&>(*this)) {}
  /// The state after CDBClearData.
  PLAIN_PROPERTY(bool, DefaultChecked, false);
  void WndProc(TMessage& message) override;

 protected:
  QString BoundText() const override;
  void SetBoundText(const QString& text) override;
  void ClearValue() override { SetChecked(DefaultChecked()); }
  void ReadField(Field& field) override;
  void WriteField(Field& field) override;
};

/// A label that can have a frame. Without a field name its caption is no data and is never cleared.
class TCDBLabel : public TCustomLabel, public DataAware {
  PELMORA_CLASS(TCDBLabel, TCustomLabel);

 public:
  TCDBLabel() : DataAware(static_cast<TComponent&>(*this)) {}
  NOTIFYING_PROPERTY(int, BorderWidth, CaptionChanged, 0);
  NOTIFYING_PROPERTY(TColor, BorderColor, Invalidate, clBlack);
  PLAIN_PROPERTY(bool, Numeric, false);

  std::optional<QSize> CaptionSize() const override;
  void WndProc(TMessage& message) override;

 protected:
  void Paint(QPainter& painter) override;
  QString BoundText() const override { return Caption(); }
  void SetBoundText(const QString& text) override { SetCaption(text); }
  void ClearValue() override;

 private:
  int Inset() const;
};

/// A date edit that starts at today, and returns there when it is cleared.
class TCDBDateTimePicker : public TkvCustomPopupCalendar {
  PELMORA_CLASS(TCDBDateTimePicker, TkvCustomPopupCalendar);

 public:
  TDateTime Time();
  /// Keeps the date.
  void SetTime(TDateTime time);

 protected:
  void AfterConstruction() override;
  void ClearValue() override;
};

}  // namespace pelmora
