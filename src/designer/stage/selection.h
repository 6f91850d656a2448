// The list of the selected controls, and the protocol by which others follow it.
#pragma once

#include <vector>

#include "platform/ui/control.h"

namespace pelmora {

/// Mirrors a selection list. Links are mutual and end with either side.
class TReceiveTargets : public TObject {
 public:
  ~TReceiveTargets() override;

  /// That entry's control is being destroyed; Delete of the same index follows.
  virtual void ItemDeath(int index) = 0;
  virtual void Add(TControl* item) = 0;
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  /// The selection is complete, or its controls have changed.
  virtual void SetPosition() = 0;

  void SelectNotification(TReceiveTargets* receiver);
  void Notification(TReceiveTargets* receiver) { std::erase(links_, receiver); }

 protected:
  /// In the order of linking.
  void TellLinks(const std::function<void(TReceiveTargets&)>& tell) const;

 private:
  std::vector<TReceiveTargets*> links_;
};

PELMORA_ENUM(TSelectOperation, opAdd, opClear, opDelete, opItemDeath);

/// In selection order.
using Selection = std::vector<TControl*>;

/// A receiver that keeps the controls themselves.
class SelectionMirror : public TReceiveTargets {
 public:
  const Selection& Items() const { return items_; }
  int GetCount() const { return int(items_.size()); }
  /// Null past the end.
  TControl* GetItems(int index) const { return index >= 0 && index < GetCount() ? items_[index] : nullptr; }
  /// -1 when absent.
  int IndexOf(const TComponent* item) const;

  void ItemDeath(int index) override;
  void Add(TControl* item) override;
  void Clear() override;
  void Delete(int index) override;

 protected:
  virtual void Changed(TSelectOperation /*operation*/) {}

 private:
  Selection items_;
};

/// Applies each operation to itself and then to its receivers.
class TTargetList : public SelectionMirror {
 public:
  /// `keeper` is told when a control that was selected is destroyed.
  explicit TTargetList(TComponent* keeper = nullptr) : keeper_(keeper) {}

  void ItemDeath(int index) override;
  void Add(TControl* item) override;
  void Clear() override;
  void Delete(int index) override;
  void SetPosition() override;

  /// Clear, Add of each, SetPosition.
  void Replace(const Selection& controls);

 private:
  TComponent* keeper_;
};

/// The selection as event handlers get it.
class TSelectedComponents {
 public:
  explicit TSelectedComponents(const Selection& controls = {}) { AssignList(controls); }

  /// Appends.
  void AssignList(const Selection& controls) { items_.insert(items_.end(), controls.begin(), controls.end()); }
  int Count() const { return int(items_.size()); }
  /// Raises for an index out of range. Null for a control that is being destroyed.
  TComponent* GetComponents(int index) const;

 private:
  std::vector<Weak<TComponent>> items_;
};

}  // namespace pelmora
