// What every control that is bound to one field shares: the binding and its answers to protocol.h.
#pragma once

#include <memory>

#include "controls/data/protocol.h"

namespace pelmora {

class Field;

using TCDBDataSaveEvent = Event<void(TObject* sender, DataSet* data_set)>;

/// The second base of edits, memos, check boxes, labels and pictures; `dynamic_cast` finds it.
class DataAware {
 public:
  PLAIN_PROPERTY(QString, FieldName);
  /// The field is loaded but not saved.
  PLAIN_PROPERTY(bool, FieldRdOnly, false);
  /// CDBClearData leaves the value alone.
  PLAIN_PROPERTY(bool, ContainData, false);
  /// Run by the form after the value was saved.
  PLAIN_PROPERTY(QString, AfterSaveScript);
  /// What is loaded from and saved to when no data set is given; null once it is destroyed.
  DataSet* GetDataSet() const { return data_set_.lock().get(); }
  void SetDataSet(DataSet* data_set);

  /// Each answers kDataDone, or shows its error and answers kDataFailed. Without a field name or an
  /// open data set only the events are raised.
  virtual int SaveFieldData(DataSet* data_set);
  virtual int GetFieldData(DataSet* data_set);

  TCDBDataSaveEvent OnDataSave;
  TCDBDataSaveEvent OnDataGet;

 protected:
  explicit DataAware(TComponent& control) : control_(control) {}
  virtual ~DataAware() = default;

  /// For the control's WndProc. False when the message is none of the binding's.
  bool AnswerDataMessage(TMessage& message);
  /// ReadField on the bound field of an open data set.
  void LoadFrom(DataSet* data_set);

  /// The value as CDBGetText and CDBSetText carry it.
  virtual QString BoundText() const = 0;
  virtual void SetBoundText(const QString& text) = 0;
  virtual void ClearValue() { SetBoundText({}); }
  virtual void ReadField(Field& field);
  virtual void WriteField(Field& field);

 private:
  Field* BoundField(DataSet* data_set) const;

  TComponent& control_;
  std::weak_ptr<DataSet> data_set_;
};

/// For the PELMORA_PUBLISH block of a DataAware class.
#define PUBLISH_BINDING()    \
  PROPERTY(FieldName);       \
  PROPERTY(FieldRdOnly);     \
  PROPERTY(ContainData);     \
  PROPERTY(AfterSaveScript); \
  EVENT(OnDataSave);         \
  EVENT(OnDataGet)

}  // namespace pelmora
