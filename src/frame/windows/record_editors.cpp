/*
 * Opens record editors modally by class, by class name or by context, each route ending in
 * ShowDataEditForm, with UNION_CLASSB mapping contexts to classes and MMXQB keeping tags by form
 * class.
 */
#include "frame/windows/record_editors.h"

#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

QString StoredTag(const TForm& form) { return GetSQLValue({"SELECT Tag FROM MMXQB WHERE CLS=?", {form.ClassName()}}); }

}  // namespace

bool ShowDataEditForm(const TClass& editor_class, const QString& key, const QString& presets, TkvGrid* list,
                      int rights_tag) {
  const Owned<TForm> form(CreateFormWithTag(editor_class, rights_tag));
  // During Construct the tag was only an offer; here it becomes the form's Tag. With 0 the form
  // keeps the Tag it has.
  if (rights_tag > 0) form->SetTag(rights_tag);
  // Done before ShowModal, so the editor knows its record when it appears. A class without this
  // role is shown all the same.
  if (auto* editor = dynamic_cast<RecordEditorRole*>(form.get())) editor->SetRecord(key, Trim(presets), list);
  return form->ShowModal() == mrYes;
}

bool ShowDataEditFormByName(const QString& class_name, const QString& key, const QString& presets, TkvGrid* list,
                            int rights_tag) {
  if (const TClass* editor_class = FindFormClass(class_name))
    return ShowDataEditForm(*editor_class, key, presets, list, rights_tag);
  ShowInfoMessage("没找到对应的功能模块 " + class_name);
  return false;
}

void RegisterContextClass(const QString& class_name, const QString& contexts, const QString& rights_tag, int type) {
  for (const QString& context : SplitCommaText(contexts)) {
    // Each context has a row of its own, so "A,B" writes two, with the same class, tag and type.
    WriteRow("UNION_CLASSB", {{"CONTEXT", context}},
             {{"CLASSNAME", class_name}, {"TAG", rights_tag}, {"typ", IntToStr(type)}});
  }
}

void OpenContextEditForm(const QString& context, const QString& key) {
  const PooledQuery server = HostDB->OpenSQL("SELECT * FROM UNION_CLASSB WHERE CONTEXT=?", {context});
  // Without a row, or with a type other than 5, nothing opens and no message is shown.
  if (server->Eof() || server["typ"].AsInteger() != kRecordEditorType) return;
  ShowDataEditFormByName(server["classname"].AsString(), key, {}, nullptr, server["Tag"].AsInteger());
}

void SaveClassTag(const TForm& form) {
  // The stored tag is compared first, so an unchanged one causes no write.
  if (StoredTag(form) != IntToStr(form.Tag())) WriteRow("MMXQB", {{"CLS", form.ClassName()}}, {{"Tag", form.Tag()}});
}

bool LoadClassTag(TForm& form) {
  // Text that is empty or not a number counts as 0 and so leaves the form's Tag alone.
  const int tag = StrToIntDef(StoredTag(form), 0);
  if (tag > 0) form.SetTag(tag);
  return tag > 0;
}

}  // namespace pelmora
