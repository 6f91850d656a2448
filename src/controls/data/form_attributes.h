// Form-attribute files: settings that are applied to a form's components by name.
//
//   [ATT]
//   cbxattrPX@Text=时间               a published property
//   meoattrBZ@list=one$#&$two        the lines of a memo; "$#&$" is a line break
//   btnSave@*OnClick=btnCloseClick   a published method as handler, or "null" for none
#pragma once

#include "platform/core/variant.h"
#include "platform/ui/component.h"

namespace pelmora {

/// A handler that sets `handled` takes the entry over.
using TSetAttrEvent =
    Event<void(TObject* sender, TComponent* component, const QString& attribute, const QString& value, bool& handled)>;

class TkvFormAttr : public TComponent {
  PELMORA_CLASS(TkvFormAttr, TComponent);

 public:
  /// Binds the form and the file, which need not exist, and applies it. With `keep` other than 0
  /// a file that is already bound stays.
  void LoadAttrFile(TComponent* form, const QString& file_name, int keep = 0);
  /// Applies the entries in the file's order. The first faulty one raises and ends it.
  void LoadAttr();
  /// Applies one entry; one for a component that the form lacks is passed over.
  void SetAttr(const QString& key, const QString& value);
  /// A name that no published method bears leaves the event without a handler.
  static void SetMethodValue(TComponent& component, const QString& event, const QString& method);
  /// Writes one entry to the file at once; an empty value removes it.
  void AddAttr(TComponent* component, const QString& attribute, const Variant& value);

  TNotifyEvent OnBeforeLoadAttrFile;
  TNotifyEvent OnAfterLoadAttrFile;
  TSetAttrEvent OnSetAttrEvent;
  TSetAttrEvent OnAddAttrEvent;

 private:
  Weak<TComponent> form_;
  QString file_name_;
};

}  // namespace pelmora
