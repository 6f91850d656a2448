// The one application of the process: its forms, its event loop and the place where errors end.
#pragma once

#include <QSize>
#include <exception>
#include <memory>
#include <vector>

#include "platform/ui/component.h"

class QApplication;

namespace pelmora {

class TForm;
class TWindowTabs;

class TApplication : public TComponent {
  PELMORA_CLASS(TApplication, TComponent);

 public:
  /// Starts Qt, applies the look and registers this floor's classes. Made once, on the stack of `main`.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  PLAIN_PROPERTY(QString, Title);

  /// Makes a form that the application owns, up to and including Construct.
  TForm* CreateForm(const TClass& type);
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    return Create<T>(this, std::forward<Args>(args)...);
  }

  TForm* MainForm() const { return main_form_; }
  void SetMainForm(TForm* form);
  /// Every form there is, whoever owns it, in order of creation; released ones no longer count.
  std::vector<TForm*> Forms() const;
  /// Those of style fsMDIChild, hidden ones too.
  std::vector<TForm*> ChildForms() const;
  /// The innermost modal form, else the one that was last activated and is still visible.
  TForm* ActiveForm() const;
  /// The child form whose tab is selected.
  TForm* ActiveChildForm() const;
  /// Where child forms are shown. Without it they are windows of their own.
  TWindowTabs* WindowTabs() const { return window_tabs_; }
  void SetWindowTabs(TWindowTabs* tabs);
  /// Frees every form that it owns, the newest first.
  void FreeForms();

  /// Shows the main form and runs until Terminate. Answers the exit code.
  int Run();
  void Terminate();
  /// Handles what is waiting: input, painting, posted messages, released forms.
  void ProcessMessages();

  /// Hands the error to OnException, or shows it.
  void HandleException(const std::exception& error);
  void ShowException(const std::exception& error);
  Event<void(TObject* sender, const std::exception& error)> OnException;

  /// News for the main window's status bar, such as where a file was written.
  void ShowStatus(const QString& text);
  const QString& StatusText() const { return status_text_; }
  Event<void(const QString& text)> OnStatus;

 protected:
  bool AllowsTwinNames() const override { return true; }

 private:
  friend class TForm;

  void FormActivated(TForm* form);

  std::unique_ptr<QApplication> qt_;
  std::vector<TForm*> forms_;
  std::vector<Weak<TForm>> modal_forms_;
  Weak<TForm> main_form_;
  Weak<TForm> active_form_;
  Weak<TWindowTabs> window_tabs_;
  QString status_text_;
};

TApplication& Application();

/// Shows the hourglass while it lives.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

/// The size of the main screen.
QSize ScreenSize();
void Beep();

}  // namespace pelmora
