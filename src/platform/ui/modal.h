// Everything that stops and waits for the user goes through one seam, the ModalPresenter, which tests replace.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

#include "platform/ui/enums.h"
#include "platform/ui/modal_result.h"

namespace pelmora {

class TForm;

PELMORA_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
PELMORA_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp);
using TMsgDlgButtons = EnumSet<TMsgDlgBtn>;

/// mrNone for mbHelp.
int ModalResultOf(TMsgDlgBtn button);

struct MessageRequest {
  QString text;
  TMsgDlgType type = mtInformation;
  TMsgDlgButtons buttons = {mbOK};
  /// By default it follows from the type.
  QString caption = {};
  /// The caller's own way to put the message on the screen, in place of the plain box. Tests answer without it.
  std::function<int()> show = {};
  /// By default OK, else Yes, else Retry. A question whose yes throws work away names mbNo.
  std::optional<TMsgDlgBtn> default_button = {};
};

struct InputRequest {
  QString caption;
  QString prompt;
  QString value = {};
  bool password = false;
};

struct FileRequest {
  enum class Kind { kOpen, kOpenMany, kSave, kFolder };

  Kind kind = Kind::kOpen;
  QString title = {};
  /// "Workbooks|*.xls;*.xlsx|All files|*.*"
  QString filter = {};
  /// From 1.
  int filter_index = 1;
  /// The folder or file offered first.
  QString path = {};
  /// Added, without its dot, to a name typed without one.
  QString default_extension = {};
};

struct FileAnswer {
  /// Empty when the user cancelled.
  QStringList files = {};
  int filter_index = 1;
};

/// Puts modal windows on the screen.
class ModalPresenter {
 public:
  virtual ~ModalPresenter() = default;

  /// The form is already showing. Returns when its FinishModal has answered true, or the form is gone.
  virtual void RunForm(TForm& form);
  virtual int RunMessage(const MessageRequest& request);
  virtual std::optional<QString> RunInput(const InputRequest& request);
  virtual FileAnswer RunFileDialog(const FileRequest& request);
  // Empty when the user cancels.
  virtual std::optional<QColor> RunColorDialog(const QColor& color);
  virtual std::optional<QFont> RunFontDialog(const QFont& font);
  /// Any other dialog, such as the printer's: `show` runs it and answers whether the user accepted.
  virtual bool RunOther(const QString& name, const std::function<bool()>& show);
};

ModalPresenter& Modals();
/// Null puts the real one back.
void SetModalPresenter(ModalPresenter* presenter);

/// Where a save dialog starts for `name`: a path as it stands; a bare name in the folder of the last file saved, or
/// else in the user's documents folder.
QString SavingPlace(const QString& name);
/// Remembers the file's folder for the next save dialog, and says in the status bar where the file was written.
void NoteSavedFile(const QString& path);

void ShowMessage(const QString& text);
/// Answers the modal result of the button pressed.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
/// False, leaving `value` alone, when the user cancels.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
/// `value` when the user cancels.
QString InputBox(const QString& caption, const QString& prompt, const QString& value);

}  // namespace pelmora
