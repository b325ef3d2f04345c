#include "dataaccess/record/block_manager.h"

#include <cstring>
#include <new>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/poison.h"

namespace tazmir {
namespace {

size_t RecordRoom(const TBlockHeader& block) { return block.ItemSize - sizeof(TItemHeader); }

void InitItem(TBlockHeader& block, TItemHeader& place) {
  auto* item = new (&place) TItemHeader{.Block = &block};
  Unpoison(item->Record().data(), RecordRoom(block));
  std::memset(item->Record().data(), 0, RecordRoom(block));
}

void InitItems(TBlockHeader& block) {
  block.UsedItems = 0;
  for (size_t i = 0; i < block.ItemCount; ++i) InitItem(block, block.Item(i));
}

}  // namespace

void TBlockManager::SetRecordSize(size_t size) {
  TAZMIR_CHECK(size == record_size_ || BlockCount() == 0);
  record_size_ = size;
}

TItemHeader& TBlockManager::GetFreeItem() {
  if (!first_free_) UseItems(AllocBlock(kDefaultItemCount), 0);
  TItemHeader& item = *first_free_;
  TAZMIR_CHECK(item.Flag == TItemFlag::kFree);
  UnlinkFreeItem(item);
  InitItem(*item.Block, item);
  MarkInUse(item);
  return item;
}

void TBlockManager::PutFreeItem(TItemHeader& item) {
  TAZMIR_CHECK(item.Flag == TItemFlag::kInUse);
  TBlockHeader& block = *item.Block;
  MarkFree(item);
  if (--block.UsedItems == 0 && block.Id != TBlockHeader::kStandAlone) FreeBlock(block);
}

TBlockHeader& TBlockManager::AllocBlock(size_t item_count) {
  OwnedBlock block = AllocStandAloneBlock(item_count);
  if (free_ids_.empty()) {
    block->Id = static_cast<uint32_t>(blocks_.size());
    return *blocks_.emplace_back(std::move(block));
  }
  const uint32_t id = block->Id = free_ids_.back();
  free_ids_.pop_back();
  blocks_[id] = std::move(block);
  return *blocks_[id];
}

TBlockManager::OwnedBlock TBlockManager::AllocStandAloneBlock(size_t item_count) const {
  TAZMIR_CHECK(item_count >= 1 && item_count <= kMaxItemCount);
  constexpr size_t kAlignment = alignof(TItemHeader);
  const size_t item_size =
      sizeof(TItemHeader) + (record_size_ + kAlignment - 1) / kAlignment * kAlignment;
  if (item_size > (INT32_MAX - sizeof(TBlockHeader)) / item_count) {
    throw Exception(Format("Memory can't be allocated for %s rows, size of %s each",
                           std::to_string(item_count), std::to_string(record_size_)));
  }
  void* memory = ::operator new(sizeof(TBlockHeader) + item_count * item_size);
  OwnedBlock block(new (memory) TBlockHeader{.ItemSize = static_cast<uint32_t>(item_size),
                                             .ItemCount = static_cast<uint16_t>(item_count)});
  InitItems(*block);
  return block;
}

void TBlockManager::ReAllocBlock(OwnedBlock& block, size_t item_count) const {
  block = AllocStandAloneBlock(item_count);
}

void TBlockManager::UseItems(TBlockHeader& block, size_t count) {
  TAZMIR_CHECK(count <= block.ItemCount && block.Item(0).Flag == TItemFlag::kReserved);
  for (size_t i = 0; i < count; ++i) MarkInUse(block.Item(i));
  for (size_t i = count; i < block.ItemCount; ++i) MarkFree(block.Item(i));
}

void TBlockManager::ResetBlock(TBlockHeader& block) {
  UnlinkFreeItems(block);
  InitItems(block);
}

void TBlockManager::FreeBlock(TBlockHeader& block) {
  const uint32_t id = block.Id;
  TAZMIR_CHECK(id < blocks_.size() && blocks_[id].get() == &block);
  free_ids_.push_back(id);
  UnlinkFreeItems(block);
  blocks_[id].reset();
}

void TBlockManager::FreeAllBlocks() {
  blocks_.clear();
  free_ids_.clear();
  first_free_ = nullptr;
}

TItemRef TBlockManager::RefOf(const TItemHeader* item) {
  if (!item) return {};
  TBlockHeader& block = *item->Block;
  const auto distance = static_cast<size_t>(reinterpret_cast<const uint8_t*>(item) -
                                            reinterpret_cast<const uint8_t*>(&block.Item(0)));
  return {block.Id, static_cast<uint32_t>(distance / block.ItemSize), item->Serial};
}

TItemHeader* TBlockManager::FindItem(TItemRef ref) const {
  TBlockHeader* block = ref.BlockId < blocks_.size() ? blocks_[ref.BlockId].get() : nullptr;
  if (!block || ref.Index >= block->ItemCount) return nullptr;
  TItemHeader& item = block->Item(ref.Index);
  return item.Flag == TItemFlag::kInUse && item.Serial == ref.Serial ? &item : nullptr;
}

void TBlockManager::MarkInUse(TItemHeader& item) {
  item.Flag = TItemFlag::kInUse;
  item.Serial = ++last_serial_;
  ++item.Block->UsedItems;
}

void TBlockManager::MarkFree(TItemHeader& item) {
  item.Flag = TItemFlag::kFree;
  item.Prior = item.Next = nullptr;
  Poison(item.Record().data(), RecordRoom(*item.Block));
  if (item.Block->Id == TBlockHeader::kStandAlone) return;
  item.Next = first_free_;
  if (first_free_) first_free_->Prior = &item;
  first_free_ = &item;
}

void TBlockManager::UnlinkFreeItem(TItemHeader& item) {
  (item.Prior ? item.Prior->Next : first_free_) = item.Next;
  if (item.Next) item.Next->Prior = item.Prior;
}

void TBlockManager::UnlinkFreeItems(TBlockHeader& block) {
  if (block.Id == TBlockHeader::kStandAlone) return;
  for (size_t i = 0; i < block.ItemCount; ++i) {
    if (block.Item(i).Flag == TItemFlag::kFree) UnlinkFreeItem(block.Item(i));
  }
}

}  // namespace tazmir
