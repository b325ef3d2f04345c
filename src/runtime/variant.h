#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/bcd.h"
#include "runtime/bytes.h"
#include "runtime/currency.h"
#include "runtime/date_time.h"
#include "runtime/exception.h"
#include "runtime/shared_object.h"
#include "runtime/sql_timestamp_record.h"

namespace tazmir {

// The kind codes; those below 256 are OLE Automation's.
enum class TVarType : uint16_t {
  varEmpty = 0,
  varNull = 1,
  varSmallInt = 2,
  varInteger = 3,
  varSingle = 4,
  varDouble = 5,
  varCurrency = 6,
  varDate = 7,
  varOleStr = 8,
  varBoolean = 11,
  varVariant = 12,  // Only as the element kind of an array.
  varShortInt = 16,
  varByte = 17,
  varWord = 18,
  varLongWord = 19,
  varInt64 = 20,
  varUInt64 = 21,
  varString = 256,
  varFmtBcd = 271,
  varSQLTimeStamp = 272,
  varSQLTimeStampOffset = 273,
  varVariantArray = 0x2000 | varVariant,
  varByteArray = 0x2000 | varByte,
  varSharedObject = 0x400D,
};

class EVariantError : public Throwable<EVariantError> {
 public:
  explicit EVariantError(std::string message = "Invalid variant type cast")
      : Throwable(std::move(message)) {}
};

// Empty is the absence of a value; Null is SQL's value.
struct TEmpty {
  bool operator==(const TEmpty&) const = default;
};
struct TNull {
  bool operator==(const TNull&) const = default;
};
inline constexpr TNull Null;

class Variant;
using TVariantArray = std::vector<Variant>;

// A value whose type is known only at run time: a property, a field or a parameter.
//
// It owns what it holds; a counted object is shared by all copies. The type of the constructor's
// argument chooses the kind.
class Variant {
 public:
  using Storage = std::variant<TEmpty, TNull, bool, int8_t, int16_t, int32_t, int64_t, uint8_t,
                               uint16_t, uint32_t, uint64_t, float, double, TCurrency, TBcd,
                               TDateTime, TSQLTimeStamp, TSQLTimeStampOffset, std::string,
                               std::u16string, TBytes, TVariantArray, Ref<TSharedObject>>;

 private:
  template <class T, class... Kinds>
  static constexpr bool IsOneOf(const std::variant<Kinds...>*) {
    return (std::is_same_v<T, Kinds> || ...);
  }

 public:
  template <class T>
  static constexpr bool kCanHold = IsOneOf<T>(static_cast<const Storage*>(nullptr));

  Variant() noexcept;
  template <class T, std::enable_if_t<kCanHold<std::remove_cvref_t<T>>, int> = 0>
  Variant(T&& value) : value_(std::in_place_type<std::remove_cvref_t<T>>, std::forward<T>(value)) {}
  Variant(const char* text) : Variant(std::string(text)) {}
  Variant(const char16_t* text) : Variant(std::u16string(text)) {}
  Variant(std::string_view text) : Variant(std::string(text)) {}
  Variant(std::u16string_view text) : Variant(std::u16string(text)) {}
  template <class T>
  Variant(Ref<T> object) : value_(std::in_place_type<Ref<TSharedObject>>, std::move(object)) {}

  // Out of line, or every user would compile a switch over all the kinds.
  Variant(const Variant&);
  Variant(Variant&&) noexcept;
  Variant& operator=(const Variant&);
  Variant& operator=(Variant&&) noexcept;
  ~Variant();

  [[nodiscard]] TVarType VarType() const;
  [[nodiscard]] bool IsEmpty() const { return Is<TEmpty>(); }
  [[nodiscard]] bool IsNull() const { return Is<TNull>(); }
  [[nodiscard]] bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
  [[nodiscard]] bool IsText() const { return Is<std::string>() || Is<std::u16string>(); }
  [[nodiscard]] bool IsArray() const { return Is<TBytes>() || Is<TVariantArray>(); }
  // One of the eight integer kinds.
  [[nodiscard]] bool IsInteger() const;

  // The value as it is held, without conversion. GetIf gives null for another kind.
  template <class T>
  [[nodiscard]] bool Is() const {
    return std::holds_alternative<T>(value_);
  }
  template <class T>
  [[nodiscard]] const T* GetIf() const {
    return std::get_if<T>(&value_);
  }
  template <class T>
  [[nodiscard]] T* GetIf() {
    return std::get_if<T>(&value_);
  }
  template <class Visitor>
  decltype(auto) Visit(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), value_);
  }

  // The counted object if it is a T, else null. The variant keeps its reference.
  template <class T = TSharedObject>
  [[nodiscard]] T* GetObject() const {
    const auto* object = GetIf<Ref<TSharedObject>>();
    return object ? dynamic_cast<T*>(object->get()) : nullptr;
  }

  // Converts to bool, a fixed-width integer, a float of any width, TCurrency, TBcd, TDateTime,
  // std::string or std::u16string.
  //
  // Empty is zero or the empty text; Null converts only to the empty text. True is -1 as a number.
  // A fraction is rounded half to even. A value that T cannot hold, an array and an object fail.
  template <class T>
  [[nodiscard]] std::optional<T> TryTo() const;

  // The same; raises EVariantError.
  template <class T>
  [[nodiscard]] T To() const {
    if (auto value = TryTo<T>()) return *std::move(value);
    throw EVariantError();
  }

  // Whether kind and value are the same. CompareVariants looks at the value alone.
  [[nodiscard]] bool operator==(const Variant& other) const;

 private:
  Storage value_;
};

}  // namespace tazmir
