#include "platform/ui/file_dialogs.h"

#include <QDir>

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TOpenDialog) {
  PROPERTY(DefaultExt);
  PROPERTY(FileName);
  PROPERTY(Filter);
  PROPERTY(FilterIndex);
  PROPERTY(InitialDir);
  PROPERTY(MultiSelect);
  PROPERTY(Title);
}

PELMORA_PUBLISH(TSaveDialog) {}

bool TOpenDialog::Execute() {
  QString path = InitialDir().isEmpty() ? FileName() : QDir(InitialDir()).filePath(FileName());
  if (Kind() == FileRequest::Kind::kSave) path = SavingPlace(path);
  const FileAnswer answer =
      Modals().RunFileDialog({Kind(), Title(), Filter(), FilterIndex(), path, DefaultExt().section('.', -1)});
  if (answer.files.isEmpty()) return false;
  files_ = answer.files;
  SetFileName(files_.front());
  SetFilterIndex(answer.filter_index);
  return true;
}

}  // namespace pelmora
