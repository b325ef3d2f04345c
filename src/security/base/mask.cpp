#include "security/base/mask.h"

#include <optional>
#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using ByteSet = std::bitset<256>;

constexpr int kMaxStars = 30;

size_t Fold(char c) { return static_cast<uint8_t>(UpCase(c)); }

[[noreturn]] void RaiseInvalidMask(std::string_view mask, size_t index) {
  throw Exception(Format("'%s' is an invalid mask at (%d)", mask, index + 1));
}

// Moves `index` from the "[" to its "]".
ByteSet ReadSet(std::string_view mask, size_t& index) {
  const bool negated = mask.substr(++index).starts_with('!');
  if (negated) ++index;

  ByteSet set;
  size_t last_member = 0;
  for (; index < mask.size() && mask[index] != ']'; ++index) {
    if (mask[index] != '-') {
      last_member = Fold(mask[index]);
      set.set(last_member);
      continue;
    }
    if (set.none() || index + 1 == mask.size()) RaiseInvalidMask(mask, index);
    // A further "-" starts from the end of this range.
    const size_t range_end = Fold(mask[++index]);
    for (size_t member = last_member; member <= range_end; ++member) set.set(member);
    last_member = range_end;
  }
  if (index == mask.size() || set.none()) RaiseInvalidMask(mask, index);
  return negated ? ~set : set;
}

// Moves `index` to the last character of the item that begins there.
ByteSet ReadItem(std::string_view mask, size_t& index) {
  if (mask[index] == '[') return ReadSet(mask, index);
  return mask[index] == '?' ? ByteSet().set() : ByteSet().set(Fold(mask[index]));
}

}  // namespace

TVxMask::TVxMask(std::string_view mask) {
  int stars = 0;
  bool after_star = false;
  for (size_t index = 0; index < mask.size(); ++index) {
    if (mask[index] == '*' || (mask[index] == '?' && after_star)) {
      after_star = true;
      continue;
    }
    steps_.push_back({ReadItem(mask, index), after_star});
    if (std::exchange(after_star, false) && ++stars > kMaxStars) RaiseInvalidMask(mask, index);
  }
  if (after_star && ++stars > kMaxStars) RaiseInvalidMask(mask, mask.size());
  ends_with_star_ = after_star;
}

bool TVxMask::Matches(std::string_view name) const {
  struct Cursor {
    size_t step = 0;
    size_t byte = 0;
  };
  Cursor at;
  // Where to go on if the last "*" has to take one byte more. Earlier ones never need to: whatever
  // they could take, the last can take as well.
  std::optional<Cursor> retry;

  while (at.byte < name.size()) {
    if (at.step == steps_.size()) {
      if (ends_with_star_) return true;
    } else {
      const TStep& step = steps_[at.step];
      if (step.after_star) retry = Cursor{at.step, at.byte + 1};
      if (step.accepted[Fold(name[at.byte])]) {
        at = {at.step + 1, at.byte + 1};
        continue;
      }
    }
    if (!retry) return false;
    at = *retry;
  }
  return at.step == steps_.size();
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  return TVxMask(mask).Matches(name);
}

}  // namespace tazmir
