// What the administrator has changed in a form: the content of its layout file. It is never taken from the live
// controls at large, which hold the open document's values and the effects of the user's rights.
//
//   inherited Date1: TkvPopupCalendar Left = 360 end      a component of the form, with the changed properties only
//   inherited topGroup: TPanel
//     object CDBEdit1: TCDBEdit FieldName = '备注' end     an added control, in its parent
//   end
#pragma once

#include <list>

#include "platform/ui/control.h"
#include "platform/ui/form_text.h"

namespace pelmora {

class LayoutChanges : public TComponent {
 public:
  /// The container owns them; they start empty.
  static LayoutChanges& Of(TWinControl& container);

  /// Applies and keeps what a layout file says. Whatever is faulty is skipped.
  void Apply(const QString& text);
  QString Text() const;

  /// Notes how everything is before the designer starts.
  void BeginDesign();
  void NoteCreated(TComponent& component);
  /// Off the stage, only the changes of a component that was edited count.
  void NoteEdited(TComponent& component) { Note(component).edited = true; }
  /// Keeps what differs now from what was noted.
  void EndDesign(const TWinControl& stage);
  /// Whether the designer made it, now or earlier.
  bool IsAdded(TComponent& component) { return Note(component).added; }
  /// The data controls that the last design run has made, or given another field or Tag: they have not loaded the
  /// open document's value.
  std::vector<TControl*> NewlyBound() const;

 private:
  using Properties = std::vector<FormProperty>;

  struct Entry {
    Weak<TComponent> component;
    bool added = false;
    bool edited = false;
    // Of the last design run.
    bool made_now = false;
    bool bound_now = false;
    Properties changes = {};
    Properties before = {};
  };

  TWinControl& Container() const { return static_cast<TWinControl&>(*Owner()); }
  const Entry* Find(const TComponent& component) const;
  Entry& Note(TComponent& component);
  void ApplyEntry(const FormObject& object, TWinControl* parent);
  TComponent* MakeControl(const FormObject& object, TWinControl& parent);
  FormObject Describe(const Entry& entry) const;

  std::list<Entry> entries_;
};

}  // namespace pelmora
