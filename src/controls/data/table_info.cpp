#include "controls/data/table_info.h"

#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TCDBInfo) {
  PROPERTY(TableName);
  PROPERTY(KeyFieldName);
}

PELMORA_PUBLISH(TCDBBillInfo2) {
  PROPERTY(BillName);
  PROPERTY(ItemTableName);
  PROPERTY(BillKind);
}

}  // namespace pelmora
