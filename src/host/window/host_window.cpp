#include "host/window/host_window.h"

#include "host/window/rights_dialog.h"
#include "hostapi/form_roles.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/group_bar.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/ui/pages.h"
#include "platform/ui/panel.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(THostWindow) {
  DEFINITION("host_window");
  HANDLER(tabHomeResize);
  HANDLER(mnuRightsClick);
  HANDLER(mnuExitClick);
}

void THostWindow::Construct() {
  Inherited::Construct();
  Application().SetMainForm(this);
  EmbedModule();
  mnuRights->SetVisible(host_.User() == kAdministrator);

  const QString company = host_.Settings().Value("companyname");
  SetCaption("Pelmora " + Trim(module_.Title()) + (company.isEmpty() ? "" : " - " + company));
  paneUser->SetCaption(host_.User());
  paneDate->SetCaption(host_.Settings().Value("systemdate"));
  paneDatabase->SetCaption(database_name_);
  paneNews->SetCaption(Application().StatusText());
  Application().OnStatus = [window = Weak<THostWindow>(this)](const QString& text) {
    if (window) window->paneNews->SetCaption(text);
  };
}

void THostWindow::EmbedModule() {
  const tdModuleInfo& parts = module_.Info();
  parts.group_bar->SetParent(palSide);
  parts.group_bar->SetAlign(alClient);

  for (TMenuItem* menu : std::vector(parts.menu_items->Items())) MainMenu->Items()->Add(menu);
  tabHome->SetCaption(parts.rights_pages->Page(0)->Caption());

  const int margin = palCard->BorderWidth() + 1;
  palCard->SetSize(parts.main_panel->Width() + 2 * margin, parts.main_panel->Height() + 2 * margin);
  parts.main_panel->SetParent(palCard);
  parts.main_panel->SetAlign(alClient);
  parts.main_panel->Show();
  tabHomeResize();

  for (TWinControl* control : parts.main_panel->TabOrderList()) {
    if (control->Action()) host_.Settings().Slots().navigation_buttons.push_back(control);
  }
}

void THostWindow::tabHomeResize() {
  if (!palCard) return;
  palCard->SetLeft(std::max((tabHome->Width() - palCard->Width()) / 2, 0));
  palCard->SetTop(std::max((tabHome->Height() - palCard->Height()) / 2, 0));
}

void THostWindow::Greet() {
  for (const tdStartupForm& entry : std::exchange(host_.Settings().Slots().startup_forms, {})) OpenStartupForm(entry);
  if (!module_.IsUsable()) ShowMessage("您还没有本模块的任何权限,请联系管理员.");
  ShowNotices();
}

void THostWindow::OpenStartupForm(const tdStartupForm& entry) {
  TForm* form = Application().CreateForm(*entry.form_class);
  const bool lacks_right = form->Tag() > 0 && !host_.Settings().Rights().Has(form->Tag());
  if (lacks_right || form->Tag() == kRefusedTag) return form->Release();
  form->Show();
  if (auto* report = dynamic_cast<ReportRole*>(form)) {
    report->SetFilter(Sql(entry.filter));
    report->RefreshData();
  }
}

void THostWindow::ShowNotices() {
  constexpr int kNoticesInABox = 15;
  const QList<Host::Notice> notices = host_.Notices();
  for (int first = 0; first < notices.size(); first += kNoticesInABox) {
    const QList<Host::Notice> shown = notices.mid(first, kNoticesInABox);
    QStringList lines;
    for (const Host::Notice& notice : shown) lines += notice.text;
    ShowMessage(lines.join(u'\n'));
    host_.ForgetNotices(shown);
  }
}

bool THostWindow::CloseQuery() {
  const std::vector<TForm*> children = Application().ChildForms();
  for (const Weak<TForm>& child : std::vector<Weak<TForm>>(children.begin(), children.end())) {
    if (!child || !child->Visible()) continue;
    child->BringToFront();
    child->Close();
    if (child && child->Visible()) return false;
  }
  return Inherited::CloseQuery();
}

void THostWindow::mnuRightsClick() { CreateOwned<TRightsDialog>(host_, *module_.Info().rights_pages)->ShowModal(); }

}  // namespace pelmora
