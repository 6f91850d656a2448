#include "script/objects/object_table.h"

#include <unordered_map>

#include "platform/core/variant.h"
#include "platform/ui/object.h"
#include "script/errors.h"

namespace pelmora {
namespace {

struct Entry {
  const void* address = nullptr;
  Weak<TObject> object;
  const TClass* type = nullptr;
  std::shared_ptr<TObject> kept;

  bool IsAlive() const { return type || object; }
};

class ObjectTable {
 public:
  int HandleOf(Entry entry) {
    const auto known = handles_.find(entry.address);
    if (known != handles_.end() && entries_.at(known->second).IsAlive()) return known->second;
    if (next_handle_ == INT32_MAX) throw EMathParserError(_msgInvalidObjRef);
    if (entries_.size() >= sweep_at_) Sweep();
    handles_[entry.address] = next_handle_;
    entries_[next_handle_] = std::move(entry);
    return next_handle_++;
  }

  Entry* Find(const Variant& handle) {
    const auto found = handle.Type() == VarType::kInteger ? entries_.find(handle.ToInt()) : entries_.end();
    return found == entries_.end() ? nullptr : &found->second;
  }

 private:
  void Sweep() {
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.IsAlive(); });
    std::erase_if(handles_, [&](const auto& handle) { return !entries_.contains(handle.second); });
    sweep_at_ = 2 * entries_.size() + 64;
  }

  std::unordered_map<int, Entry> entries_;
  std::unordered_map<const void*, int> handles_;
  int next_handle_ = 0x1000'0000;  // far from the numbers that scripts count with
  size_t sweep_at_ = 64;
};

/// Never destroyed: what scripts forgot to free must not end after the application has.
ObjectTable& Table() {
  static auto* const table = new ObjectTable;
  return *table;
}

}  // namespace

int HandleOf(TObject* object) { return object ? Table().HandleOf({.address = object, .object = object}) : 0; }
int HandleOf(const TClass& type) { return Table().HandleOf({.address = &type, .type = &type}); }

TObject* ObjectOf(const Variant& handle) {
  const Entry* entry = Table().Find(handle);
  return entry ? entry->object.get() : nullptr;
}

const TClass* ClassOf(const Variant& handle) {
  const Entry* entry = Table().Find(handle);
  return entry ? entry->type : nullptr;
}

TObject* KeepForScript(std::shared_ptr<TObject> object) {
  Entry& entry = *Table().Find(HandleOf(object.get()));
  entry.kept = std::move(object);
  return entry.kept.get();
}

std::shared_ptr<TObject> ReleaseFromScript(TObject& object) { return std::move(Table().Find(HandleOf(&object))->kept); }

}  // namespace pelmora
