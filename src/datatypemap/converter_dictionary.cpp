/*
 * Stores registrations in a vector that owns them, and finds them through a table of slots that
 * hold a hash and a borrowed pointer. Add rejects a twin, enlarges the table if it is half full
 * and then places the new entry; a lookup starts at the slot of the hash and walks on until it
 * finds a match or an empty slot. That walk relies on there being an empty slot, and on entries
 * never being removed singly. Every rebuild follows the order of the vector, so among entries with
 * one hash the earliest is found first.
 */
#include "datatypemap/converter_dictionary.h"

#include <algorithm>
#include <bit>
#include <tuple>
#include <utility>

#include "datatypemap/errors.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

constexpr size_t kFewestSlots = 4;

// Mixes both halves of a key into one number. For a = 1 and a type with the id 2, the terms 1, 2,
// 16, 64, 1024 and 4096 combine to 5203, and the result is 5204; in a table of 8 slots the search
// then starts at slot 4.
uint32_t HashCode(uint32_t a, TDataType type) {
  const uint32_t b = ToUnderlying(type);
  const uint32_t hash = a == 0 && b == 0 ? 42 : a ^ b ^ b << 3 ^ a << 6 ^ b << 9 ^ a << 12;
  return hash + 1;
}

// The ranges of length and scale are not hashed, because a lookup has one size and not a range.
// Registrations that differ only in ranges thus share a hash and are told apart by the predicate.
uint32_t HashCodeOf(const TFetchConverter& converter) {
  return HashCode(converter.DBType, converter.FieldType);
}

uint32_t HashCodeOf(const TOnDemandConverter& converter) {
  return HashCode(ToUnderlying(converter.SourceType), converter.DestType);
}

// What no two registrations may share.
auto IdentityOf(const TFetchConverter& converter) {
  // DataType and the converters are not part of the identity, so the same column and field type
  // with another DataType is still a duplicate.
  return std::tie(converter.DBType, converter.FieldType, converter.DBLengthMin,
                  converter.DBLengthMax, converter.DBScaleMin, converter.DBScaleMax);
}

auto IdentityOf(const TOnDemandConverter& converter) {
  return std::tie(converter.SourceType, converter.DestType);
}

}  // namespace

template <class Converter>
template <class Predicate>
const Converter* TConverterDictionary<Converter>::Find(uint32_t hash_code,
                                                       Predicate matches) const {
  // Without slots the mask below would wrap around and index an empty vector.
  if (slots_.empty()) return nullptr;
  // The loop has no bound of its own; it ends because the table is at most half full.
  for (size_t index = hash_code;; ++index) {
    const Slot& slot = slots_[index & (slots_.size() - 1)];
    if (!slot.converter) return nullptr;
    // Different keys can have the same hash, so the predicate has to compare the key as well.
    if (slot.hash_code == hash_code && matches(*slot.converter)) return slot.converter;
  }
}

template <class Converter>
void TConverterDictionary<Converter>::Add(const Converter& converter) {
  const auto is_twin = [&](const Converter& other) {
    return IdentityOf(other) == IdentityOf(converter);
  };
  if (Find(HashCodeOf(converter), is_twin)) {
    throw EDataTypeMappingError("List does not allow duplicates");
  }
  // Grows before the new entry joins the vector; otherwise Resize would place it and the next line
  // would place it again. The first Add goes from 0 to 4 slots, and the third finds 2 of 4 in use
  // and goes to 8.
  if (Count() >= Capacity() / 2) Resize(std::max(2 * Capacity(), kFewestSlots));
  // Each registration is allocated separately, so its address stays valid when the vector grows.
  Place(*converters_.emplace_back(std::make_unique<const Converter>(converter)));
}

template <class Converter>
void TConverterDictionary<Converter>::Clear() {
  slots_.clear();
  converters_.clear();
}

template <class Converter>
void TConverterDictionary<Converter>::SetCapacity(int capacity) {
  if (std::cmp_equal(capacity, Capacity())) return;
  // The comparison respects the sign, so a negative capacity also ends here.
  if (std::cmp_less(capacity, Count())) throw EDataTypeMappingError("List capacity out of bounds");
  // Zero gets past the check above only when nothing is registered, so Clear loses no entries.
  if (capacity == 0) return Clear();

  const auto wish = static_cast<size_t>(capacity);
  // Twice the count keeps the table at most half full, and the power of two is needed for masking.
  const size_t slot_count = std::bit_ceil(std::max({wish, 2 * Count(), kFewestSlots}));
  // Doubles when the wish exceeds three quarters of the slots: 90 gives 128 slots, as 96 is
  // enough, but 100 gives 256.
  Resize(slot_count / 4 * 3 < wish ? 2 * slot_count : slot_count);
}

// Needs a power of two above Count(), since Place looks for a free slot without a bound.
template <class Converter>
void TConverterDictionary<Converter>::Resize(size_t slot_count) {
  slots_ = std::vector<Slot>(slot_count);
  for (const auto& converter : converters_) Place(*converter);
}

template <class Converter>
void TConverterDictionary<Converter>::Place(const Converter& converter) {
  const uint32_t hash_code = HashCodeOf(converter);
  const size_t mask = slots_.size() - 1;
  size_t index = hash_code & mask;
  while (slots_[index].converter) index = (index + 1) & mask;
  slots_[index] = {hash_code, &converter};
}

// The member templates are defined only in this source file, so each converter type that uses the
// dictionary needs an instantiation here.
template class TConverterDictionary<TFetchConverter>;
template class TConverterDictionary<TOnDemandConverter>;

const TFetchConverter* TFetchConverterDictionary::GetConverter(uint16_t db_type, int32_t db_length,
                                                               int32_t db_scale,
                                                               TDataType field_type) const {
  return Find(HashCode(db_type, field_type), [&](const TFetchConverter& converter) {
    return converter.FieldType == field_type &&
           CoversColumn(converter, db_type, db_length, db_scale);
  });
}

const TOnDemandConverter* TOnDemandConverterDictionary::GetConverter(TDataType source,
                                                                     TDataType dest) const {
  return Find(HashCode(ToUnderlying(source), dest), [&](const TOnDemandConverter& converter) {
    return converter.SourceType == source && converter.DestType == dest;
  });
}

void TOnDemandConverterDictionary::AddForSource(TDataType source, TDataType dest,
                                                TDataType new_source) {
  // A pair that isn't registered is skipped silently, but a copy that meets an existing
  // registration raises the duplicate error.
  if (const TOnDemandConverter* original = GetConverter(source, dest)) {
    TOnDemandConverter copy = *original;
    copy.SourceType = new_source;
    Add(copy);
  }
}

void TOnDemandConverterDictionary::AddForDest(TDataType source, TDataType dest,
                                              TDataType new_dest) {
  if (const TOnDemandConverter* original = GetConverter(source, dest)) {
    TOnDemandConverter copy = *original;
    copy.DestType = new_dest;
    Add(copy);
  }
}

void TOnDemandConverterDictionary::Clone(TDataType type, TDataType new_type) {
  // The count is taken beforehand because each copy is appended to the same vector, and the loop
  // must not visit the copies.
  const size_t original_count = Count();
  for (size_t i = 0; i < original_count; ++i) {
    const TOnDemandConverter& original = *converters_[i];
    // A pair from `type` to itself takes this branch only, so it yields a pair from `new_type` to
    // `type` and none the other way.
    if (original.SourceType == type) {
      AddForSource(type, original.DestType, new_type);
    } else if (original.DestType == type) {
      AddForDest(original.SourceType, type, new_type);
    }
  }
}

}  // namespace tazmir
