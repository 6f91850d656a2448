// pelmora-formats DIR: derives the formats with which the program prints until someone designs others, and lists
// them in DIR/formats.qrc for the program to carry.
//
//   prints/<form>.frf   a document kind's row "标准格式" in PRINTS, which `pelmora init` lays
//   cfg/<form>.frf      a record editor's file, which the program lays in cfg/ when it is missing
//   cfg/biaoBaseClass.frf  the report that prints any grid
//
// Each form is made on an empty factory with every right, so that its formats hold every field and column;
// printing leaves out what the user may not see.

#include <cstdio>

#include "docbase/document_form.h"
#include "frame/host_objects.h"
#include "frame/printing/standard_formats.h"
#include "gallery/form_tour.h"
#include "planning/planning_classes.h"
#include "platform/core/files.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"
#include "platform/ui/modal.h"
#include "reportbase/record_editor.h"

namespace pelmora {
namespace {

/// Nobody is there to answer, and a form that asks anything while it is made is a fault of the build.
class Refusals : public ModalPresenter {
 public:
  void RunForm(TForm& form) override { throw Exception("opens " + form.ClassName()); }
  int RunMessage(const MessageRequest& request) override { throw Exception("asks: " + request.text); }
};

QByteArray FormatOf(TForm& form) {
  if (auto* document = dynamic_cast<TfdCustomBaseClass*>(&form)) return document->StandardFormat();
  if (auto* editor = dynamic_cast<TbasedataForm*>(&form)) return editor->StandardFormat();
  return {};
}

int MakeFormats(const QString& folder) {
  TourHost host(WithSample::kNo);
  Refusals refusals;
  SetModalPresenter(&refusals);
  KeepHostObjects(host->AttachInfo());
  RegisterPlanningClasses();

  QStringList files = {"cfg/biaoBaseClass.frf"};
  WriteFile(folder + "/cfg/biaoBaseClass.frf", MakeGridFormat(), MissingFolders::kMake);
  for (const TClass* type : ShowableForms()) {
    const bool is_document = type->InheritsFrom(TfdCustomBaseClass::Class());
    if (!is_document && !type->InheritsFrom(TbasedataForm::Class())) continue;
    const Owned<TForm> form(Application().CreateForm(*type));
    form->Show();
    const QString file = (is_document ? "prints/" : "cfg/") + form->Name() + ".frf";
    if (files.contains(file)) throw Exception(type->Name() + " has the name of another form: " + form->Name());
    WriteFile(folder + u'/' + file, FormatOf(*form), MissingFolders::kMake);
    files += file;
  }
  SetModalPresenter(nullptr);

  files.sort();
  QString list = "<RCC><qresource prefix=\"/formats\">\n";
  for (const QString& file : files) list += "<file>" + file + "</file>\n";
  WriteFile(folder + "/formats.qrc", (list + "</qresource></RCC>\n").toUtf8());
  return 0;
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    fputs("usage: pelmora-formats DIR\n", stderr);
    return 2;
  }
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  try {
    return pelmora::MakeFormats(QCoreApplication::arguments()[1]);
  } catch (const std::exception& error) {
    fprintf(stderr, "pelmora-formats: %s\n", qUtf8Printable(pelmora::ErrorMessage(error)));
    return 1;
  }
}
