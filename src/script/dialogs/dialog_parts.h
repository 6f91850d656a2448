// What the engine's dialogs share.
#pragma once

#include <QStringList>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace pelmora {

class TListView;
class TVariable;

/// Edits one named thing. OK closes it only when the entry is acceptable, and says why otherwise.
class TEntryDialog : public TForm {
  PELMORA_CLASS(TEntryDialog, TForm);

 public:
  bool CloseQuery() override;

 protected:
  /// Refuses by raising.
  virtual void CheckEntry() = 0;
  static void CheckName(const QString& name);
};

/// Makes a dialog under the hourglass.
template <class Dialog, class... Args>
Owned<Dialog> Prepare(Args&&... args) {
  const WaitCursor waiting;
  return CreateOwned<Dialog>(std::forward<Args>(args)...);
}

/// Keeps the selection in its row.
void ShowRows(TListView& view, const QList<QStringList>& rows);

/// Empty when it cannot be computed.
QString ValueText(TVariable& variable);

/// Asks before the selected variable is deleted, and says so when none is selected.
bool ConfirmDeletingVariable(const TListView& view);
bool Confirm(const QString& question);

}  // namespace pelmora
