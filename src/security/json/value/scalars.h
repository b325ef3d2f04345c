// The nodes that hold nothing, or one plain value.
#pragma once

#include <array>
#include <type_traits>
#include <utility>

#include "runtime/bytes.h"
#include "security/json/value/unix_time.h"
#include "security/json/value/value.h"

namespace tazmir {

using TJSONOid = std::array<uint8_t, 12>;

class TCRJSONNull : public TJSONNode<TCRJSONNull> {
 public:
  TCRJSONNull() : TJSONNode(TCRJSONTag::jtNull) {}

  [[nodiscard]] void* GetValuePtr() override { return nullptr; }

 protected:
  TCRJSONNull(TCRJSONTag tag, int32_t size) : TJSONNode(tag, size) {}
};

template <TCRJSONTag kTag, int32_t kSize>
class TJSONNullLike final : public TJSONNode<TJSONNullLike<kTag, kSize>, TCRJSONNull> {
 public:
  TJSONNullLike() : TJSONNullLike::TJSONNode(kTag, kSize) {}
};

using TCRJSONUndefined = TJSONNullLike<TCRJSONTag::jtUndefined, 4>;
using TCRJSONMinKey = TJSONNullLike<TCRJSONTag::jtMinKey, 1>;
using TCRJSONMaxKey = TJSONNullLike<TCRJSONTag::jtMaxKey, 1>;

// `kSize` is the Size of a new node.
template <TCRJSONTag kTag, class T, int32_t kSize = sizeof(T)>
class TJSONScalar final : public TJSONNode<TJSONScalar<kTag, T, kSize>> {
 public:
  TJSONScalar() : TJSONScalar::TJSONNode(kTag, kSize) {}
  explicit TJSONScalar(T value) : TJSONScalar() { SetValue(std::move(value)); }

  [[nodiscard]] const T& GetValue() const { return value_; }
  void SetValue(T value) {
    value_ = std::move(value);
    if constexpr (kIsBytes) TCRJSONValue::SetSize(static_cast<int32_t>(value_.size()));
  }

  // Also resizes the value of a TCRJSONBytes.
  void SetSize(int32_t size) override {
    if constexpr (std::is_same_v<T, TBytes>) value_.resize(size > 0 ? size : 0);
    TCRJSONValue::SetSize(size);
  }

  [[nodiscard]] void* GetValuePtr() override {
    if constexpr (kIsBytes) {
      return value_.empty() ? nullptr : value_.data();
    } else {
      return &value_;
    }
  }

 private:
  static constexpr bool kIsBytes = std::is_convertible_v<T, ByteView>;

  void AssignOwnValue(const TCRJSONValue& source) override {
    value_ = static_cast<const TJSONScalar&>(source).value_;
  }
  [[nodiscard]] bool HasSameOwnValue(const TCRJSONValue& other) const override {
    const T& theirs = static_cast<const TJSONScalar&>(other).value_;
    const bool both_nan = value_ != value_ && theirs != theirs;
    return value_ == theirs || both_nan;
  }

  T value_{};
};

using TCRJSONBoolean = TJSONScalar<TCRJSONTag::jtBoolean, bool>;
using TCRJSONInt32 = TJSONScalar<TCRJSONTag::jtInt32, int32_t>;
using TCRJSONInt64 = TJSONScalar<TCRJSONTag::jtInt64, int64_t>;
using TCRJSONDouble = TJSONScalar<TCRJSONTag::jtDouble, double, 0>;
using TCRJSONDateTime = TJSONScalar<TCRJSONTag::jtDateTime, TUnixTimeMs>;
using TCRJSONObjectId = TJSONScalar<TCRJSONTag::jtObjectId, TJSONOid, 0>;
// Only as the data of a TCRJSONBinary.
using TCRJSONBytes = TJSONScalar<TCRJSONTag::jtBytes, TBytes, 0>;

}  // namespace tazmir
