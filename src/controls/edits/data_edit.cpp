/*
 * Gives the masked edit a list that its form fills on demand, and a filter for numeric typing. A
 * changed script only marks the list stale; the form is asked when DoEnter next calls
 * InitScriptData, or at once by a caller that forces it.
 */
#include "controls/edits/data_edit.h"

#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TkvCustomEdit) {
  PUBLISH_BINDING();
  PROPERTY(InitScript);
  PROPERTY(AfterSetTextScript);
  PROPERTY(AfterRowScript);
  PROPERTY(Numeric);
  EVENT(OnAfterTextScript);
}

PELMORA_PUBLISH(TkvEdit) {}

void TkvCustomEdit::SetInitScript(const QString& script) {
  // Both sides are compared trimmed, so blanks around the same script do not make the list stale.
  if (Trim(script) == init_script_) return;
  init_script_ = Trim(script);
  SetListStale(true);
}

void TkvCustomEdit::InitScriptData(bool force) {
  if (init_script_.isEmpty() || IsDesigning() || !(force || ListStale())) return;
  // Any answer but 0 leaves the list stale, and the next entry asks again.
  if (AskOwningForm(*this, CDBInitScript, init_script_) == 0) SetListStale(false);
}

void TkvCustomEdit::WndProc(TMessage& message) {
  if (message.Msg == CDBScriptChanged) {
    SetListStale(true);
  } else if (!AnswerDataMessage(message)) {
    Inherited::WndProc(message);
  }
}

void TkvCustomEdit::KeyPress(QChar& key) {
  // Control characters are commands, such as Enter and Ctrl+C, and put nothing into the text.
  if (Numeric() && key >= u' ' && !IsDigit(key) && key != u'.') {
    key = QChar();
    return;
  }
  Inherited::KeyPress(key);
}

void TkvCustomEdit::DoEnter() {
  Inherited::DoEnter();
  InitScriptData();
}

void TkvCustomEdit::PasteFromClipboard() {
  Inherited::PasteFromClipboard();
  DoPaste();
}

}  // namespace pelmora
