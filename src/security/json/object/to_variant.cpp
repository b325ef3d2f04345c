// TJSONToObjectDeserializer::JSONValueToVariant.
#include <optional>

#include "foundation/errors.h"
#include "runtime/date_text.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "security/json/object/date_text.h"
#include "security/json/object/object_deserializer.h"
#include "security/json/value/scalars.h"
#include "security/json/value/strings.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;

[[noreturn]] void RaiseUnexpected(const TCRJSONValue& node, std::string_view expected) {
  throw InvalidDataException(
      Format("Unexpected JSON token type '%s'. Expected a %s type", node.ClassName(), expected));
}

[[noreturn]] void RaiseUnexpected(const TCRJSONValue& node, TCRJSONTag expected) {
  RaiseUnexpected(node, InfoOf(expected).ClassName);
}

// Empty for a node that is neither a number nor a decimal.
std::string NumberTextOf(const TCRJSONValue& node) {
  return node.Tag() == jtNumber || node.Tag() == jtDecimal128 ? node.GetAsString() : "";
}

template <class Signed>
Variant ToInteger(const TCRJSONValue& node, bool is_unsigned) {
  constexpr bool kIsWide = sizeof(Signed) == sizeof(int64_t);
  if (const auto* narrow = node.As<TCRJSONInt32>()) return narrow->GetValue();
  if (const auto* wide = node.As<TCRJSONInt64>(); wide && kIsWide) return wide->GetValue();

  const std::string text = NumberTextOf(node);
  if (const auto value = TryStrToInt<Signed>(text)) return *value;
  const auto large = TryStrToInt<std::make_unsigned_t<Signed>>(text);
  if (large && is_unsigned) return *large;
  RaiseUnexpected(node, kIsWide ? jtInt64 : jtInt32);
}

Variant ToDouble(const TCRJSONValue& node) {
  if (const auto* number = node.As<TCRJSONDouble>()) return number->GetValue();
  if (const auto value = TryStrToFloat(NumberTextOf(node))) return *value;
  RaiseUnexpected(node, jtDouble);
}

Variant ToDate(const TCRJSONValue& node) {
  if (const auto* date = node.As<TCRJSONDateTime>()) {
    const std::optional<TTimeStamp> stamp = TryToTimeStamp(date->GetValue());
    if (!stamp) throw InvalidDataException(std::string(InfoOf(jtDateTime).Error));
    return DateTimeFromTimeStamp(*stamp);
  }
  if (const auto* text = node.As<TCRJSONString>()) {
    try {
      return JSONStrToDateTime(text->GetValue());
    } catch (const EConvertError&) {
      if (const auto value = TryStrToDateTime(text->GetValue())) return *value;
    }
  }
  RaiseUnexpected(node, jtDateTime);
}

}  // namespace

Variant TJSONToObjectDeserializer::JSONValueToVariant(const TCRJSONValue& value, TVarType type,
                                                      const TSerializedClass* object_class) {
  using enum TVarType;
  if (value.As<TCRJSONNull>()) return Null;
  switch (type) {
    case varNull:
      RaiseUnexpected(value, jtNull);
    case varShortInt:
    case varSmallInt:
    case varInteger:
    case varByte:
    case varWord:
    case varLongWord:
      return ToInteger<int32_t>(value, type == varLongWord);
    case varInt64:
    case varUInt64:
      return ToInteger<int64_t>(value, type == varUInt64);
    case varSingle:
    case varDouble:
    case varCurrency:
      return ToDouble(value);
    case varDate:
      return ToDate(value);
    case varBoolean:
      if (const auto* boolean = value.As<TCRJSONBoolean>()) return boolean->GetValue();
      RaiseUnexpected(value, jtBoolean);
    case varString:
      return value.GetAsString();
    case varSharedObject:
      if (value.Tag() != jtObject) RaiseUnexpected(value, jtObject);
      return ToObject(value, object_class);
    default:
      if (!value.As<TCRJSONString>()) RaiseUnexpected(value, "TCRJSONString");
      return value.GetAsString();
  }
}

}  // namespace tazmir
