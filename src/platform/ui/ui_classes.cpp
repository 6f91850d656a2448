/*
 * Registers the toolkit's forms, actions, menus, controls, timer and file dialogs through a single
 * function, so that a program can set them all up with one call.
 */
#include "platform/ui/action.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_time_picker.h"
#include "platform/ui/edit.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/group_bar.h"
#include "platform/ui/image.h"
#include "platform/ui/image_list.h"
#include "platform/ui/label.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/menu.h"
#include "platform/ui/panel.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/shapes.h"
#include "platform/ui/splitter.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/timer.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_tabs.h"

namespace pelmora {

// The six calls only group the classes by kind: forms with actions and menus, containers, texts
// and buttons, lists and value controls, bars, and at last drawing, timer and dialogs. A new class
// needs its header above and a place in one of the lists. TWinControl, though it publishes
// properties, is not listed.
void RegisterUiClasses() {
  RegisterClasses<TForm, TAction, TActionList, TImageList, TMenuItem, TPopupMenu, TMainMenu>();
  RegisterClasses<TPanel, TGroupBox, TScrollBox, TTabControl, TPageControl, TTabSheet, TWindowTabs>();
  RegisterClasses<TLabel, TEdit, TMemo, TButton, TBitBtn, TSpeedButton, TCheckBox, TRadioButton, TRadioGroup>();
  RegisterClasses<TComboBox, TDateTimePicker, TListBox, TCheckListBox, TListView, TTreeView, TProgressBar, TTrackBar>();
  RegisterClasses<TToolBar, TToolButton, TStatusBar, TStatusPane, TGroupBar, TGroup, TSplitter>();
  RegisterClasses<TImage, TBevel, TShape, TArrowLine, TPaintBox, TTimer, TOpenDialog, TSaveDialog>();
}

}  // namespace pelmora
