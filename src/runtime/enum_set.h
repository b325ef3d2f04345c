#pragma once

#include <cstdint>
#include <initializer_list>

namespace tazmir {

// A set of the values of an enumeration, all of which must lie in 0 to 63.
template <class Enum>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<Enum> values) {
    for (Enum value : values) Include(value);
  }

  [[nodiscard]] constexpr bool Contains(Enum value) const { return (bits_ & Bit(value)) != 0; }
  [[nodiscard]] constexpr bool IsEmpty() const { return bits_ == 0; }

  constexpr void Include(Enum value) { bits_ |= Bit(value); }
  constexpr void Exclude(Enum value) { bits_ &= ~Bit(value); }

  constexpr TEnumSet operator|(TEnumSet other) const { return FromBits(bits_ | other.bits_); }
  constexpr TEnumSet operator&(TEnumSet other) const { return FromBits(bits_ & other.bits_); }
  constexpr TEnumSet operator-(TEnumSet other) const { return FromBits(bits_ & ~other.bits_); }
  constexpr bool operator==(const TEnumSet&) const = default;

  // Bit n stands for the value n.
  [[nodiscard]] constexpr uint64_t Bits() const { return bits_; }
  [[nodiscard]] static constexpr TEnumSet FromBits(uint64_t bits) {
    TEnumSet set;
    set.bits_ = bits;
    return set;
  }

 private:
  static constexpr uint64_t Bit(Enum value) { return uint64_t{1} << static_cast<int>(value); }

  uint64_t bits_ = 0;
};

}  // namespace tazmir
