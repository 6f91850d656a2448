#include "documents/bom/substitutes.h"

#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

Sql SubstitutesOf(const QString& material) { return {"SELECT * FROM BOMTHB WHERE 物料编号=? ORDER BY ID", {material}}; }

}  // namespace

PELMORA_PUBLISH(TfAddBTH) {
  DEFINITION("substitute_editor");
  HANDLER(cbxWLSetNewText);
  HANDLER(Grid1DataSave);
}

PELMORA_PUBLISH(TfBTHBiao) { DEFINITION("substitute_list"); }

void TfAddBTH::cbxWLSetNewText(TObject*, const QString& material) {
  if (!material.isEmpty()) LoadKey(material);
}

void TfAddBTH::LoadData() {
  cbxWL->SetText(KeyValues);
  DataSet lines(*HostDB, SubstitutesOf(KeyValues));
  Grid1->Reset();
  Grid1->GetFieldData(&lines);
}

// The lines are written anew: changed one by one, they could name a substitute twice on the way.
bool TfAddBTH::SaveData() {
  if (!HasRight(ListRight::kEntry) && !SQLHasRecord(SubstitutesOf(cbxWL->Text()))) throw Exception("不具有录入权限");
  earlier_.clear();
  for (DataSet stored(*HostDB, SubstitutesOf(cbxWL->Text())); !stored.Eof(); stored.Next())
    earlier_[stored["替代编号"].AsString().toUpper()] = {stored["制单"].Value(), stored["建档时间"].Value()};
  if (!HostDB->ExecSQL("DELETE FROM BOMTHB WHERE 物料编号=?", {cbxWL->Text()})) return false;
  DataSet lines(*HostDB, SubstitutesOf(cbxWL->Text()));
  return Grid1->SaveFieldData(&lines) == kDataDone;
}

void TfAddBTH::Grid1DataSave(TObject*, DataSet& line, int) {
  line["物料编号"].SetAsString(cbxWL->Text());
  // A substitute that was there before keeps who entered it and when.
  const auto earlier = earlier_.find(line["替代编号"].AsString().toUpper());
  Stamp(line, earlier == earlier_.end());
  if (earlier == earlier_.end()) return;
  line["制单"].SetValue(earlier->second.creator);
  line["建档时间"].SetValue(earlier->second.created);
}

}  // namespace pelmora
