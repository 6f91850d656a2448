// Opening and walking data sets. For an argument that is no data set nothing happens.
#include "platform/db/data_set.h"
#include "script/builtins/builtins.h"
#include "script/data_source.h"
#include "script/objects/object_table.h"
#include "script/records.h"

namespace pelmora {
namespace {

DataSet* DataSetOf(const TParserOperation& op) {
  const auto* component = dynamic_cast<const TDataSet*>(ObjectOf(op.Arg1()));
  return component ? &component->Data() : nullptr;
}

ScriptFunction Command(void (DataSet::*command)()) {
  const auto handler = [command](TParserOperation& op) {
    if (DataSet* data = DataSetOf(op)) (data->*command)();
  };
  return {handler, 1};
}

ScriptFunction Question(bool (DataSet::*question)() const) {
  const auto handler = [question](TParserOperation& op) {
    if (const DataSet* data = DataSetOf(op)) *op.ResultVar = int((data->*question)());
  };
  return {handler, 1};
}

void OpenIfClosed(TParserOperation& op) {
  if (DataSet* data = DataSetOf(op); data && !data->Active()) data->Open();
}

}  // namespace

BuiltIns DataSetFunctions() {
  const BuiltIns rows = {
      {"DOPEN", "Opens a specified dataset", {OpenIfClosed, 1}},
      {"DCLOSE", "Closes a specified dataset", Command(&DataSet::Close)},
      {"DFIRST", "Goes to the first record in a dataset", Command(&DataSet::First)},
      {"DLAST", "Goes to the last record in a dataset", Command(&DataSet::Last)},
      {"DPRIOR", "Goes to a previous record in a dataset", Command(&DataSet::Prior)},
      {"DNEXT", "Goes to a next record in a dataset", Command(&DataSet::Next)},
      {"DBOF", "Returns True if the cursor is on the first record in a dataset", Question(&DataSet::Bof)},
      {"DEOF", "Returns True if the cursor is on the last record in a dataset", Question(&DataSet::Eof)},
  };
  return GivingWay(InCategory(fct_DBFunc, rows));
}

}  // namespace pelmora
