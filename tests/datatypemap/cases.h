// Conversions as rows of a table, with values spelled out:
//
//   a number      "12.5"; a dtBoolean as its word, "-1"
//   a date        "2024-03-05", "14:07:09.250", "2024-03-05 14:07:09.250000 +01:00"
//   a text        itself
//   bytes         hexadecimal digits
//   anything      "#" and the hexadecimal digits of its memory
#pragma once

#include <initializer_list>

#include "datatypemap/cells.h"

namespace tazmir::test {

using enum TConvertStatus;

TValue Make(TDataType type, std::string_view spelling);
inline TValue Holding(Variant variant) { return {dtVariant, {}, std::move(variant)}; }

struct TSpelled {
  TSpelled(TDataType type, std::string_view spelling) : value(Make(type, spelling)) {}
  TSpelled(TValue value) : value(std::move(value)) {}
  TValue value;
};

struct TCase {
  TSpelled source;
  TSpelled expected;  // After a failure, the fallback.
  TConvertStatus status = csSuccess;
  TOptions options;
  // Where a conversion that does not ignore errors stops at an earlier one.
  std::optional<TConvertStatus> strict_status;
};

// Runs each case with and without IgnoreConvertErrors.
void Check(const TCase& test);
void Check(std::initializer_list<TCase> cases);

TResult Convert(const TSpelled& source, TDataType to, const TOptions& options = {});

}  // namespace tazmir::test
