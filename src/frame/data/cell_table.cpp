#include "frame/data/cell_table.h"

#include <vector>

#include "platform/core/text.h"
#include "platform/db/data_set.h"

namespace pelmora {
namespace {

bool Holds(const QStringList& texts, const QString& column, int row) {
  return row >= 0 && row < texts.size() && SameText(texts.first(), column);
}

}  // namespace

QString TCellString::GetValue(const QString& column, int row) const {
  for (const QStringList& texts : columns_) {
    if (Holds(texts, column, row)) return texts[row];
  }
  return {};
}

void TCellString::SetValue(const QString& column, int row, const QString& value) {
  for (QStringList& texts : columns_) {
    if (Holds(texts, column, row)) texts[row] = value;
  }
}

void TCellString::LoadFromDataSet(DataSet& data_set, const QString& field_list, bool clear) {
  if (clear) Clear();
  const bool takes_all = field_list.isEmpty();
  std::vector<const Field*> fields;
  for (const QString& name : SplitCommaText(field_list)) fields.push_back(&data_set[name]);
  for (int i = 0; takes_all && i < data_set.FieldCount(); ++i) fields.push_back(&data_set[i]);

  columns_.resize(std::ssize(fields));
  for (int i = 0; i < columns_.size(); ++i) columns_[i] += fields[i]->FieldName();
  for (; !data_set.Eof(); data_set.Next()) {
    for (int i = 0; i < columns_.size(); ++i) {
      columns_[i] += takes_all && fields[i]->DataType() == FieldType::kBlob ? QString() : fields[i]->AsString();
    }
  }
  data_set.First();
}

}  // namespace pelmora
