// The graph of who uses whom among evaluators, variables and functions. Two kinds of news travel
// along it towards the users: "recompute your value" and "compile again".
#pragma once

#include <QString>
#include <vector>

namespace pelmora {

class TComponent;

/// What a link belongs to, and the news it can receive.
class LinkOwner {
 public:
  virtual QString GetOwnerName() const = 0;
  /// The component that holds the owner.
  virtual TComponent* GetHost() const = 0;
  virtual void InvalidOperationNotify() {}
  virtual void InvalidValueNotify() {}
  virtual void ValidateValueNotify() {}

 protected:
  virtual ~LinkOwner() = default;
};

class TExprLink {
 public:
  explicit TExprLink(LinkOwner& owner) : Owner(owner) {}
  TExprLink(const TExprLink&) = delete;
  TExprLink& operator=(const TExprLink&) = delete;
  ~TExprLink();

  /// The owner uses the owner of `used`. Raises when that would close a cycle.
  void AddIntLinkTo(TExprLink& used);
  /// The owner holds on to the owner of `target`: it compiles again when the target goes away, but
  /// does not depend on its value.
  void AddTargetLinkTo(TExprLink& target);

  /// Forgets everything the owner uses.
  void RemoveIntLinks();
  /// Drops all users and makes each of them compile again.
  void RemoveExtLinks();
  void RemoveLinks();

  bool HasExtLinks() const { return !ext_links_.empty(); }
  const std::vector<TExprLink*>& IntLinks() const { return int_links_; }
  const std::vector<TExprLink*>& ExtLinks() const { return ext_links_; }
  /// Whether the owner uses the owner of `link`, at any depth.
  bool FindLink(const TExprLink& link) const;
  /// The first thing the owner uses or holds on to that `host` holds.
  TExprLink* FindHostLink(const TComponent* host) const;

  /// Tells the users that their values are out of date.
  void InvalidateLinks() { TellUsers(&TExprLink::InvalidateValue); }
  /// Tells the users, and their users, that their inputs are current again: each once, and only after
  /// everything it uses has been told.
  void ValidateLinks();

  // Each passes the news to the owner, unless it is already doing so.
  void Invalidate();
  void InvalidateValue();
  void ValidateValue();

  LinkOwner& Owner;

 private:
  void TellUsers(void (TExprLink::*tell)());

  std::vector<TExprLink*> int_links_;  // what the owner uses
  std::vector<TExprLink*> ext_links_;  // who uses the owner
  std::vector<TExprLink*> targets_;    // what it only holds on to
  std::vector<TExprLink*> holders_;    // who only holds on to it
  bool in_invalidate_ = false;
  bool in_invalidate_value_ = false;
  bool in_validate_value_ = false;
};

}  // namespace pelmora
