// Scripted answers for modal windows. A test says what it expects before it acts, in the order in which the windows
// will come. One that nobody expected fails the test, and so does an expected one that never comes.
//
//   ExpectMessage("要保存吗", mrYes);
//   ExpectForm("TfAddBM", [](TForm& editor) { Type(editor, "edtName", "车间"); Click(editor, "btnOk"); });
//   Click(form, "aExit");
#pragma once

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/modal.h"

namespace pelmora {

/// A message box whose text contains `text`. An error that reaches the error boundary is one too.
void ExpectMessage(const QString& text, int answer = mrOk);
/// A modal form of that class or one derived from it. `work` must leave it closed.
void ExpectForm(const QString& class_name, std::function<void(TForm&)> work);
/// The same, closing it at once with that result.
void ExpectForm(const QString& class_name, int result);
template <class Form>
void ExpectForm(std::function<void(Form&)> work) {
  ExpectForm(Form::Class().Name(), [work](TForm& form) { work(static_cast<Form&>(form)); });
}
/// An input box whose prompt contains `prompt`. No answer cancels it.
void ExpectInput(const QString& prompt, std::optional<QString> answer);
/// A file dialog. No files cancel it.
void ExpectFileDialog(const QStringList& files, int filter_index = 1);
/// The colour or font dialog. No answer cancels it.
void ExpectColorDialog(std::optional<QColor> answer);
void ExpectFontDialog(std::optional<QFont> answer);
/// A dialog that goes through ModalPresenter::RunOther.
void ExpectOtherDialog(const QString& name, bool accept);

/// While it lives every message is expected, and answered with OK: for failures that are injected anywhere.
class AnyMessages {
 public:
  AnyMessages();
  ~AnyMessages();
  int Count() const;

 private:
  size_t shown_before_;
};

/// What this test was shown so far.
const std::vector<MessageRequest>& MessagesShown();
const InputRequest& LastInputRequest();
const FileRequest& LastFileRequest();

// Around each test.
void StartScriptedModals();
void CheckAllModalsCame();

}  // namespace pelmora
