/*
 * Connects memo, check box, label and date picker to the field binding. Memo, check box and label
 * offer each message to AnswerDataMessage first and pass on only what it declines. The overrides
 * then settle what reading, writing and clearing mean for each control.
 */
#include "controls/data/data_controls.h"

#include <QPainter>

#include "controls/library_texts.h"
#include "controls/popups/painting.h"
#include "platform/core/text.h"
#include "platform/db/field.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Between a label's frame and its caption.
constexpr int kLabelPadding = 4;

}  // namespace

PELMORA_PUBLISH(TCDBCustomEdit) {}
PELMORA_PUBLISH(TCDBEdit) {}

PELMORA_PUBLISH(TCDBMemo) { PUBLISH_BINDING(); }

void TCDBMemo::WndProc(TMessage& message) {
  if (!AnswerDataMessage(message)) Inherited::WndProc(message);
}

// Unlike the inherited version this does not trim, so leading spaces and trailing line breaks of a
// memo are kept.
void TCDBMemo::WriteField(Field& field) { field.SetAsString(Text()); }

PELMORA_PUBLISH(TCDBCheckBox) {
  PUBLISH_BINDING();
  PROPERTY(DefaultChecked);
}

void TCDBCheckBox::WndProc(TMessage& message) {
  if (!AnswerDataMessage(message)) Inherited::WndProc(message);
}

QString TCDBCheckBox::BoundText() const { return Checked() ? kvGetResource(kWordCheckMark) : QString(); }

// Any text that is not blank checks the box, even "0". In a number field ReadField compares with
// zero instead, so 0 unchecks it.
void TCDBCheckBox::SetBoundText(const QString& text) { SetChecked(!Trim(text).isEmpty()); }

void TCDBCheckBox::ReadField(Field& field) {
  if (IsNumberType(field.DataType())) {
    SetChecked(field.AsFloat() != 0);
  } else {
    SetBoundText(field.AsString());
  }
}

void TCDBCheckBox::WriteField(Field& field) {
  // Stores 1 or 0 in a number field, and the check mark or an empty text in others.
  field.SetValue(IsNumberType(field.DataType()) ? Variant(int(Checked())) : Variant(BoundText()));
}

PELMORA_PUBLISH(TCDBLabel) {
  PUBLISH_BINDING();
  PROPERTY(BorderWidth);
  PROPERTY(BorderColor);
  PROPERTY(Numeric);
}

void TCDBLabel::WndProc(TMessage& message) {
  if (!AnswerDataMessage(message)) Inherited::WndProc(message);
}

void TCDBLabel::ClearValue() {
  // A label without a field name carries a fixed caption, which has to survive CDBClearData.
  if (!FieldName().isEmpty()) SetCaption({});
}

// A border of 2 gives 2 + 4 = 6 on each side, so CaptionSize adds 12 to the width. Without a
// border nothing is added.
int TCDBLabel::Inset() const { return BorderWidth() > 0 ? BorderWidth() + kLabelPadding : 0; }

std::optional<QSize> TCDBLabel::CaptionSize() const {
  const std::optional<QSize> size = Inherited::CaptionSize();
  return size ? std::optional(*size + QSize(2 * Inset(), 0)) : size;
}

void TCDBLabel::Paint(QPainter& painter) {
  // The frame is drawn before the painter is shifted, so that only the caption moves inwards. A
  // centred caption needs no shift.
  FrameRect2(painter, ClientRect(), ToQColor(BorderColor()), BorderWidth());
  if (Alignment() != taCenter) painter.translate(Alignment() == taLeftJustify ? Inset() : -Inset(), 0);
  Inherited::Paint(painter);
}

PELMORA_PUBLISH(TCDBDateTimePicker) { PROPERTY(Time).NotStored(); }

void TCDBDateTimePicker::AfterConstruction() {
  Inherited::AfterConstruction();
  // A new picker thus starts at today, the same value that clearing gives it.
  ClearValue();
}

void TCDBDateTimePicker::ClearValue() { SetDateTime(Today()); }

TDateTime TCDBDateTimePicker::Time() { return TimeOf(GetDateTime()); }

void TCDBDateTimePicker::SetTime(TDateTime time) {
  // A blank picker has no date to join the time to, so it stays blank.
  if (!IsBlank()) SetDateTime(WithTimeOf(GetDateTime(), time));
}

}  // namespace pelmora
