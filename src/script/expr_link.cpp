#include "script/expr_link.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/scope_guards.h"
#include "script/errors.h"

namespace pelmora {
namespace {

/// Searches the shorter side of a relation that both ends record.
bool AreRelated(const TExprLink* a, const std::vector<TExprLink*>& of_a, const TExprLink* b,
                const std::vector<TExprLink*>& of_b) {
  if (of_a.size() < of_b.size()) return std::ranges::find(of_a, b) != of_a.end();
  return std::ranges::find(of_b, a) != of_b.end();
}

/// Every user at any depth of the `changed` links, each after everything it uses: a depth-first walk
/// lists a link only once all its users are listed, so the reversed list has the sources first.
std::vector<TExprLink*> UsersInOrder(const std::vector<TExprLink*>& changed,
                                     std::unordered_set<const TExprLink*>& seen) {
  std::vector<TExprLink*> finished;
  std::vector<std::pair<TExprLink*, size_t>> path;  // each link with the index of its next user
  for (TExprLink* root : changed) {
    if (!seen.insert(root).second) continue;
    path.emplace_back(root, 0);
    while (!path.empty()) {
      auto& [link, next] = path.back();
      if (next == link->ExtLinks().size()) {
        finished.push_back(link);
        path.pop_back();
      } else if (TExprLink* user = link->ExtLinks()[next++]; seen.insert(user).second) {
        path.emplace_back(user, 0);
      }
    }
  }
  std::ranges::reverse(finished);
  return finished;
}

/// The users of the values that changed, told one by one. A value that changes while they are told (a
/// user reads a source afresh, or a script assigns) joins the same round, so that nobody is told
/// before something it uses has been recomputed, and nobody twice.
class Round {
 public:
  void Add(TExprLink* changed) {
    told_.insert(changed);
    if (std::ranges::find(changed_, changed) != changed_.end()) return;
    changed_.push_back(changed);
    // One that is already in the order brings no users that are not.
    if (!listed_.contains(changed)) stale_ = true;
  }

  TExprLink* Next() {
    if (stale_) {
      listed_.clear();
      order_ = UsersInOrder(changed_, listed_);
      next_ = 0;
      stale_ = false;
    }
    while (next_ < order_.size())
      if (TExprLink* link = order_[next_++]; told_.insert(link).second) return link;
    return nullptr;
  }

  void Forget(const TExprLink* link) {
    std::erase(changed_, link);
    told_.erase(link);
    if (listed_.erase(link) > 0) stale_ = true;
  }

  static inline thread_local Round* running = nullptr;

 private:
  std::vector<TExprLink*> changed_;
  std::vector<TExprLink*> order_;
  size_t next_ = 0;
  std::unordered_set<const TExprLink*> listed_;
  std::unordered_set<const TExprLink*> told_;
  bool stale_ = true;
};

void TellOnce(bool& telling, LinkOwner& owner, void (LinkOwner::*notify)()) {
  if (telling) return;
  const ScopedValue guard(telling, true);
  (owner.*notify)();
}

}  // namespace

TExprLink::~TExprLink() {
  RemoveLinks();
  if (Round::running) Round::running->Forget(this);
}

void TExprLink::AddIntLinkTo(TExprLink& used) {
  if (AreRelated(this, int_links_, &used, used.ext_links_)) return;
  if (&used == this || used.FindLink(*this))
    throw EMathParserError(_msgCircularReference + ": " + used.Owner.GetOwnerName());
  int_links_.push_back(&used);
  used.ext_links_.push_back(this);
}

void TExprLink::AddTargetLinkTo(TExprLink& target) {
  if (AreRelated(this, targets_, &target, target.holders_)) return;
  targets_.push_back(&target);
  target.holders_.push_back(this);
}

void TExprLink::RemoveIntLinks() {
  for (TExprLink* used : int_links_) std::erase(used->ext_links_, this);
  for (TExprLink* target : targets_) std::erase(target->holders_, this);
  int_links_.clear();
  targets_.clear();
}

void TExprLink::RemoveExtLinks() {
  while (!ext_links_.empty() || !holders_.empty()) {
    TExprLink* user = ext_links_.empty() ? holders_.front() : ext_links_.front();
    std::erase(ext_links_, user);
    std::erase(holders_, user);
    std::erase(user->int_links_, this);
    std::erase(user->targets_, this);
    user->Invalidate();
  }
}

void TExprLink::RemoveLinks() {
  RemoveIntLinks();
  RemoveExtLinks();
}

bool TExprLink::FindLink(const TExprLink& link) const {
  std::vector<TExprLink*> pending = int_links_;
  std::unordered_set<const TExprLink*> seen;
  while (!pending.empty()) {
    const TExprLink* used = pending.back();
    pending.pop_back();
    if (used == &link) return true;
    if (seen.insert(used).second) pending.insert(pending.end(), used->int_links_.begin(), used->int_links_.end());
  }
  return false;
}

TExprLink* TExprLink::FindHostLink(const TComponent* host) const {
  for (const auto* links : {&int_links_, &targets_})
    for (TExprLink* link : *links)
      if (link->Owner.GetHost() == host) return link;
  return nullptr;
}

void TExprLink::ValidateLinks() {
  if (Round::running) return Round::running->Add(this);
  Round round;
  round.Add(this);
  const ScopedValue running(Round::running, &round);
  while (TExprLink* user = round.Next()) user->ValidateValue();
}

void TExprLink::TellUsers(void (TExprLink::*tell)()) {
  // By index: a user may link or unlink itself while it is told.
  for (size_t i = 0; i < ext_links_.size(); ++i) (ext_links_[i]->*tell)();
}

void TExprLink::Invalidate() { TellOnce(in_invalidate_, Owner, &LinkOwner::InvalidOperationNotify); }

void TExprLink::InvalidateValue() { TellOnce(in_invalidate_value_, Owner, &LinkOwner::InvalidValueNotify); }

void TExprLink::ValidateValue() { TellOnce(in_validate_value_, Owner, &LinkOwner::ValidateValueNotify); }

}  // namespace pelmora
