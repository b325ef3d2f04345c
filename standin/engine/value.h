#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/abi/codes.h"
#include "runtime/bytes.h"

namespace tazmir::standin {

// A field or a parameter, in one of SQLite's five storage classes. The getters convert, and raise
// EConvertError for a null and for a value that has no such form.
class TValue {
 public:
  using TData = std::variant<std::monostate, int64_t, double, std::string, TBytes>;

  TValue() = default;
  TValue(std::integral auto number) : data_(static_cast<int64_t>(number)) {}
  TValue(double number) : data_(number) {}
  TValue(std::string text) : data_(std::move(text)) {}
  TValue(TBytes bytes) : data_(std::move(bytes)) {}
  template <class T>
  TValue(const std::optional<T>& value) {
    if (value) data_ = *value;
  }

  [[nodiscard]] TData& Data() { return data_; }
  [[nodiscard]] const TData& Data() const { return data_; }
  [[nodiscard]] bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }

  // A fraction is rounded. An unsigned 64-bit number is held, and read as int64_t, by its bits.
  template <std::integral T>
  [[nodiscard]] T AsInteger() const {
    const auto* held = std::get_if<int64_t>(&data_);
    const int64_t number = held ? *held : ConvertToInteger();
    if (sizeof(T) < sizeof number && !std::in_range<T>(number))
      RaiseNoSuchForm("an integer of this size");
    return static_cast<T>(number);
  }

  [[nodiscard]] bool AsBoolean() const;
  [[nodiscard]] double AsDouble() const;
  [[nodiscard]] float AsFloat() const { return static_cast<float>(AsDouble()); }
  [[nodiscard]] std::string AsDecimal(char separator) const;
  [[nodiscard]] TZoned<int64_t> AsMoment() const;
  [[nodiscard]] TZoned<double> AsMomentInDays() const;
  [[nodiscard]] ByteView AsBytes() const;

  // A null is an empty text. The text of a number is made in `scratch`.
  [[nodiscard]] std::string_view AsText(std::string& scratch) const;
  [[nodiscard]] std::string AsText() const;

 private:
  [[nodiscard]] int64_t ConvertToInteger() const;
  [[noreturn]] void RaiseNoSuchForm(std::string_view form) const;

  TData data_;
};

using TRow = std::vector<TValue>;

// A decimal is held as its text, with a point, so that no digit is lost.
[[nodiscard]] TValue DecimalValue(std::string text, char separator);

}  // namespace tazmir::standin
