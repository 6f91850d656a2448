#include "frame/frame_classes.h"

#include "controls/control_classes.h"
#include "frame/grids/column_dialog.h"
#include "frame/main/main_form.h"
#include "frame/main/options_dialog.h"
#include "frame/windows/mail_templates.h"
#include "frame/windows/messages.h"
#include "frame/windows/panel_popup.h"
#include "frame/windows/wait_notice.h"
#include "platform/report/report.h"

namespace pelmora {

void RegisterFrameClasses() {
  RegisterControlClasses();
  RegisterReportEngineClasses();
  RegisterClasses<TfdMainForm, TfPMCSet, TfSetColum, TMsg2, TfrmPopForm, TTiShi1, TfrmSetMail>();
}

}  // namespace pelmora
