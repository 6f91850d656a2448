#include "script/data_source.h"

#include <algorithm>

#include "platform/db/data_set.h"
#include "platform/ui/publish.h"

namespace pelmora {

PELMORA_PUBLISH(TDataSet) {}

TDataSet::TDataSet(Connection& connection) : data_(std::make_unique<DataSet>(connection)) {}
TDataSet::~TDataSet() = default;

PELMORA_PUBLISH(TDataSource) { PROPERTY(DataSet); }

void TDataSource::SetDataSet(TDataSet* data_set) {
  if (std::exchange(data_set_, data_set) == data_set) return;
  subscription_ = data_set ? data_set->Data().Subscribe([this] { DataChanged(); }) : nullptr;
  if (data_set) data_set->FreeNotification(this);
  DataChanged();
}

Field* TDataSource::FindField(const QString& name) const {
  return data_set_ ? data_set_->Data().FindField(name) : nullptr;
}

void TDataSource::ComponentRemoved(TComponent* component) {
  if (component == data_set_) Detach();
}

void TDataSource::Detach() {
  try {
    SetDataSet(nullptr);
  } catch (const std::exception&) {
    // A variable that cannot be computed without the data raises again when it is read.
  }
}

void TDataSource::DataChanged() {
  // What hears of the change may add and remove links.
  for (TFieldDataLink* link : std::vector(links_))
    if (std::ranges::find(links_, link) != links_.end()) link->on_change_();
}

void TFieldDataLink::SetDataSource(TDataSource* source) {
  if (source == source_) return;
  Leave();
  source_ = source;
  if (source) source->links_.push_back(this);
  on_change_();
}

void TFieldDataLink::SetFieldName(const QString& name) {
  if (std::exchange(field_name_, name) != name) on_change_();
}

void TFieldDataLink::Leave() {
  if (source_) std::erase(source_->links_, this);
}

void TFieldDataLink::Write(const Variant& value) const {
  Field* field = GetField();
  // Posting is a change too; writing the same value again would keep the record in editing for ever.
  if (!field || !field->CanModify() || field->AsString() == value.ToText()) return;
  source_->DataSet()->Data().Edit();
  field->SetValue(value);
}

}  // namespace pelmora
