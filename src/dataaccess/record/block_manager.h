#pragma once

#include <memory>
#include <vector>

#include "dataaccess/record/row.h"

namespace tazmir {

// Owns the memory of a record set's rows, at one allocation for a block of them.
//
// Rows are taken one at a time (GetFreeItem), or a block at a time by a fetch: AllocBlock, fill the
// first records, UseItems. Every row comes with a fresh header and a zero-filled record. Only bytes
// are managed here: release what a record points at before its row is given back. Not thread-safe.
class TBlockManager {
 public:
  static constexpr size_t kDefaultItemCount = 25;
  static constexpr size_t kMaxItemCount = UINT16_MAX;

  struct BlockDeleter {
    void operator()(TBlockHeader* block) const { ::operator delete(block); }
  };
  using OwnedBlock = std::unique_ptr<TBlockHeader, BlockDeleter>;

  // It cannot change while there are blocks.
  [[nodiscard]] size_t RecordSize() const { return record_size_; }
  void SetRecordSize(size_t size);

  [[nodiscard]] TItemHeader& GetFreeItem();
  // Giving back the last row in use of a block frees the block.
  void PutFreeItem(TItemHeader& item);

  // A block whose rows are all reserved for the caller. Raises when it would take 2 GiB or more.
  [[nodiscard]] TBlockHeader& AllocBlock(size_t item_count);
  // The same, but the caller owns it and its rows are never handed to anyone else.
  [[nodiscard]] OwnedBlock AllocStandAloneBlock(size_t item_count) const;
  // Replaces a stand-alone block by an empty one of another size.
  void ReAllocBlock(OwnedBlock& block, size_t item_count) const;

  // Puts the first `count` rows of a reserved block in use, and frees the others.
  void UseItems(TBlockHeader& block, size_t count);
  // Makes a block as new, to be filled again. Its rows are gone.
  void ResetBlock(TBlockHeader& block);

  // Whatever rows the blocks still hold are gone. Stand-alone blocks are not touched.
  void FreeBlock(TBlockHeader& block);
  void FreeAllBlocks();
  [[nodiscard]] size_t BlockCount() const { return blocks_.size() - free_ids_.size(); }

  // Copy the bytes of a record.
  void PutRecord(TItemHeader& item, TRecordView source) const { Copy(source, item.Record()); }
  void GetRecord(TItemHeader& item, TRecordView dest) const { Copy(item.Record(), dest); }
  void CopyRecord(TItemHeader& source, TItemHeader& dest) const {
    Copy(source.Record(), dest.Record());
  }

  // FindItem gives the row again, or null once it has been given back. It touches no freed memory.
  [[nodiscard]] static TItemRef RefOf(const TItemHeader* item);
  [[nodiscard]] TItemHeader* FindItem(TItemRef ref) const;

 private:
  void Copy(TRecordView source, TRecordView dest) const {
    CopyBytes({source.data(), record_size_}, dest.data());
  }
  void MarkInUse(TItemHeader& item);
  void MarkFree(TItemHeader& item);
  void UnlinkFreeItem(TItemHeader& item);
  void UnlinkFreeItems(TBlockHeader& block);

  size_t record_size_ = 0;
  std::vector<OwnedBlock> blocks_;  // By Id, with gaps.
  std::vector<uint32_t> free_ids_;  // The gaps.
  TItemHeader* first_free_ = nullptr;
  uint32_t last_serial_ = 0;
};

}  // namespace tazmir
