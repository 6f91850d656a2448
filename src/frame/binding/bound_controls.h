// Reaches the controls of a form by the field they are bound to, and components by their name.
// Field names are compared exactly, and a tool bar's controls are never found.
#pragma once

#include <vector>

#include "platform/core/variant.h"
#include "platform/ui/control.h"

namespace pelmora {

class DataSet;
class TkvFormAttr;

/// Null entries are passed over.
using ControlList = std::vector<TWinControl*>;

/// Empty for a control that is bound to no field.
QString BoundFieldName(TControl& control);
/// The control's value as text.
QString BoundTextOf(TControl& control);

/// The children that take part in the messages: windowed controls, and labels that are bound to a field.
std::vector<TControl*> DataChildrenOf(const TControl& container);

/// Sends the message to the control and its children (to all descendants if `recursive`) until one answers
/// `stop_value`. Answers the last answer.
int SendMessageToControls(TControl* control, int message, const TParam& wparam, const TParam& lparam, int stop_value,
                          bool recursive);
/// `stop_value` as soon as one list entry answers it, else 0.
int SendMessageToControlList(const ControlList& controls, int message, const TParam& wparam, const TParam& lparam,
                             int stop_value, bool recursive);

TControl* FindControlByFieldName(TControl* container, const QString& field_name, bool recursive);
TControl* FindControlByFieldNameInList(const ControlList& containers, const QString& field_name, bool recursive);
/// Passes over the first `counter` children that it visits, and counts `counter` down for each.
TControl* FindControlByFieldNameFrom(TControl* container, const QString& field_name, int& counter, bool deep);

/// False when none of the containers directly holds such a control.
bool SetControlTextByFieldName(const ControlList& containers, const QString& field_name, const QString& text);

/// Has each control that is bound to one of the fields load from the current record.
void LoadRecordToControls(TControl* container, DataSet* data_set);

/// A property that the object does not publish raises.
bool GetPropText(const TObject& object, const QString& property, Variant& value);
/// "component@property". False when `owner` has no such component.
bool GetComponentPropText(const TComponent& owner, const QString& reference, Variant& value);
/// "component@property@value"
void SetComponentPropText(const TComponent& owner, const QString& reference);

/// Keeps the state of the visible edits, boxes, lists and speed buttons in the form's attribute file.
void SaveControlsToFormAttr(TWinControl& container, TkvFormAttr& attributes);

/// Null outside the container's tab order.
TWinControl* GetTabOrderControl(const TWinControl& container, int index);
inline TWinControl* FindNextTabControl(const TWinControl& container, const TWinControl* current, bool forward,
                                       bool tab_stops_only, bool children_only) {
  return container.FindNextControl(current, forward, tab_stops_only, children_only);
}

}  // namespace pelmora
