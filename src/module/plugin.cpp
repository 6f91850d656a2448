// The library's only entry, and the plug-in object through which the host drives the module.

#include "hostapi/plugin.h"

#include "controls/library_texts.h"
#include "docbase/attachment_watcher.h"
#include "frame/host_objects.h"
#include "frame/main/action_rights.h"
#include "frame/main/main_form.h"
#include "planning/planning_classes.h"
#include "platform/report/report.h"
#include "platform/ui/action.h"
#include "platform/ui/application.h"
#include "platform/ui/group_bar.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/pages.h"

namespace pelmora {
namespace {

/// Host and module link the same platform library, so there is one application object and nothing to swap.
class TPlunClass final : public TtdPlunInterface {
 public:
  void GetModuleInfo(tdModuleInfo* info) override {
    info->group_bar = ModuleMainForm->GroupBar;
    info->menu_items = ModuleMainForm->MainMenu->Items();
    info->main_panel = ModuleMainForm->palMain;
    info->rights_pages = ModuleMainForm->palQX;
    info->action_list = ModuleMainForm->ActionList1;
    *info->title = ModuleMainForm->Label1->Caption();
  }

  TForm* Attach(tdAttachInfo* info) override {
    KeepHostObjects(*info);
    ClearLeftoverWorkingCopies();
    SetReportDesigner(info->report_designer);
    initCodePage(SystemSetting("codepage", kDefaultCodePage));
    RegisterPlanningClasses();
    ModuleMainForm = info->application->CreateForm<TfdMainForm>();
    return ModuleMainForm;
  }

  int ApplyRights() override {
    return ApplyActionRights(*ModuleMainForm->ActionList1, HostSettings->Rights()) ? kUsable : kNotUsable;
  }
};

}  // namespace
}  // namespace pelmora

/// The host owns the answer.
extern "C" pelmora::TtdPlunInterface* GetInterface() { return std::make_unique<pelmora::TPlunClass>().release(); }
