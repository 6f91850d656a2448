/*
 * Hands the classes of the controls to RegisterClasses in two groups, the general ones and the
 * data-bound ones, and leaves the grids to RegisterGridClasses.
 */
#include "controls/control_classes.h"

#include "controls/blinking_pane.h"
#include "controls/data/data_combo_boxes.h"
#include "controls/data/data_controls.h"
#include "controls/data/data_image.h"
#include "controls/data/form_attributes.h"
#include "controls/data/mail_control.h"
#include "controls/data/table_info.h"
#include "controls/edits/combo_tree.h"
#include "controls/edits/spin_edit.h"
#include "controls/grid/grid_classes.h"
#include "controls/popups/calendar.h"
#include "controls/popups/clock.h"

namespace pelmora {

void RegisterControlClasses() {
  RegisterClasses<TkvMaskEdit, TkvEdit, TkvMemo, TkvSpinEdit, TkvSpinButton, TkvPopupMemo, TkvCDBInplaceGridComboBox,
                  TkvComboBox, TkvComboListBox, TkvComboTree, TkvPopupCalendar, TkvCalendar, TkvClock, TkvFormAttr,
                  TFlatGlyphstatus, TkvMapiControl>();
  // Base classes that only serve for deriving stay out: TCDBInplaceGridComboBox is listed, its
  // parent TCDBCustomInplaceComboGrid is not.
  RegisterClasses<TCDBEdit, TCDBMemo, TCDBLabel, TCDBCheckBox, TCDBComboBox, TCDBInplaceGridComboBox,
                  TCDBDateTimePicker, TCDBLimitImage, TCDBInfo, TCDBBillInfo2>();
  RegisterGridClasses();
}

}  // namespace pelmora
