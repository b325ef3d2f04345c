// A row is an item header followed by one record. Rows lie side by side in blocks.
#pragma once

#include <cstdint>

#include "dataaccess/record/record_view.h"
#include "runtime/enum_set.h"

namespace tazmir {

enum class TItemStatus : uint8_t { isUnmodified, isUpdated, isAppended, isDeleted };
using TItemTypes = TEnumSet<TItemStatus>;

enum class TUpdateRecKind : uint8_t { ukUpdate, ukInsert, ukDelete };

enum class TUpdateRecAction : uint8_t {
  urFail,
  urAbort,
  urSkip,
  urRetry,
  urApplied,
  urNone,
  urSuspended,
};

enum class TItemFilterState : uint8_t { fsNotChecked, fsNotOmitted, fsOmitted };

enum class TItemFlag : uint8_t {
  kReserved,  // In a new or reset block, to be filled by a fetch.
  kInUse,
  kFree,
};

struct TBlockHeader;

// Block, Serial and Flag belong to the block manager, and so do the links of a free row. The rest
// belongs to the record set, which gets a row with these initial values.
struct TItemHeader {
  TBlockHeader* Block = nullptr;
  TItemHeader* Prior = nullptr;
  TItemHeader* Next = nullptr;
  TItemHeader* Rollback = nullptr;  // The row as it was before a cached change.
  int32_t RecNo = 0;
  int32_t Order = 0;    // The position before sorting.
  uint32_t Serial = 0;  // Tells the row from others that have had its place.
  TItemStatus Status = TItemStatus::isUnmodified;
  TUpdateRecAction UpdateResult = TUpdateRecAction::urNone;
  TItemFilterState FilterResult = TItemFilterState::fsNotChecked;
  TItemFlag Flag = TItemFlag::kReserved;

  [[nodiscard]] TRecordView Record() { return TRecordView(reinterpret_cast<uint8_t*>(this + 1)); }
};

// Only the block manager writes to it.
struct alignas(TItemHeader) TBlockHeader {
  static constexpr uint32_t kStandAlone = UINT32_MAX;

  uint32_t Id = kStandAlone;
  uint32_t ItemSize = 0;  // From one row to the next.
  uint16_t ItemCount = 0;
  uint16_t UsedItems = 0;

  [[nodiscard]] TItemHeader& Item(size_t index) {
    return *reinterpret_cast<TItemHeader*>(reinterpret_cast<uint8_t*>(this + 1) + index * ItemSize);
  }
};

// Remembers a row that may be gone when it is needed again; see TBlockManager::FindItem. The
// default names no row.
struct TItemRef {
  uint32_t BlockId = TBlockHeader::kStandAlone;
  uint32_t Index = 0;
  uint32_t Serial = 0;

  bool operator==(const TItemRef&) const = default;
};

struct TRecBookmark {
  uint32_t DataId = 0;  // Which filling of which record set Item belongs to.
  TItemRef Item;
  int RecNo = -1;  // -1 when there was no current row.
};

}  // namespace tazmir
