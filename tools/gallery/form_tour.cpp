#include "gallery/form_tour.h"

#include "controls/data/protocol.h"
#include "host/database/sample.h"
#include "hostapi/form_roles.h"
#include "platform/core/files.h"
#include "platform/ui/action.h"
#include "platform/ui/application.h"
#include "platform/ui/list_box.h"
#include "platform/ui/modal.h"

namespace pelmora {
namespace {

bool IsShowable(const TClass& type) {
  return type.InheritsFrom(TForm::Class()) && type.CanCreate() && !type.Definition().isEmpty() &&
         !type.Name().contains("base", Qt::CaseInsensitive) && !type.InheritsFrom("TfdBasePluninForm");
}

/// Forms that find nothing until one thing is chosen are given one of the sample's. A report then runs its query; any
/// other form is asked by its button.
constexpr struct {
  const char *form, *control, *text, *button;
} kChoices[] = {{"TfbDDWLLYBiao", "cbxDD", "SO-1002", nullptr},
                {"TfCPCBList", "cBH", "CP-FS40->A", nullptr},
                {"TfBomList", "cBH", "CP-FS40->A", nullptr},
                {"TfbYZLInBomBiao", "cPM", "YL-304", nullptr},
                {"TfChangYZLInBom", "cPM", "YL-304", "BitBtn3"}};

/// The price comparison lists a product's orders when Enter is pressed in its box, and compares those ticked. Its
/// query only asks for orders when none has been analysed.
bool TickOrdersToCompare(TForm& form) {
  if (form.ClassName() != "TfbCPCBDBBiao") return true;
  auto& product = *form.FindComponent<TWinControl>("cPM");
  product.Perform(CDBSetText, QString("CP-FS40"));
  int key = Qt::Key_Return;
  product.OnKeyDown(&product, key, {});
  auto& orders = *form.FindComponent<TCheckListBox>("chklstDD");
  for (int index = 0; index < orders.Items().Count(); ++index) orders.SetChecked(index, true);
  return orders.Items().Count() > 0;
}

/// Whether the form has what its query asks for.
bool Choose(TForm& form) {
  for (const auto& [name, control, text, button] : kChoices) {
    if (form.ClassName() != name) continue;
    form.FindComponent(control)->Perform(CDBSetText, QString(text));
    if (button) form.FindComponent<TControl>(button)->Click();
  }
  return TickOrdersToCompare(form);
}

QString LastStoredNumber(const TForm& document, Connection& database) {
  const TComponent* kind = document.FindComponent("FILEINFO");
  if (!kind) return {};
  return database
      .QueryValue(
          Sql("SELECT MAX(" + GetPropertyText(*kind, "KeyFieldName") + ") FROM " + GetPropertyText(*kind, "TableName")))
      .ToText();
}

/// Answers the picker of a form with its OK button, on whatever line the picker has chosen; anything else goes on.
class TakesWhatIsOffered final : public ModalPresenter {
 public:
  explicit TakesWhatIsOffered(TForm& form) : form_(form) { SetModalPresenter(this); }
  TakesWhatIsOffered(const TakesWhatIsOffered&) = delete;
  TakesWhatIsOffered& operator=(const TakesWhatIsOffered&) = delete;
  ~TakesWhatIsOffered() override { SetModalPresenter(&next_); }

  void RunForm(TForm&) override { form_.FindComponent<TControl>("btnOk")->Click(); }
  int RunMessage(const MessageRequest& request) override { return next_.RunMessage(request); }
  std::optional<QString> RunInput(const InputRequest& request) override { return next_.RunInput(request); }
  FileAnswer RunFileDialog(const FileRequest& request) override { return next_.RunFileDialog(request); }
  std::optional<QColor> RunColorDialog(const QColor& color) override { return next_.RunColorDialog(color); }
  std::optional<QFont> RunFontDialog(const QFont& font) override { return next_.RunFontDialog(font); }
  bool RunOther(const QString& name, const std::function<bool()>& show) override { return next_.RunOther(name, show); }

 private:
  TForm& form_;
  ModalPresenter& next_ = Modals();
};

/// A plan of the first open order line on offer.
void Plan() {
  const Owned<TForm> plan(Application().CreateForm(*FindClass("TfdMPSDan3")));
  plan->Show();
  {
    const TakesWhatIsOffered picker(*plan);
    plan->FindComponent<TControl>("SpeedButton1")->Click();
  }
  plan->FindComponent<TControl>("btnRunFX")->Click();
  plan->FindComponent<TAction>("aSave")->Execute();
}

void Analyse(const char* form_class, const char* order_box, const QString& order, const char* run_button) {
  const Owned<TForm> analysis(Application().CreateForm(*FindClass(form_class)));
  analysis->Show();
  analysis->FindComponent(order_box)->Perform(CDBSetText, order);
  analysis->FindComponent<TControl>(run_button)->Click();
  analysis->FindComponent<TAction>("aSave")->Execute();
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
  const bool can_query = Choose(*form);
  if (auto* report = dynamic_cast<ReportRole*>(form.get()); report && can_query) report->RunQuery();
  if (auto* document = dynamic_cast<DocumentRole*>(form.get())) {
    if (const QString number = LastStoredNumber(*form, database); !number.isEmpty()) document->OpenBill(number);
  }
  Application().ProcessMessages();
  return form;
}

void AnalyseSample(Connection& database) {
  Analyse("TfdDDMrpDan", "cbxDD", "SO-1002", "btnRunFX");
  Analyse("TfdZLMrp3Dan", "cbxZLD", database.QueryValue("SELECT MAX(制令单号) FROM SCKD3B").ToText(), "Button5");
  Plan();
}

}  // namespace pelmora
