// The messages by which forms load, save and clear controls without knowing their classes, and by
// which controls ask their form to run a script. Sent with `control->Perform(number, w, l)`.
// A control that has no use for a message answers 0.
#pragma once

#include <functional>

#include "platform/ui/component.h"

namespace pelmora {

class DataSet;
class TForm;

// From a form to a control. A cell travels as QPoint(column, row).

/// WParam: the DataSet*, editing or inserting. LParam: a group, which only the controls with that
/// Tag answer. Result: kDataDone or kDataFailed.
inline constexpr int CDBSaveData = 1058;
/// The same, to load from the current record.
inline constexpr int CDBGetData = 1059;
/// A combo box adds its text to its list.
inline constexpr int CDBAppendItemText = 1060;
inline constexpr int CDBClearData = 1061;
/// Result: the text. A control without a binding answers no text (`IsText()` is false).
inline constexpr int CDBGetFieldName = 1062;
/// Result: the text.
inline constexpr int CDBGetText = 1063;
/// WParam: the text. LParam: for a grid, the column; its key column unless from 1 to 1000.
inline constexpr int CDBSetText = 1065;
/// WParam: the Field* to write. LParam: for a grid, the cell.
inline constexpr int CDBSaveFieldData = 1066;
/// The drop-down lists are stale.
inline constexpr int CDBScriptChanged = 1074;

// From a control to its form. WParam: the control. LParam: the script.

/// Fill my drop-down list. After the result 0 the control no longer counts its list as stale.
inline constexpr int CDBInitScript = 1064;
/// My text was chosen. From a grid, LParam is the cell.
inline constexpr int CDBAfterSetText = 1067;
/// My value was written.
inline constexpr int CDBAfterSave = 1068;

// To a grid. LParam: the column.

inline constexpr int WMRemovesameCol = 1125;
/// WParam: 0 for ascending.
inline constexpr int WMSortCol = 1126;
inline constexpr int WMCollectTotal = 1127;

/// From a popup window to the control it belongs to: close me. When a press outside the popup is
/// the reason, WParam is 1 and LParam its place on the screen.
inline constexpr int KVDropUp = 3028;

inline constexpr int kDataDone = 0;
/// The control has already shown why.
inline constexpr int kDataFailed = 1;

/// The form that owns a control, or else the one it lies in; null without either.
TForm* OwningForm(TComponent& control);
/// Sends one of the three requests to the control's OwningForm and answers the result.
int AskOwningForm(TComponent& control, int request, TParam lparam);

/// Runs a load; an error is shown behind "读取数据失败,错误: ". Answers kDataDone or kDataFailed.
int ReportingLoadFailure(const std::function<void()>& load);
/// The same with "保存数据失败,错误: ".
int ReportingSaveFailure(const std::function<void()>& save);

}  // namespace pelmora
