// Enumerations that know their members' names, and sets of them, so that both can be published.
#pragma once

#include <cstdint>
#include <initializer_list>

/// Declares, at namespace scope, an enumeration whose members count from 0 and are known by name.
#define PELMORA_ENUM(Name, ...)                                  \
  enum Name : int { __VA_ARGS__ };                               \
  constexpr const char* EnumNames(Name) { return #__VA_ARGS__; } \
  static_assert(true)

namespace pelmora {

/// A set of up to 64 members of an enumeration: `TAnchors{akLeft, akTop}`.
template <class Enum>
class EnumSet {
 public:
  using Member = Enum;

  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<Enum> members) {
    for (const Enum member : members) Include(member);
  }
  static constexpr EnumSet FromBits(std::uint64_t bits) {
    EnumSet set;
    set.bits_ = bits;
    return set;
  }

  constexpr bool Has(Enum member) const { return (bits_ & Bit(member)) != 0; }
  constexpr bool HasAny(EnumSet other) const { return (bits_ & other.bits_) != 0; }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr std::uint64_t Bits() const { return bits_; }

  constexpr void Include(Enum member) { bits_ |= Bit(member); }
  constexpr void Exclude(Enum member) { bits_ &= ~Bit(member); }
  constexpr void Put(Enum member, bool present) { present ? Include(member) : Exclude(member); }

  constexpr EnumSet operator+(Enum member) const { return FromBits(bits_ | Bit(member)); }
  constexpr EnumSet operator-(Enum member) const { return FromBits(bits_ & ~Bit(member)); }
  constexpr EnumSet operator+(EnumSet other) const { return FromBits(bits_ | other.bits_); }
  constexpr EnumSet operator-(EnumSet other) const { return FromBits(bits_ & ~other.bits_); }
  constexpr bool operator==(const EnumSet&) const = default;

 private:
  static constexpr std::uint64_t Bit(Enum member) { return std::uint64_t{1} << static_cast<int>(member); }

  std::uint64_t bits_ = 0;
};

}  // namespace pelmora
