// The converters, in families by the type of their source.
//
// A family is a class with the source types that it reads and one template,
//
//   template <TDataType From, TDataType To>
//   static TConvertStatus Convert(TConvertInfo& info);
//
// which its own file instantiates for every pair that the matrix has in either direction.
#pragma once

#include <array>
#include <utility>

#include "datatypemap/convert/matrix.h"
#include "datatypemap/convert_info.h"

namespace tazmir::TDataConverters {

// Each gives null for a pair that is not in its family.
[[nodiscard]] TConvertProcedure NumberConverter(TDataType from, TDataType to);
[[nodiscard]] TConvertProcedure DateConverter(TDataType from, TDataType to);
[[nodiscard]] TConvertProcedure TextConverter(TDataType from, TDataType to);
[[nodiscard]] TConvertProcedure BytesConverter(TDataType from, TDataType to);
[[nodiscard]] TConvertProcedure BlobConverter(TDataType from, TDataType to);
[[nodiscard]] TConvertProcedure VariantConverter(TDataType from, TDataType to);

// Two gets that differ from the put in the same direction. The first tolerates the noise in an
// amount's fifth decimal and beyond; the second lends the source's blob, which the put copies.
TConvertStatus CurrencyToBCD(TConvertInfo& info);
TConvertStatus BlobToMemo(TConvertInfo& info);

template <class Family>
class TFamilyTable {
 public:
  [[nodiscard]] static TConvertProcedure Find(TDataType from, TDataType to) {
    static constexpr auto kRows = Rows(TIds());
    const TRow* row = kRows.at(ToUnderlying(from));
    return row ? row->at(ToUnderlying(to)) : nullptr;
  }

 private:
  using TIds = std::make_integer_sequence<uint16_t, kTypeIdLimit>;
  using TRow = std::array<TConvertProcedure, kTypeIdLimit>;

  static constexpr TDataType FormOf(TDataType type) { return type == dtCurrency ? dtDouble : type; }

  template <TDataType From, TDataType To>
  static constexpr TConvertProcedure Entry() {
    if constexpr (IsRegistered(From, To) || IsRegistered(To, From)) {
      return &Family::template Convert<FormOf(From), FormOf(To)>;
    }
    return nullptr;
  }

  template <TDataType From, uint16_t... Ids>
  static constexpr TRow kRow = {Entry<From, TDataType{Ids}>()...};

  template <TDataType From, uint16_t... Ids>
  static constexpr const TRow* Row() {
    if constexpr (Family::kSources.Contains(From)) return &kRow<From, Ids...>;
    return nullptr;
  }

  template <uint16_t... Ids>
  static constexpr auto Rows(std::integer_sequence<uint16_t, Ids...>) {
    return std::array{Row<TDataType{Ids}, Ids...>()...};
  }
};

}  // namespace tazmir::TDataConverters
