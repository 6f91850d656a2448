#include "gallery/form_tour.h"

#include "controls/data/protocol.h"
#include "host/database/sample.h"
#include "hostapi/form_roles.h"
#include "platform/core/files.h"
#include "platform/ui/application.h"

namespace pelmora {
namespace {

bool IsShowable(const TClass& type) {
  return type.InheritsFrom(TForm::Class()) && type.CanCreate() && !type.Definition().isEmpty() &&
         !type.Name().contains("base", Qt::CaseInsensitive) && !type.InheritsFrom("TfdBasePluninForm");
}

/// Its query only asks the user to tick orders.
bool NeedsChoices(const TClass& report) { return report.InheritsFrom("TfbCPCBDBBiao"); }

/// Reports that find nothing until one thing is chosen are given one of the sample's.
constexpr struct {
  const char *report, *control, *text;
} kChoices[] = {
    {"TfbDDWLLYBiao", "cbxDD", "SO-1002"}, {"TfCPCBList", "cBH", "CP-FS40->A"}, {"TfbYZLInBomBiao", "cPM", "YL-304"}};

void Choose(TForm& report) {
  for (const auto& [name, control, text] : kChoices) {
    if (report.ClassName() == name) report.FindComponent(control)->Perform(CDBSetText, QString(text));
  }
}

QString LastStoredNumber(const TForm& document, Connection& database) {
  const TComponent* kind = document.FindComponent("FILEINFO");
  if (!kind) return {};
  return database
      .QueryValue(
          Sql("SELECT MAX(" + GetPropertyText(*kind, "KeyFieldName") + ") FROM " + GetPropertyText(*kind, "TableName")))
      .ToText();
}

}  // namespace

std::unique_ptr<Connection> TourHost::Install(const QString& home, WithSample sample) {
  SetHomeFolder(home);
  InstallDatabase(HomePath("pelmora.db"), sample);
  if (sample == WithSample::kYes) LaySampleSettings(home);
  return OpenDatabase(HomePath("pelmora.db"));
}

std::vector<const TClass*> ShowableForms() {
  std::vector<const TClass*> forms = RegisteredClasses();
  std::erase_if(forms, [](const TClass* type) { return !IsShowable(*type); });
  return forms;
}

Owned<TForm> ShowWithData(const TClass& form_class, Connection& database) {
  Owned<TForm> form(Application().CreateForm(form_class));
  form->Show();
  if (auto* report = dynamic_cast<ReportRole*>(form.get()); report && !NeedsChoices(form_class)) {
    Choose(*form);
    report->RunQuery();
  }
  if (auto* document = dynamic_cast<DocumentRole*>(form.get())) {
    if (const QString number = LastStoredNumber(*form, database); !number.isEmpty()) document->OpenBill(number);
  }
  Application().ProcessMessages();
  return form;
}

}  // namespace pelmora
