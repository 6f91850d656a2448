// pelmora-gallery DIR: opens every form on the sample factory, without a display, and saves DIR/<Class>.png.

#include <cstdio>

#include "controls/data/protocol.h"
#include "gallery/form_tour.h"
#include "host/window/host_window.h"
#include "platform/core/files.h"
#include "platform/ui/action.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"
#include "platform/ui/modal.h"

namespace pelmora {
namespace {

/// Nobody is there to answer.
class Complaints : public ModalPresenter {
 public:
  void Add(const QString& text) {
    fprintf(stderr, "%s: %s\n", qUtf8Printable(subject), qUtf8Printable(text));
    ++count;
  }

  void RunForm(TForm& form) override { Add("opens " + form.ClassName()); }
  int RunMessage(const MessageRequest& request) override {
    Add(request.text);
    return mrCancel;
  }

  QString subject;
  int count = 0;
};

/// Within one panel the focus should move as one reads: along a row, then down to the next.
QStringList TabOrderFaults(const TForm& form) {
  QStringList faults;
  const TWinControl* previous = nullptr;
  for (const TWinControl* control : form.TabOrderList()) {
    if (!control->CanFocus() || !control->TabStop() || control->AcceptsControls() || control->Name().isEmpty())
      continue;
    if (previous && previous->Parent() == control->Parent()) {
      const QRect from = previous->BoundsRect(), to = control->BoundsRect();
      const bool same_row = qAbs(to.top() - from.top()) < from.height() / 2;
      if (to.top() < from.top() - from.height() / 2 || (same_row && to.left() < from.left()))
        faults << QString("the focus goes back from %1 to %2").arg(previous->Name(), control->Name());
    }
    previous = control;
  }
  return faults;
}

/// The sample stores no analysis. One of each kind is made and saved through its window, as a planner would,
/// so that the analyses and the reports that read them show one.
void Analyse(const char* form_class, const char* order_box, const QString& order, const char* run_button) {
  const Owned<TForm> analysis(Application().CreateForm(*FindClass(form_class)));
  analysis->Show();
  analysis->FindComponent(order_box)->Perform(CDBSetText, order);
  analysis->FindComponent<TControl>(run_button)->Click();
  analysis->FindComponent<TAction>("aSave")->Execute();
}

int MakeGallery(const QString& folder, const QStringList& only) {
  TourHost tour(WithSample::kYes);
  Host& host = *tour;
  Complaints complaints;
  SetModalPresenter(&complaints);
  const LoadedModule module(host);
  const Owned<THostWindow> window = CreateOwned<THostWindow>(host, module, "pelmora.db");
  window->Show();
  Application().ProcessMessages();
  SavePicture(*window, folder + "/TfdMainForm.png");
  complaints.subject = "the analyses";
  Guarded([&] {
    Analyse("TfdDDMrpDan", "cbxDD", "SO-1002", "btnRunFX");
    Analyse("TfdZLMrp3Dan", "cbxZLD",
            host.Database().GetConnection().QueryValue("SELECT MAX(制令单号) FROM SCKD3B").ToText(), "Button5");
  });

  for (const TClass* type : ShowableForms()) {
    if (!only.isEmpty() && !only.contains(type->Name())) continue;
    complaints.subject = type->Name();
    Guarded([&] {
      const Owned<TForm> form = ShowWithData(*type, host.Database());
      SavePicture(form->FormStyle() == fsMDIChild ? *window : *form, folder + u'/' + type->Name() + ".png");
      for (const QString& fault : LayoutFaults(*form) + TabOrderFaults(*form)) complaints.Add(fault);
    });
  }
  SetModalPresenter(nullptr);
  return complaints.count > 0;
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    fputs("usage: pelmora-gallery DIR [CLASS...]\n", stderr);
    return 2;
  }
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  try {
    return pelmora::MakeGallery(arguments[1], arguments.sliced(2));
  } catch (const std::exception& error) {
    fprintf(stderr, "pelmora-gallery: %s\n", error.what());
    return 1;
  }
}
