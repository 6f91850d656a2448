// pelmora-gallery DIR: opens every form on the sample factory, without a display, and saves DIR/<Class>.png.

#include <cstdio>

#include "gallery/form_tour.h"
#include "host/window/host_window.h"
#include "platform/core/files.h"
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

  for (const TClass* type : ShowableForms()) {
    if (!only.isEmpty() && !only.contains(type->Name())) continue;
    complaints.subject = type->Name();
    Guarded([&] {
      const Owned<TForm> form = ShowWithData(*type, host.Database());
      SavePicture(form->FormStyle() == fsMDIChild ? *window : *form, folder + u'/' + type->Name() + ".png");
      for (const QString& fault : LayoutFaults(*form)) complaints.Add(fault);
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
