// The components in which a form file names its form's tables.
#pragma once

#include "platform/ui/component.h"

namespace pelmora {

class TCDBInfo : public TComponent {
  PELMORA_CLASS(TCDBInfo, TComponent);

 public:
  PLAIN_PROPERTY(QString, TableName);
  /// A comma list.
  PLAIN_PROPERTY(QString, KeyFieldName);
};

/// A kind of document. TableName is its head table, KeyFieldName the number in both tables.
class TCDBBillInfo2 : public TCDBInfo {
  PELMORA_CLASS(TCDBBillInfo2, TCDBInfo);

 public:
  PLAIN_PROPERTY(QString, BillName);
  /// Empty for a document without lines.
  PLAIN_PROPERTY(QString, ItemTableName);
  /// The kind code: 0 offers copying from another document, 7 respects closed periods.
  PLAIN_PROPERTY(int, BillKind, 0);
};

}  // namespace pelmora
