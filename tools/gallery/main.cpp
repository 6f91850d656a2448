// pelmora-gallery DIR: opens every form on the sample factory, without a display, and saves DIR/<Class>.png.

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <cstdio>

#include "controls/data/protocol.h"
#include "gallery/form_tour.h"
#include "host/window/host_window.h"
#include "platform/core/files.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/action.h"
#include "platform/ui/application.h"
#include "platform/ui/inspection.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"

namespace pelmora {
namespace {

/// Nobody is there to answer.
class Complaints : public ModalPresenter {
 public:
  // Prints one line under the current subject and counts it. The count decides the exit status, so
  // a single call makes the whole run end with 1.
  void Add(const QString& text) {
    fprintf(stderr, "%s: %s\n", qUtf8Printable(subject), qUtf8Printable(text));
    ++count;
  }

  // With no handler in on_form, a form opened modally counts as a complaint and the call returns
  // at once, so the tour goes on.
  void RunForm(TForm& form) override { on_form ? on_form(form) : Add("opens " + form.ClassName()); }
  // Answers mrCancel without waiting, and the message itself counts as a complaint.
  int RunMessage(const MessageRequest& request) override {
    Add(request.text);
    return mrCancel;
  }

  // Set before each step, since Add puts it in front of whatever that step reports.
  QString subject;
  int count = 0;
  /// Takes the modal windows that a scene opens, in place of complaining of them.
  std::function<void(TForm&)> on_form;
};

// A control of that name wins over an action. If the form has neither, nothing happens and nothing
// is reported.
void Click(TForm& form, const QString& name) {
  if (auto* control = form.FindComponent<TControl>(name)) return control->Click();
  if (auto* action = form.FindComponent<TAction>(name)) action->Execute();
}

/// The key with which a box opens its picker, pressed in it.
void PressShortCut(TForm& form, const QString& name) {
  auto* box = form.FindComponent<TWinControl>(name);
  if (!box) return;
  box->SetFocus();
  // Only the first stroke of the sequence is sent.
  const QKeyCombination stroke = QKeySequence::fromString(GetPropertyText(*box, "ShortCutKey"))[0];
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent key(type, stroke.key(), stroke.keyboardModifiers());
    // Looked up anew for each event, because handling the press may move the focus before the
    // release is sent.
    QWidget* holder = box->Widget()->window()->focusWidget();
    QCoreApplication::sendEvent(holder ? holder : box->Widget(), &key);
  }
}

/// The small windows that show only what they are given, opened as a planner meets them.
void ShowScenes(const QString& folder, Complaints& complaints, Connection& database) {
  complaints.on_form = [&](TForm& form) { SavePicture(form, folder + u'/' + form.ClassName() + ".png"); };
  // The handler refers to this function's arguments, so it must be gone when the function ends,
  // also by an exception.
  const ScopeExit done([&] { complaints.on_form = nullptr; });

  complaints.subject = "the analysis options";
  // The form is a temporary that lives until the end of this statement, long enough for the click
  // and the picture taken during it.
  Click(*ShowWithData(*FindClass("TfdDDMrpDan"), database), "btnOptions");

  complaints.subject = "a condition template";
  database.Execute({"INSERT INTO BILLBIAOQRYB (owner, modalname, modalfilter) VALUES (?, ?, ?)",
                    {"fbDDQLBiao", "按订单和交货时间", "订单号=[订单号] AND 交货时间>=[交货时间]"}});
  // Held in a variable because the menu and its item are used after this statement.
  const Owned<TForm> report = ShowWithData(*FindClass("TfbDDQLBiao"), database);
  if (auto* templates = report->FindComponent<TPopupMenu>("popmenuQryFilter")) {
    if (TMenuItem* item = templates->Items()->Find("按订单和交货时间")) item->Click();
  }

  complaints.subject = "a report's columns";
  Click(*ShowWithData(*FindClass("TfbLLALLB"), database), "aSetColumn");

  const Owned<TForm> order = ShowWithData(*FindClass("TfdCDD"), database);
  complaints.subject = "the mail templates";
  for (const char* name : {"订单确认", "交期催促"}) {
    // Stored under the form's own name as owner. The first subject becomes "采购订单 [订单号] 订单确认".
    database.Execute({"INSERT INTO MAILMODELB (owner, Name, subject) VALUES (?, ?, ?)",
                      {order->Name(), name, QString("采购订单 [订单号] ") + name}});
  }
  Click(*order, "aMailModel");

  complaints.subject = "the suppliers to pick from";
  Click(*order, "aNew");
  PressShortCut(*order, "cGYS");

  complaints.subject = "the BOM check";
  // An assembly that is made of the product it goes into, as a slip of the hand makes one.
  const QString assembly_bom = database
                                   .QueryValue(
                                       "SELECT MIN(b.编号) FROM BOMDB b JOIN BOMDB_ITEM i ON i.子件编号=b.产品编号"
                                       " WHERE i.编号='CP-FS40->A'")
                                   .ToText();
  database.Execute({"INSERT INTO BOMDB_ITEM (编号, 子件编号, 用量) VALUES (?, 'CP-FS40', 1)", {assembly_bom}});
  const Owned<TForm> check(Application().CreateForm(*FindClass("TfrmDctBom")));
  check->Show();
  Click(*check, "btnStart");
  // Saved here because the form is opened with Show, which does not go through on_form.
  SavePicture(*check, folder + "/TfrmDctBom.png");

  complaints.subject = "a question";
  const Owned<TForm> question(Application().CreateForm(*FindClass("TMsg2")));
  question->FindComponent<TControl>("Label1")->SetCaption("已经存在此栏位格式,更新吗?");
  // A yes replaces the stored layout, so Enter says no, as the program asks it.
  SetPropertyText(*question, "DefaultResult", QString::number(mrNo));
  question->Show();
  SavePicture(*question, folder + "/TMsg2.png");
}

/// Within one panel the focus should move as one reads: along a row, then down to the next.
QStringList TabOrderFaults(const TForm& form) {
  QStringList faults;
  const TWinControl* previous = nullptr;
  for (const TWinControl* control : form.TabOrderList()) {
    if (!control->CanFocus() || !control->TabStop() || control->AcceptsControls() || control->Name().isEmpty())
      continue;
    // Only direct neighbours in the tab order are compared. Controls skipped above leave previous
    // as it was, while a step into another parent is not judged.
    if (previous && previous->Parent() == control->Parent()) {
      const QRect from = previous->BoundsRect(), to = control->BoundsRect();
      // Tops may differ by less than half the previous control's height. With a top of 100 and a
      // height of 24, a control at 108 is in the same row and must not lie further left, while one
      // at 80 is above the limit of 88 and is a fault.
      const bool same_row = qAbs(to.top() - from.top()) < from.height() / 2;
      if (to.top() < from.top() - from.height() / 2 || (same_row && to.left() < from.left()))
        faults << QString("the focus goes back from %1 to %2").arg(previous->Name(), control->Name());
    }
    previous = control;
  }
  return faults;
}

int MakeGallery(const QString& folder, const QStringList& only) {
  // Declared first so that it is destroyed last, after the module and the window that use its
  // host.
  TourHost tour(WithSample::kYes);
  Host& host = *tour;
  Complaints complaints;
  // Installed before the window exists, so that whatever it opens modally also ends up in
  // complaints.
  SetModalPresenter(&complaints);
  const LoadedModule module(host);
  const Owned<THostWindow> window = CreateOwned<THostWindow>(host, module, "pelmora.db");
  window->Show();
  Application().ProcessMessages();
  SavePicture(*window, folder + "/TfdMainForm.png");
  // Runs before the loop, so that the forms shown there find the stored analyses.
  complaints.subject = "the analyses";
  Guarded([&] { AnalyseSample(host.Database().GetConnection()); });

  for (const TClass* type : ShowableForms()) {
    // An empty list means every form. The main window and the scenes are pictured whatever the
    // list holds.
    if (!only.isEmpty() && !only.contains(type->Name())) continue;
    complaints.subject = type->Name();
    Guarded([&] {
      const Owned<TForm> form = ShowWithData(*type, host.Database());
      // An MDI child is pictured inside the main window, but the file still bears the child's
      // class name.
      SavePicture(form->FormStyle() == fsMDIChild ? *window : *form, folder + u'/' + type->Name() + ".png");
      for (const QString& fault : LayoutFaults(*form) + TabOrderFaults(*form)) complaints.Add(fault);
    });
  }
  // Comes last because the scenes add rows to the database, among them a BOM that contains itself,
  // which the pictures above should not show.
  Guarded([&] { ShowScenes(folder, complaints, host.Database().GetConnection()); });
  SetModalPresenter(nullptr);
  return complaints.count > 0;
}

}  // namespace
}  // namespace pelmora

// Exits with 0 when nothing complained, 1 after a complaint or an exception, and 2 for wrong
// usage. A first argument that begins with a dash, such as --help, prints the usage too.
int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    fputs("usage: pelmora-gallery DIR [CLASS...]\n", stderr);
    return 2;
  }
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  // Qt can give the arguments only once the application exists. With DIR alone, sliced(2) is an
  // empty list, which selects every form.
  const QStringList arguments = QCoreApplication::arguments();
  try {
    return pelmora::MakeGallery(arguments[1], arguments.sliced(2));
  } catch (const std::exception& error) {
    fprintf(stderr, "pelmora-gallery: %s\n", error.what());
    return 1;
  }
}
