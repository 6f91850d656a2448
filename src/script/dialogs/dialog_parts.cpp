/*
 * Supplies the checks, list filling and questions that the variable and library dialogs build on.
 * An entry dialog puts its checks into CheckEntry, which CloseQuery runs before OK may close it;
 * the list dialogs refill through ShowRows after a change.
 */
#include "script/dialogs/dialog_parts.h"

#include "platform/ui/error_boundary.h"
#include "platform/ui/list_view.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"
#include "script/errors.h"
#include "script/text_utilities.h"
#include "script/variable.h"

namespace pelmora {

PELMORA_PUBLISH(TEntryDialog) {}

// Any result but mrOk closes unchecked, so a bad entry can still be cancelled.
bool TEntryDialog::CloseQuery() {
  return ModalResult() != mrOk || Guarded([this] { CheckEntry(); });
}

void TEntryDialog::CheckName(const QString& name) {
  if (!IsUsableName(name)) throw EBadName(_msgInvalidIdent);
}

void ShowRows(TListView& view, const QList<QStringList>& rows) {
  const int selected = view.ItemIndex();
  view.Clear();
  for (const QStringList& row : rows) view.Items().Add(row.first())->SubItems().Assign(row.mid(1));
  // After the last of three rows is deleted, min(2, 1) selects the new last one. An empty list
  // gives -1, no selection.
  view.SetItemIndex(std::min(selected, int(rows.size()) - 1));
}

QString ValueText(TVariable& variable) {
  try {
    return variable.GetValue().ToText();
  } catch (const std::exception&) {
    // One failing variable must not keep a whole list from being shown.
    return {};
  }
}

bool ConfirmDeletingVariable(const TListView& view) {
  if (view.ItemIndex() >= 0) return Confirm("Delete selected variable");
  MessageDlg("No selected item to delete", mtError, {mbOK});
  return false;
}

// Both questions delete: Enter keeps.
bool Confirm(const QString& question) {
  return Modals().RunMessage(
             {.text = question, .type = mtConfirmation, .buttons = {mbYes, mbNo}, .default_button = mbNo}) == mrYes;
}

}  // namespace pelmora
