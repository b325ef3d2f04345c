#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "foundation/collections/value_list.h"
#include "runtime/date_time.h"

namespace tazmir {

// A property that holds a value or JSON's null. It starts as null.
template <class T>
class TNullable {
 public:
  // An array is null exactly when it is empty.
  [[nodiscard]] bool IsNull() const {
    if constexpr (kIsArray) return value_.empty();
    return is_null_;
  }

  // A value that stops being null starts from zero.
  void SetIsNull(bool is_null) {
    if (kIsArray ? is_null : is_null_ && !is_null) value_ = T();
    is_null_ = is_null;
  }

  [[nodiscard]] const T& Value() const { return value_; }
  void SetValue(T value) {
    value_ = std::move(value);
    is_null_ = false;
  }

  // No source makes it null.
  void Assign(const TNullable* source) {
    if (!source) return SetIsNull(true);
    *this = *source;
  }

 private:
  static constexpr bool kIsArray = std::is_same_v<T, TIntArr>;

  T value_{};
  bool is_null_ = true;
};

using IntegerNullable = TNullable<int64_t>;
using DoubleNullable = TNullable<double>;
using BooleanNullable = TNullable<bool>;
using StringNullable = TNullable<std::string>;
using DateTimeNullable = TNullable<TDateTime>;
using TIntArrNullable = TNullable<TIntArr>;

}  // namespace tazmir
