/*
 * Holds the Qt application object and manages the forms that run on it, from start-up to shutdown.
 * Events for widgets take a detour through EventRouter, which receives Qt's own handling as a
 * callback. The form queries work on filtered copies of forms_, while FormActivated keeps the
 * record that ActiveForm falls back on when no form is modal. Weak pointers guard the places where
 * a handler may free a form.
 */
#include "platform/ui/application.h"

#include <QApplication>
#include <QScreen>
#include <QThread>

#include "platform/ui/event_router.h"
#include "platform/ui/form.h"
#include "platform/ui/look.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"
#include "platform/ui/window_tabs.h"

namespace pelmora {
namespace {

TApplication* the_application = nullptr;

class RoutingApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (!receiver->isWidgetType()) return QApplication::notify(receiver, event);
    return EventRouter::Route(*static_cast<QWidget*>(receiver), *event,
                              [&] { return QApplication::notify(receiver, event); });
  }
};

}  // namespace

PELMORA_PUBLISH(TApplication) { PROPERTY(Title); }

TApplication::TApplication(int& argc, char** argv) : qt_(std::make_unique<RoutingApplication>(argc, argv)) {
  // Set before the look and the classes are set up, so Application() already answers there.
  the_application = this;
  // Closing the last window does not end Run; that is left to Terminate.
  QApplication::setQuitOnLastWindowClosed(false);
  ApplyLook();
  RegisterUiClasses();
}

TApplication::~TApplication() {
  // Widgets must not outlive the QApplication, so forms and other components go first, then
  // waiting events are handled, and only then is Qt taken down. Application() still answers during
  // all of this.
  FreeForms();
  while (!Components().empty()) Components().back()->Free();
  ProcessMessages();
  qt_.reset();
  the_application = nullptr;
}

void TApplication::ShowStatus(const QString& text) {
  status_text_ = text;
  if (OnStatus) OnStatus(text);
}

TApplication& Application() {
  if (!the_application) throw Exception("There is no application");
  return *the_application;
}

TForm* TApplication::CreateForm(const TClass& type) {
  if (!type.InheritsFrom(TForm::Class())) throw Exception(QString("%1 is not a form").arg(type.Name()));
  return static_cast<TForm*>(CreateComponent(type, this));
}

void TApplication::SetMainForm(TForm* form) { main_form_ = form; }
void TApplication::SetWindowTabs(TWindowTabs* tabs) { window_tabs_ = tabs; }

std::vector<TForm*> TApplication::Forms() const {
  std::vector<TForm*> forms = forms_;
  std::erase_if(forms, std::mem_fn(&TForm::IsReleased));
  return forms;
}

std::vector<TForm*> TApplication::ChildForms() const {
  std::vector<TForm*> forms = Forms();
  std::erase_if(forms, [](const TForm* form) { return form->FormStyle() != fsMDIChild; });
  return forms;
}

TForm* TApplication::ActiveForm() const {
  if (!modal_forms_.empty()) return modal_forms_.back();
  // A hidden active form gives way to the main form, and the main form in turn to the child form
  // in the selected tab, if there is one.
  TForm* form = active_form_ && active_form_->Visible() ? active_form_ : main_form_;
  return form == main_form_ && ActiveChildForm() ? ActiveChildForm() : form;
}

TForm* TApplication::ActiveChildForm() const { return window_tabs_ ? window_tabs_->ActiveForm() : nullptr; }

void TApplication::FormActivated(TForm* form) {
  // The new form is recorded before any event is raised, so handlers already see it as the active
  // one.
  const Weak<TForm> before = std::exchange(active_form_, form);
  if (before == form) return;
  // Deactivate may run code that frees the new form, hence the weak pointer and the test before
  // Activate.
  const Weak activated(form);
  if (before && !before->IsReleased()) before->Deactivate();
  if (activated) activated->Activate();
}

void TApplication::FreeForms() {
  // A copy of weak pointers, since freeing one form changes forms_ and may take other forms with
  // it.
  const std::vector<Weak<TForm>> forms(forms_.rbegin(), forms_.rend());
  for (const Weak<TForm>& form : forms)
    if (form && form->Owner() == this) form->Free();
}

int TApplication::Run() {
  if (main_form_) main_form_->Show();
  return QApplication::exec();
}

void TApplication::Terminate() {
  // Outside an event loop there is nothing to exit. The exit code is 0, and nested loops end as
  // well.
  if (QThread::currentThread()->loopLevel() > 0) QApplication::exit();
}

void TApplication::ProcessMessages() {
  // What the first round sets off, such as freeing a form that a posted message has closed, comes in the later ones.
  for (int round = 0; round < 3; ++round) QApplication::processEvents();
}

void TApplication::HandleException(const std::exception& error) {
  // An EAbort ends silently, without reaching OnException.
  if (dynamic_cast<const EAbort*>(&error)) return;
  OnException ? OnException(this, error) : ShowException(error);
}

void TApplication::ShowException(const std::exception& error) { MessageDlg(ErrorMessage(error), mtError, {mbOK}); }

// Qt keeps override cursors on a stack, so these may be nested as long as each one is restored
// once.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

QSize ScreenSize() { return QApplication::primaryScreen()->size(); }

void Beep() { QApplication::beep(); }

}  // namespace pelmora
