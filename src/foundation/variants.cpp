/*
 * Builds zero-filled variant arrays, turns OLE status codes into exceptions, and compares or
 * converts variants by their kind. CreateVarArray takes its element from ZeroOfKind, which
 * searches a list with one zero for each alternative of the variant's storage. RaiseSafeArrayError
 * picks the exception class from the status. The functions share no state.
 */
#include "foundation/variants.h"

#include "runtime/format.h"
#include "runtime/variant_ops.h"

namespace tazmir {
namespace {

constexpr auto kBadVarType = static_cast<int32_t>(0x80020008);
constexpr auto kBadIndex = static_cast<int32_t>(0x8002000B);
constexpr auto kArrayIsLocked = static_cast<int32_t>(0x8002000D);

// The argument is there for its type alone: it lets the compiler deduce Kinds.
template <class... Kinds>
TVariantArray ZeroOfEach(const std::variant<Kinds...>&) {
  return {Variant(Kinds{})...};
}

Variant ZeroOfKind(TVarType kind) {
  if (kind == TVarType::varVariant) return {};
  for (const Variant& zero : ZeroOfEach(Variant::Storage())) {
    if (zero.VarType() == kind) return zero;
  }
  throw ESafeArrayCreateError(kBadVarType);
}

bool IsEmptyText(const Variant& value) { return value.IsText() && value.To<std::string>().empty(); }

bool IsOnlyLikeItself(const Variant& value) {
  return value.IsNull() || value.IsArray() || value.Is<Ref<TSharedObject>>();
}

}  // namespace

ESafeArrayError::ESafeArrayError(int32_t error_code, std::string message)
    : Throwable(message.empty()
                    ? Format("Unexpected variant or safe array error: %s%.8x", "$", error_code)
                    : std::move(message)),
      error_code_(error_code) {}

void RaiseSafeArrayError(int32_t status) {
  if (status == kBadIndex) throw ESafeArrayBoundsError(status, "Variant array bounds error");
  if (status == kArrayIsLocked) throw ESafeArrayLockedError(status, "Variant array locked");
  throw ESafeArrayError(status);
}

Variant CreateVarArray(int32_t low, int32_t high, TVarType element_type) {
  const int64_t count = int64_t{high} - low + 1;
  // With low 5, a high of 4 gives a count of 0 and an empty array, while a high of 3 gives -1 and
  // raises.
  if (count < 0) RaiseSafeArrayError(kBadIndex);
  if (element_type == TVarType::varByte) return TBytes(count);
  return TVariantArray(count, ZeroOfKind(element_type));
}

bool VarEqual(const Variant& a, const Variant& b) {
  if (IsOnlyLikeItself(a) || IsOnlyLikeItself(b)) return a == b;
  if (a.IsText() && b.IsText()) {
    // Texts of different kinds meet as UTF-16.
    return a.VarType() == b.VarType() ? a == b : a.To<std::u16string>() == b.To<std::u16string>();
  }
  // Two texts were settled above, so an empty text here faces a value that is not text.
  if (IsEmptyText(a) || IsEmptyText(b)) return false;
  return std::is_eq(CompareVariants(a, b));
}

TBcd VariantToBcd(const Variant& value) {
  const bool is_number = value.IsInteger() || value.Is<float>() || value.Is<double>() ||
                         value.Is<TCurrency>() || value.Is<TBcd>();
  if (!is_number) throw EConvertError("Cannot convert type");
  // The kind is known to be numeric by now, so no result means a number that a TBcd cannot hold.
  if (const auto decimal = value.TryTo<TBcd>()) return *decimal;
  throw EBcdOverflowException();
}

}  // namespace tazmir
