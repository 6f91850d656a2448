// The fixture for the module's floors: a Desk whose objects the module has taken over.
//
//     class Requisition : public ModuleTest<RegisterDocumentClasses> {};
//     ON_BOTH_ENGINES(Requisition);
//     TEST_P(Requisition, TakesStock) { auto& slip = OpenDocument<TfdLLD>(); … }
#pragma once

#include "frame/host_objects.h"
#include "frame/windows/openers.h"
#include "platform/ui/application.h"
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

}  // namespace pelmora
