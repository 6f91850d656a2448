// Data sets as components, so that scripts and variables can reach them by name.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/component.h"

namespace pelmora {

class Connection;
class DataSet;
class Field;
class TFieldDataLink;
class Variant;

/// What DOPEN([Query1]), DNEXT and their like work on.
class TDataSet : public TComponent {
  PELMORA_CLASS(TDataSet, TComponent);

 public:
  explicit TDataSet(Connection& connection);
  ~TDataSet() override;

  DataSet& Data() const { return *data_; }

 private:
  std::unique_ptr<DataSet> data_;
};

/// What [DataSource1].Amount reads. It passes its data set's changes on to the fields linked to it.
class TDataSource : public TComponent {
  PELMORA_CLASS(TDataSource, TComponent);

 public:
  TDataSet* DataSet() const { return data_set_; }
  void SetDataSet(TDataSet* data_set);
  /// Null without a data set or such a field.
  Field* FindField(const QString& name) const;

 protected:
  void BeforeDestruction() override { Detach(); }
  void ComponentRemoved(TComponent* component) override;

 private:
  friend class TFieldDataLink;

  void Detach();
  void DataChanged();

  TDataSet* data_set_ = nullptr;
  std::shared_ptr<void> subscription_;
  std::vector<TFieldDataLink*> links_;
};

/// One field of a data source's current record.
class TFieldDataLink {
 public:
  /// `on_change` hears of every move and change, and of a new source or field.
  explicit TFieldDataLink(std::function<void()> on_change) : on_change_(std::move(on_change)) {}
  TFieldDataLink(const TFieldDataLink&) = delete;
  TFieldDataLink& operator=(const TFieldDataLink&) = delete;
  ~TFieldDataLink() { Leave(); }

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* source);
  const QString& FieldName() const { return field_name_; }
  void SetFieldName(const QString& name);

  Field* GetField() const { return source_ ? source_->FindField(field_name_) : nullptr; }
  /// Puts the record into editing and sets the field, if that can be done.
  void Write(const Variant& value) const;

 private:
  friend class TDataSource;

  void Leave();

  std::function<void()> on_change_;
  Weak<TDataSource> source_;
  QString field_name_;
};

}  // namespace pelmora
