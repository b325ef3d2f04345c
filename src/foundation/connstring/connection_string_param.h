#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/variant.h"

namespace tazmir {

// Parameters are applied and written from the highest priority down.
enum class TConnectionStringParamPriotity { ppLowest, ppLow, ppNormal, ppHigh, ppHighest };

enum class TConnectionStringParamType { kInteger = 3, kBoolean = 11, kString = 256, kEnum = 511 };

// One key of a connection string, bound to a property of the builder's owner. Its texts are views,
// as a rule of literals, and must outlive it.
//
//   {.Name = "User ID", .Synonyms = {"UID", "User"}, .Id = prUsername, .DefaultValue = ""}
struct TConnectionStringParam {
  TConnectionStringParamPriotity Priority = TConnectionStringParamPriotity::ppNormal;
  std::string_view Name;  // The one that is written.
  std::vector<std::string_view> Synonyms;
  int Id = 0;
  TConnectionStringParamType DataType = TConnectionStringParamType::kString;

  // What the property is reset to; Null leaves it alone. It is not written, nor is an omitted
  // value.
  Variant DefaultValue = Null;
  std::vector<Variant> OmittedValues;

  // The names of an enumeration's values from ordinal 0 on, and the prefix that text may leave out.
  // The value travels as an int32_t.
  std::span<const std::string_view> EnumType;
  std::string_view EnumPrefix;

  // Set for passwords, tokens and the like: the value is then kept out of error texts.
  bool IsSecret = false;

  // In any letter case.
  [[nodiscard]] bool MatchesName(std::string_view name) const;

  // A value that is a text already passes as it is.
  [[nodiscard]] std::string ValueToText(const Variant& value) const;

  // A name that the enumeration lacks gives the default.
  [[nodiscard]] Variant TextToValue(std::string_view text) const;

  // -1 for an unknown name.
  [[nodiscard]] int GetEnumValue(std::string_view text) const;
  [[nodiscard]] std::string_view GetEnumName(int ordinal) const;
};

[[nodiscard]] bool IsNameInList(std::span<const std::string_view> names, std::string_view name);

}  // namespace tazmir
