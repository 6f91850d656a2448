// The dialogs that ask for a file, as components of a form.
#pragma once

#include "platform/ui/component.h"
#include "platform/ui/modal.h"

namespace pelmora {

class TOpenDialog : public TComponent {
  PELMORA_CLASS(TOpenDialog, TComponent);

 public:
  PLAIN_PROPERTY(QString, Title);
  /// "Workbooks|*.xls;*.xlsx|All files|*.*"
  PLAIN_PROPERTY(QString, Filter);
  /// From 1.
  PLAIN_PROPERTY(int, FilterIndex, 1);
  PLAIN_PROPERTY(QString, DefaultExt);
  PLAIN_PROPERTY(QString, InitialDir);
  PLAIN_PROPERTY(QString, FileName);
  PLAIN_PROPERTY(bool, MultiSelect, false);
  /// All that were chosen last; FileName is the first.
  const QStringList& Files() const { return files_; }

  /// False, changing nothing, when the user cancels.
  bool Execute();

 protected:
  virtual FileRequest::Kind Kind() const {
    return MultiSelect() ? FileRequest::Kind::kOpenMany : FileRequest::Kind::kOpen;
  }

 private:
  QStringList files_;
};

/// Asks before a file that exists is chosen.
class TSaveDialog : public TOpenDialog {
  PELMORA_CLASS(TSaveDialog, TOpenDialog);

 protected:
  FileRequest::Kind Kind() const override { return FileRequest::Kind::kSave; }
};

}  // namespace pelmora
