#pragma once

#include <bitset>
#include <string_view>
#include <vector>

namespace tazmir {

// A compiled wildcard mask. It matches whole names, byte by byte and ignoring the case of A to Z.
//
//   *       any run of bytes, at most 30 times in a mask
//   ?       one byte; after a "*" it adds nothing
//   [a-cx]  one byte of the set, and [!a-cx] one byte outside it
//
// Masks may come from a peer: matching takes no more than name length times mask length steps.
class TVxMask {
 public:
  // Raises Exception for a malformed mask.
  explicit TVxMask(std::string_view mask);

  [[nodiscard]] bool Matches(std::string_view name) const;

 private:
  // Takes one byte of the name.
  struct TStep {
    std::bitset<256> accepted;  // By upper-cased byte.
    bool after_star = false;
  };

  std::vector<TStep> steps_;
  bool ends_with_star_ = false;
};

[[nodiscard]] bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace tazmir
