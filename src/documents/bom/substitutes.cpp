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
  if (!HostDB->ExecSQL("DELETE FROM BOMTHB WHERE 物料编号=?", {cbxWL->Text()})) return false;
  DataSet lines(*HostDB, SubstitutesOf(cbxWL->Text()));
  return Grid1->SaveFieldData(&lines) == kDataDone;
}

void TfAddBTH::Grid1DataSave(TObject*, DataSet& line, int) {
  line["物料编号"].SetAsString(cbxWL->Text());
  Stamp(line);
}

}  // namespace pelmora
