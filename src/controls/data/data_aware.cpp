/*
 * Moves a value between a control and its field when a form sends a data message.
 * AnswerDataMessage picks the action, BoundField finds the field, and the virtual ReadField and
 * WriteField convert the value. A data set that comes with the message goes before the control's
 * own.
 */
#include "controls/data/data_aware.h"

#include "platform/core/text.h"
#include "platform/db/data_set.h"

namespace pelmora {

// Held weakly, so the binding does not keep the data set alive.
void DataAware::SetDataSet(DataSet* data_set) { data_set_ = data_set ? data_set->Watch() : std::weak_ptr<DataSet>(); }

Field* DataAware::BoundField(DataSet* data_set) const {
  if (FieldName().isEmpty() || !data_set || !data_set->Active()) return nullptr;
  return &data_set->FieldByName(FieldName());
}

void DataAware::ReadField(Field& field) { SetBoundText(field.AsString()); }

void DataAware::WriteField(Field& field) { field.SetAsString(Trim(BoundText())); }

void DataAware::LoadFrom(DataSet* data_set) {
  if (Field* field = BoundField(data_set ? data_set : GetDataSet())) ReadField(*field);
}

int DataAware::GetFieldData(DataSet* data_set) {
  return ReportingLoadFailure([&] {
    LoadFrom(data_set);
    OnDataGet(&control_, data_set ? data_set : GetDataSet());
  });
}

int DataAware::SaveFieldData(DataSet* data_set) {
  if (!data_set) data_set = GetDataSet();
  // The order matters: the handler and the script run after the field is written, and an exception
  // from the write skips both.
  return ReportingSaveFailure([&] {
    Field* field = BoundField(data_set);
    if (field && field->CanModify() && !FieldRdOnly()) WriteField(*field);
    OnDataSave(&control_, data_set);
    if (!AfterSaveScript().isEmpty()) AskOwningForm(control_, CDBAfterSave, AfterSaveScript());
  });
}

bool DataAware::AnswerDataMessage(TMessage& message) {
  // Only loading and saving look at the tag. With Tag 1 and LParam 2 the message still counts as
  // answered, but Result stays untouched.
  const bool addressed = message.LParam.Number() == control_.Tag();
  switch (message.Msg) {
    case CDBSaveData:
      if (addressed) message.Result = SaveFieldData(message.WParam.As<DataSet>());
      return true;
    case CDBGetData:
      if (addressed) message.Result = GetFieldData(message.WParam.As<DataSet>());
      return true;
    case CDBClearData:
      if (!ContainData()) ClearValue();
      return true;
    case CDBGetFieldName: message.Result = FieldName(); return true;
    case CDBGetText: message.Result = BoundText(); return true;
    case CDBSetText: SetBoundText(message.WParam.Text()); return true;
    case CDBSaveFieldData:
      if (Field* field = message.WParam.As<Field>()) WriteField(*field);
      return true;
    default: return false;
  }
}

}  // namespace pelmora
