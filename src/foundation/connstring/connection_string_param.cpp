#include "foundation/connstring/connection_string_param.h"

#include <algorithm>

#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using TType = TConnectionStringParamType;

int IndexOfName(std::span<const std::string_view> names, std::string_view name) {
  const auto found =
      std::ranges::find_if(names, [name](std::string_view other) { return SameText(other, name); });
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace

bool IsNameInList(std::span<const std::string_view> names, std::string_view name) {
  return IndexOfName(names, name) >= 0;
}

bool TConnectionStringParam::MatchesName(std::string_view name) const {
  return SameText(Name, name) || IsNameInList(Synonyms, name);
}

std::string TConnectionStringParam::ValueToText(const Variant& value) const {
  if (value.IsEmpty()) throw Exception("Value can't be Empty");
  if (value.IsNull()) throw Exception("Value can't be Null");
  if (value.Is<Ref<TSharedObject>>()) throw Exception("Value can't be Unknown");
  if (value.IsText()) return value.To<std::string>();

  const bool is_ordinal = value.IsInteger() || value.Is<bool>();
  switch (DataType) {
    case TType::kInteger:
      if (!is_ordinal) throw Exception("Could not convert into ordinal value");
      return std::to_string(value.To<int32_t>());
    case TType::kBoolean:
      if (!value.Is<bool>()) throw Exception("Could not convert into boolean value");
      [[fallthrough]];
    case TType::kString:
      return value.To<std::string>();
    case TType::kEnum:
      if (!is_ordinal) throw Exception("Could not convert into enumeration");
      return std::string(GetEnumName(value.To<int32_t>()));
  }
  throw Exception("Unknown parameter type");
}

Variant TConnectionStringParam::TextToValue(std::string_view text) const {
  switch (DataType) {
    case TType::kInteger:
      return StrToInt(text);
    case TType::kBoolean:
      return StrToBool(text);
    case TType::kString:
      return text;
    case TType::kEnum:
      if (const int ordinal = GetEnumValue(text); ordinal >= 0) return ordinal;
      return DefaultValue;
  }
  throw Exception("Unknown parameter type");
}

int TConnectionStringParam::GetEnumValue(std::string_view text) const {
  const int ordinal = IndexOfName(EnumType, text);
  return ordinal >= 0 ? ordinal : IndexOfName(EnumType, std::string(EnumPrefix).append(text));
}

std::string_view TConnectionStringParam::GetEnumName(int ordinal) const {
  CheckListIndex(ordinal, EnumType.size());
  const std::string_view name = EnumType[ordinal];
  return name.starts_with(EnumPrefix) ? name.substr(EnumPrefix.size()) : name;
}

}  // namespace tazmir
