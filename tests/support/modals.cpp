/*
 * Answers modal windows from a queue that the test fills beforehand. The Expect functions append
 * steps to the one `script` object, which StartScriptedModals installs as the presenter; when a
 * modal comes, its Run method takes the front step and turns it into the answer. The order is
 * strict: a modal that does not fit the front step fails the test and leaves the queue as it was.
 * StartScriptedModals has to run before the expectations are made, since it empties the queue, and
 * CheckAllModalsCame reports what is left.
 */
#include "support/modals.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "support/printers.h"

namespace pelmora {
namespace {

// The order of the fields matters, because some callers fill kind, text and result by position. A
// default step stands for cancelling.
struct Expectation {
  QString kind;
  QString text;
  int result = mrCancel;
  std::optional<QString> input;
  FileAnswer files;
  std::optional<QColor> color = {};
  std::optional<QFont> font = {};
  std::function<void(TForm&)> work;
};

class ScriptedModals : public ModalPresenter {
 public:
  std::deque<Expectation> expected;
  std::vector<MessageRequest> messages;
  InputRequest last_input;
  FileRequest last_file_request;
  bool accepts_any_message = false;

  void RunForm(TForm& form) override {
    const Expectation step =
        Take("form", form.ClassName(), [&](const QString& name) { return form.InheritsFrom(name); });
    // Only a step from ExpectForm brings work, so an unexpected form ends here, already reported
    // by Take.
    if (!step.work) return;
    // The work may destroy the form, so it is touched afterwards only if this pointer still holds.
    const Weak shown(&form);
    Application().ProcessMessages();
    step.work(form);
    Application().ProcessMessages();
    if (shown && !form.FinishModal()) ADD_FAILURE() << "The modal form " << form.ClassName() << " was left open";
  }

  int RunMessage(const MessageRequest& request) override {
    messages.push_back(request);
    // The record outlives this call, and what the callback refers to need not.
    messages.back().show = nullptr;
    // Comes after the recording, so that AnyMessages can count it, and before Take, so that the
    // queue stays untouched.
    if (accepts_any_message) return mrOk;
    const Expectation step = Take("message", request.text);
    // Cancel and none need no button. This also lets the default step of an unexpected message
    // pass, which then fails once and not twice. An answer of mrYes to a box with only an OK
    // button leaves this false.
    bool offered = step.result == mrCancel || step.result == mrNone;
    for (int button = mbYes; button <= mbHelp; ++button)
      offered |= request.buttons.Has(TMsgDlgBtn(button)) && ModalResultOf(TMsgDlgBtn(button)) == step.result;
    EXPECT_TRUE(offered) << "The message \"" << request.text << "\" has no button with the result " << step.result;
    return step.result;
  }

  std::optional<QString> RunInput(const InputRequest& request) override {
    last_input = request;
    return Take("input box", request.prompt).input;
  }

  FileAnswer RunFileDialog(const FileRequest& request) override {
    last_file_request = request;
    return Take("file dialog", request.title).files;
  }

  std::optional<QColor> RunColorDialog(const QColor&) override { return Take("colour dialog", {}).color; }
  std::optional<QFont> RunFontDialog(const QFont&) override { return Take("font dialog", {}).font; }

  bool RunOther(const QString& name, const std::function<bool()>&) override {
    return Take("dialog", name).result == mrOk;
  }

 private:
  // A step without text, as for a file dialog, fits every request of its kind.
  Expectation Take(const QString& kind, const QString& text) {
    return Take(kind, text, [&](const QString& part) { return text.contains(part); });
  }

  /// What nobody expected is cancelled.
  Expectation Take(const QString& kind, const QString& text, const std::function<bool(const QString&)>& fits) {
    // Only the front step is looked at. A misfit stays there, so later modals may fail too.
    if (expected.empty() || expected.front().kind != kind || !fits(expected.front().text)) {
      ADD_FAILURE() << "Unexpected " << kind << ": " << text;
      return {};
    }
    Expectation step = std::move(expected.front());
    expected.pop_front();
    return step;
  }
};

ScriptedModals script;

}  // namespace

void ExpectMessage(const QString& text, int answer) { script.expected.push_back({"message", text, answer}); }

void ExpectForm(const QString& class_name, std::function<void(TForm&)> work) {
  script.expected.push_back({.kind = "form", .text = class_name, .work = std::move(work)});
}

void ExpectForm(const QString& class_name, int result) {
  ExpectForm(class_name, [result](TForm& form) { form.SetModalResult(result); });
}

void ExpectInput(const QString& prompt, std::optional<QString> answer) {
  script.expected.push_back({.kind = "input box", .text = prompt, .input = std::move(answer)});
}

void ExpectFileDialog(const QStringList& files, int filter_index) {
  script.expected.push_back({.kind = "file dialog", .files = {files, filter_index}});
}

void ExpectColorDialog(std::optional<QColor> answer) {
  script.expected.push_back({.kind = "colour dialog", .color = std::move(answer)});
}

void ExpectFontDialog(std::optional<QFont> answer) {
  script.expected.push_back({.kind = "font dialog", .font = std::move(answer)});
}

void ExpectOtherDialog(const QString& name, bool accept) {
  script.expected.push_back({"dialog", name, accept ? mrOk : mrCancel});
}

AnyMessages::AnyMessages() : shown_before_(script.messages.size()) { script.accepts_any_message = true; }
AnyMessages::~AnyMessages() { script.accepts_any_message = false; }
int AnyMessages::Count() const { return int(script.messages.size() - shown_before_); }

const std::vector<MessageRequest>& MessagesShown() { return script.messages; }
const InputRequest& LastInputRequest() { return script.last_input; }
const FileRequest& LastFileRequest() { return script.last_file_request; }

void StartScriptedModals() {
  // Also clears the messages and requests of the test before and the accept-any flag. The object
  // keeps its address.
  script = {};
  SetModalPresenter(&script);
}

void CheckAllModalsCame() {
  // The exchange empties the queue, so a leftover step is reported once.
  for (const Expectation& step : std::exchange(script.expected, {}))
    ADD_FAILURE() << "The expected " << step.kind << " never came: " << step.text;
}

}  // namespace pelmora
