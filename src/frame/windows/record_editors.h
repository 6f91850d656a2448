// Opens master-data editors, and keeps in the database which editor serves which column and which rights
// tag a form class had.
#pragma once

#include "platform/ui/form.h"

namespace pelmora {

class TkvGrid;

/// Posted to all forms after master data has changed. WParam: the editor's change code.
inline constexpr int kMasterDataChanged = 1924;
inline constexpr int kCustomersChanged = 2;
inline constexpr int kMaterialsChanged = 4;
inline constexpr int kSuppliersChanged = 6;
inline constexpr int kWarehousesChanged = 8;

/// The role of a master-data editor, for its openers.
class RecordEditorRole {
 public:
  /// Before it is shown. An empty key asks for a new record; `list` is the grid that it browses, if any.
  virtual void SetRecord(const QString& key, const QString& presets, TkvGrid* list) = 0;

 protected:
  ~RecordEditorRole() = default;
};

/// True when the editor was closed with mrYes.
bool ShowDataEditForm(const TClass& editor_class, const QString& key = {}, const QString& presets = {},
                      TkvGrid* list = nullptr, int rights_tag = 0);
bool ShowDataEditFormByName(const QString& class_name, const QString& key = {}, const QString& presets = {},
                            TkvGrid* list = nullptr, int rights_tag = 0);

/// The `typ` of a master-data editor in UNION_CLASSB.
inline constexpr int kRecordEditorType = 5;

/// Records that the class serves these contexts, a comma text of column headers.
void RegisterContextClass(const QString& class_name, const QString& contexts, const QString& rights_tag, int type);
/// Opens the record in the editor that serves the context, if one does.
void OpenContextEditForm(const QString& context, const QString& key);

void SaveClassTag(const TForm& form);
/// False, leaving the form's Tag, when none above 0 is stored.
bool LoadClassTag(TForm& form);

}  // namespace pelmora
