#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

// Regroups a run of `InBits`-wide values into `OutBits`-wide ones, the most significant bit first.
template <int InBits, int OutBits>
class TBitPacker {
 public:
  // Calls `emit` with each value that `input` completes.
  template <class Emit>
  constexpr void Push(uint8_t input, Emit&& emit) {
    bits_ = bits_ << InBits | input;
    pending_ += InBits;
    while (pending_ >= OutBits) {
      pending_ -= OutBits;
      emit(static_cast<uint8_t>(bits_ >> pending_ & kMask));
    }
  }

  // Emits the pending bits, if there are any, filled up with zeros.
  template <class Emit>
  constexpr void Flush(Emit&& emit) {
    if (pending_ > 0) emit(static_cast<uint8_t>(bits_ << (OutBits - pending_) & kMask));
    pending_ = 0;
  }

  // Whether the input so far is a whole number of output values.
  [[nodiscard]] constexpr bool Aligned() const { return pending_ == 0; }

 private:
  static constexpr uint32_t kMask = (1U << OutBits) - 1;

  uint32_t bits_ = 0;
  int pending_ = 0;
};

// The 2^Bits characters that write bytes as text, `Bits` bits to a character.
template <int Bits>
class TDigitAlphabet {
 public:
  static constexpr uint8_t kNoDigit = 0xFF;
  using Decoder = TBitPacker<Bits, 8>;

  constexpr explicit TDigitAlphabet(std::string_view digits) : digits_(digits) {
    values_.fill(kNoDigit);
    for (uint8_t value = 0; const char digit : digits)
      values_[static_cast<uint8_t>(digit)] = value++;
  }

  [[nodiscard]] constexpr uint8_t ValueOf(char c) const { return values_[static_cast<uint8_t>(c)]; }

  // Writes the digits of `data`, without padding, and returns their end.
  template <class Output>
  constexpr Output Encode(ByteView data, Output output) const {
    const auto write = [&](uint8_t value) { *output++ = digits_[value]; };
    TBitPacker<8, Bits> packer;
    for (const uint8_t byte : data) packer.Push(byte, write);
    packer.Flush(write);
    return output;
  }

 private:
  std::string_view digits_;
  std::array<uint8_t, 256> values_{};
};

}  // namespace tazmir
