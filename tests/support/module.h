// The fixture for the module's floors: a Desk whose objects the module has taken over.
//
//     class Requisition : public ModuleTest<RegisterDocumentClasses> {};
//     ON_BOTH_ENGINES(Requisition);
//     TEST_P(Requisition, TakesStock) { auto& slip = OpenDocument<TfdLLD>(); … }
#pragma once

#include "frame/host_objects.h"
#include "frame/windows/openers.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "support/desk.h"
#include "support/windows.h"

namespace pelmora {

class ModuleDesk : public Desk {
 public:
  ModuleDesk(void (*register_classes)(), Engine engine, Contents contents) : Desk(engine, contents) {
    KeepHostObjects(TheHost().AttachInfo());
    register_classes();
  }
  ~ModuleDesk() { Application().FreeForms(); }

  /// Through the real openers, in a window of the size that the host gives a tab. A refusal raises.
  template <class Document>
  Document& OpenDocument(const QString& number = {}) {
    return Opened<Document>(OpenBillForm(Document::Class(), number));
  }
  template <class Report>
  Report& OpenReport(const Sql& filter = {}) {
    return Opened<Report>(OpenReportForm(Report::Class(), filter));
  }
  /// Into system.ini, as a factory writes it: the settings in use follow, and so does each window opened after.
  void SetDisplaySetting(const QString& key, const QString& value) {
    IniFile& system = *TheHost().AttachInfo().system_settings;
    system.WriteString(kDisplaySection, key, value);
    system.Save();
    HostSettings->SetValue(key, value);
  }

 private:
  template <class Form>
  static Form& Opened(TForm* form) {
    if (!form) throw Exception(Form::Class().Name() + " did not open");
    form->SetSize(1164, 640);
    return static_cast<Form&>(*form);
  }
};

template <void (*kRegisterClasses)(), Contents kContents = Contents::kInstalled>
class ModuleTest : public testing::TestWithParam<Engine>, public ModuleDesk {
 protected:
  ModuleTest() : ModuleDesk(kRegisterClasses, GetParam(), kContents) {}
  using TestDatabase::Run;
};

/// While it lives, notes whether a message came while this desk held the writer's turn, in which no desk may wait
/// for a message box.
class TurnWatch final : public ModalPresenter {
 public:
  TurnWatch() { SetModalPresenter(this); }
  TurnWatch(const TurnWatch&) = delete;
  TurnWatch& operator=(const TurnWatch&) = delete;
  ~TurnWatch() override { SetModalPresenter(&next_); }

  int RunMessage(const MessageRequest& request) override {
    if (HostDB->GetConnection().InTransaction()) shown_in_turn_ += request.text + u';';
    return next_.RunMessage(request);
  }
  void RunForm(TForm& form) override { next_.RunForm(form); }
  std::optional<QString> RunInput(const InputRequest& request) override { return next_.RunInput(request); }
  FileAnswer RunFileDialog(const FileRequest& request) override { return next_.RunFileDialog(request); }
  std::optional<QColor> RunColorDialog(const QColor& color) override { return next_.RunColorDialog(color); }
  std::optional<QFont> RunFontDialog(const QFont& font) override { return next_.RunFontDialog(font); }
  bool RunOther(const QString& name, const std::function<bool()>& show) override { return next_.RunOther(name, show); }

  /// The texts, each followed by ';'.
  const QString& ShownInTurn() const { return shown_in_turn_; }

 private:
  ModalPresenter& next_ = Modals();
  QString shown_in_turn_;
};

}  // namespace pelmora
