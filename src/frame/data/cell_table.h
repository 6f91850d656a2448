// A query's result kept as texts, for reading a document as it was stored without asking again.
#pragma once

#include <QStringList>

namespace pelmora {

class DataSet;

/// Row 0 holds the column names, which are found in any case. Outside the table reading gives empty
/// text and writing does nothing.
class TCellString {
 public:
  /// Row 0 included; 0 without columns.
  int GetRowCount() const { return columns_.isEmpty() ? 0 : int(columns_.first().size()); }
  QString GetValue(const QString& column, int row) const;
  void SetValue(const QString& column, int row, const QString& value);
  void Clear() { columns_.clear(); }

  /// Takes the fields of the comma text `field_list`, from the current record on, and goes back to the
  /// first record. An empty list takes all fields, with blobs as empty texts.
  void LoadFromDataSet(DataSet& data_set, const QString& field_list = {}, bool clear = true);

 private:
  QList<QStringList> columns_;
};

inline void LoadCellData(TCellString& table, DataSet& data_set, const QString& field_list = {}, bool clear = true) {
  table.LoadFromDataSet(data_set, field_list, clear);
}

}  // namespace pelmora
