#include "platform/ui/action.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/image_list.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/panel.h"
#include "platform/ui/window_tabs.h"

namespace pelmora {

void RegisterUiClasses() {
  RegisterClasses<TForm, TAction, TActionList, TImageList, TMenuItem, TPopupMenu, TMainMenu>();
  RegisterClasses<TPanel, TGroupBox, TScrollBox, TTabControl, TPageControl, TTabSheet, TWindowTabs>();
  RegisterClasses<TLabel, TEdit, TMemo, TButton, TBitBtn, TSpeedButton, TCheckBox, TRadioButton, TRadioGroup>();
}

}  // namespace pelmora
