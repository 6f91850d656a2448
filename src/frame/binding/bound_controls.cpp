/*
 * Reaches controls through the messages CDBGetFieldName, CDBGetText, CDBSetText and CDBGetData, so
 * a caller need not know their classes. Message sending and the field searches walk the children
 * that DataChildrenOf yields; the searches go through SearchedChildrenOf, which also drops tool
 * bars. The functions for component properties go by name instead, with references split at the
 * separator. SaveControlsToFormAttr walks the plain child list and chooses by class what to keep.
 * No results are cached here, so a lookup asks the controls anew.
 */
#include "frame/binding/bound_controls.h"

#include "controls/data/data_aware.h"
#include "controls/data/form_attributes.h"
#include "controls/data/protocol.h"
#include "frame/binding/lists.h"
#include "platform/core/text.h"
#include "platform/db/data_set.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"

namespace pelmora {
namespace {

constexpr QChar kReferenceSeparator = u'@';

bool IsToolBar(const TControl& control) { return control.ClassName() == "TToolBar"; }

// An empty name must match nothing, since an unbound control answers an empty field name too and
// would be taken for a hit.
bool IsBoundTo(TControl& control, const QString& field_name) {
  return !field_name.isEmpty() && BoundFieldName(control) == field_name;
}

// Dropping a tool bar here cuts off its whole subtree, because the searches descend only through
// this list.
std::vector<TControl*> SearchedChildrenOf(const TControl& container) {
  std::vector<TControl*> children = DataChildrenOf(container);
  std::erase_if(children, [](const TControl* child) { return IsToolBar(*child); });
  return children;
}

/// The component that a reference names, and what stands behind its name.
std::pair<TComponent*, QString> SplitReference(const TComponent& owner, const QString& reference) {
  const QString whole = Trim(reference);
  const qsizetype at = whole.indexOf(kReferenceSeparator);
  // Refuses both a missing separator (-1) and an empty component name (0); the caller then gets a
  // null component.
  if (at < 1) return {};
  // Only the first separator splits: "edName@Text@a" gives the component edName and the rest
  // "Text@a", which SetComponentPropText splits once more.
  return {owner.FindComponent(whole.first(at)), whole.sliced(at + 1)};
}

void SaveState(TControl& control, TkvFormAttr& attributes) {
  const auto flag = [](bool on) { return on ? "true" : "false"; };
  const QString name = control.ClassName();
  // These tests compare the exact class name, while the casts further down also take derived
  // classes. A control that fits no branch writes no entry.
  if (name == "TComboBox" || name == "TCDBComboBox" || name == "TEdit" || name == "TCDBEdit") {
    attributes.AddAttr(&control, "Text", GetPropertyText(control, "Text"));
  } else if (name == "TCheckBox" || name == "TCDBCheckBox") {
    attributes.AddAttr(&control, "Checked", flag(static_cast<TCustomCheckBox&>(control).Checked()));
  } else if (auto* list = dynamic_cast<TCheckListBox*>(&control)) {
    // A comma text, the form from which ApplyListAttribute ticks the list again.
    attributes.AddAttr(&control, "list", GetCheckedItemsText(*list, ","));
  } else if (const auto* memo = dynamic_cast<TCustomMemo*>(&control)) {
    attributes.AddAttr(&control, "list", memo->Text());
  } else if (const auto* button = dynamic_cast<TSpeedButton*>(&control)) {
    attributes.AddAttr(&control, "down", flag(button->Down()));
  }
}

}  // namespace

QString BoundFieldName(TControl& control) { return control.Perform(CDBGetFieldName).Text(); }
QString BoundTextOf(TControl& control) { return control.Perform(CDBGetText).Text(); }

std::vector<TControl*> DataChildrenOf(const TControl& container) {
  const auto* parent = dynamic_cast<const TWinControl*>(&container);
  if (!parent) return {};
  std::vector<TControl*> children = parent->Controls();
  std::erase_if(children,
                [](TControl* child) { return !dynamic_cast<TWinControl*>(child) && !dynamic_cast<DataAware*>(child); });
  return children;
}

int SendMessageToControls(TControl* control, int message, const TParam& wparam, const TParam& lparam, int stop_value,
                          bool recursive) {
  if (!control) return 0;
  int answer = control->Perform(message, wparam, lparam).Number();
  // Taken after the control has handled the message, so children that its handler added or removed
  // are accounted for.
  const std::vector<TControl*> children = DataChildrenOf(*control);
  // A handler may free a control that is still to come.
  for (const Weak<TControl>& child : std::vector<Weak<TControl>>(children.begin(), children.end())) {
    // Tested before each send, so the control's own answer can already end the round. With a stop
    // value of 1, a control answering 0 and a first child answering 1, the second child is not
    // asked and 1 is returned.
    if (answer == stop_value) break;
    if (!child) continue;
    answer = recursive ? SendMessageToControls(child, message, wparam, lparam, stop_value, true)
                       : child->Perform(message, wparam, lparam).Number();
  }
  return answer;
}

int SendMessageToControlList(const ControlList& controls, int message, const TParam& wparam, const TParam& lparam,
                             int stop_value, bool recursive) {
  for (TWinControl* control : controls) {
    // The null test matters when the stop value is 0: SendMessageToControls answers 0 for null,
    // which would end the loop at an empty entry.
    if (control && SendMessageToControls(control, message, wparam, lparam, stop_value, recursive) == stop_value)
      return stop_value;
  }
  return 0;
}

TControl* FindControlByFieldName(TControl* container, const QString& field_name, bool recursive) {
  if (!container) return nullptr;
  if (!IsToolBar(*container) && IsBoundTo(*container, field_name)) return container;
  // Depth first: a child and, if recursive, its whole subtree come before the next sibling, so the
  // first hit in that order wins.
  for (TControl* child : SearchedChildrenOf(*container)) {
    if (IsBoundTo(*child, field_name)) return child;
    if (TControl* inner = recursive ? FindControlByFieldName(child, field_name, true) : nullptr) return inner;
  }
  return nullptr;
}

TControl* FindControlByFieldNameInList(const ControlList& containers, const QString& field_name, bool recursive) {
  for (TWinControl* container : containers) {
    if (TControl* found = FindControlByFieldName(container, field_name, recursive)) return found;
  }
  return nullptr;
}

// The counter is shared by reference through the recursion, so the children passed over are
// counted across all levels. A deep search tests all children of one container before it enters
// the first of them. The container itself is tested only when the search is not deep, and it does
// not count.
TControl* FindControlByFieldNameFrom(TControl* container, const QString& field_name, int& counter, bool deep) {
  if (!container) return nullptr;
  if (!deep && !IsToolBar(*container) && IsBoundTo(*container, field_name)) return container;
  const std::vector<TControl*> children = SearchedChildrenOf(*container);
  for (TControl* child : children) {
    // The decrement comes first, so a child counts whether or not it is bound to the field. With a
    // counter of 2 the values are 1, 0 and -1, and the third child is the first that can be found.
    if (--counter < 0 && IsBoundTo(*child, field_name)) return child;
  }
  if (!deep) return nullptr;
  for (TControl* child : children) {
    if (TControl* inner = FindControlByFieldNameFrom(child, field_name, counter, true)) return inner;
  }
  return nullptr;
}

// Looks at the containers and their direct children, and sets the first match only.
bool SetControlTextByFieldName(const ControlList& containers, const QString& field_name, const QString& text) {
  TControl* control = FindControlByFieldNameInList(containers, field_name, false);
  if (control) control->Perform(CDBSetText, text);
  return control;
}

void LoadRecordToControls(TControl* container, DataSet* data_set) {
  if (!data_set) return;
  for (const Field& field : data_set->Fields()) {
    // The control's Tag travels with the message as its second parameter. Fields without a control
    // are passed over.
    if (TControl* control = FindControlByFieldName(container, field.FieldName(), true))
      control->Perform(CDBGetData, data_set, control->Tag());
  }
}

// The value is overwritten even when the answer is false, which here means that the property is
// null.
bool GetPropText(const TObject& object, const QString& property, Variant& value) {
  value = GetPropertyValue(object, Trim(property));
  return !value.IsNull();
}

bool GetComponentPropText(const TComponent& owner, const QString& reference, Variant& value) {
  const auto [component, property] = SplitReference(owner, reference);
  // Without a component the value stays untouched.
  return component && GetPropText(*component, property, value);
}

void SetComponentPropText(const TComponent& owner, const QString& reference) {
  const auto [component, setting] = SplitReference(owner, reference);
  const qsizetype at = setting.indexOf(kReferenceSeparator);
  // The value may itself hold the separator: "edName@Text@a@b" sets Text to "a@b". A reference
  // without a second separator, or with no property name before it, changes nothing.
  if (component && at >= 1) SetPropertyText(*component, setting.first(at), setting.sliced(at + 1));
}

void SaveControlsToFormAttr(TWinControl& container, TkvFormAttr& attributes) {
  for (TControl* child : container.Controls()) {
    // A hidden or nameless control is not saved itself, but its children are still visited below.
    if (child->Visible() && !child->Name().isEmpty()) SaveState(*child, attributes);
    // A combo box's inner parts have no names, and so no place in the file.
    auto* inner = dynamic_cast<TWinControl*>(child);
    if (inner && !dynamic_cast<TCustomEdit*>(child)) SaveControlsToFormAttr(*inner, attributes);
  }
}

TWinControl* GetTabOrderControl(const TWinControl& container, int index) {
  const std::vector<TWinControl*> order = container.TabOrderList();
  return index >= 0 && index < std::ssize(order) ? order[index] : nullptr;
}

}  // namespace pelmora
