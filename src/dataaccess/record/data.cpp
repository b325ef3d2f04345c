#include "dataaccess/record/data.h"

#include <algorithm>
#include <utility>

#include "dataaccess/record/complex_value.h"
#include "runtime/format.h"
#include "runtime/utility.h"
#include "values/blob.h"

namespace tazmir {

TData::~TData() {
  DetachClones();
  if (source_) std::erase(source_->clones_, this);
}

// States

void TData::Prepare() {
  InternalPrepare();
  prepared_ = true;
}

void TData::UnPrepare() {
  if (!prepared_) return;
  prepared_ = false;
  if (IsClone()) return;
  if (auto_init_fields_ && !active_) ClearFields();
  InternalUnPrepare();
}

void TData::Open() {
  if (active_) return;
  DetachFromSource();
  InitData();
  bool opened = false;
  try {
    InternalOpen(/*disable_init_fields=*/false);
    opened = active_ = true;
    AfterOpen();
  } catch (...) {
    active_ = false;
    const ScopeExit release_rows([this] {
      FreeData();
      AfterClose();
    });
    if (opened) InternalClose();
    throw;
  }
}

void TData::Close() {
  try {
    if (active_) {
      CloseClones();
      if (!IsClone()) InternalClose();
    }
  } catch (...) {
    FinishClosing();
    throw;
  }
  FinishClosing();
}

void TData::FinishClosing() {
  DetachFromSource();
  active_ = false;
  FreeData();
  SyncClones();
  AfterClose();
  if (auto_init_fields_ && !prepared_) ClearFields();
}

void TData::CloseQuietly() noexcept {
  try {
    Close();
    DetachClones();
  } catch (...) {
    // The data is closed all the same, and a destructor has no one to tell.
  }
}

void TData::Reopen() {
  Close();
  Open();
}

void TData::InitData() {
  bof_ = eof_ = true;
  record_count_ = 0;
  filter_record_ = {};
}

// Fields

std::unique_ptr<TFieldDesc> TData::CreateFieldDesc() const {
  return std::make_unique<TFieldDesc>(type_classes_);
}

TFieldDesc& TData::AddField(std::string_view name, TDataType type, size_t length) {
  auto field = CreateFieldDesc();
  field->Name = field->ActualName = name;
  field->Describe(type, length);
  return FieldDescs().Add(std::move(field));
}

void TData::InitObjectFields(const TObjectType& type, const TFieldDesc* parent) {
  const bool by_name = type.DataType == dtObject || type.DataType == dtReference;
  const size_t count = by_name ? 1 : std::min(type.Size, kMaxArrayItems);
  for (const TAttribute& attribute : type.Attributes) {
    for (size_t index = 0; index < count; ++index) {
      TFieldDesc& field = AddField(by_name ? attribute.Name : Format("[%d]", index),
                                   attribute.DataType, attribute.Length);
      field.Size = attribute.Size;
      field.Fixed = attribute.Fixed;
      field.ObjectType = attribute.ObjectType;
      if (parent) {
        field.ParentField = parent;
        field.ActualName = parent->ActualName + (by_name ? "." : "") + field.Name;
        field.ReadOnly = parent->ReadOnly;
      }
      const bool has_children = field.DataType() == dtObject || field.DataType() == dtArray;
      if (has_children && field.ObjectType) InitObjectFields(*field.ObjectType, &field);
    }
  }
}

void TData::InitFields() {
  if (IsClone() || (active_ && auto_init_fields_ && !FieldDescs().IsEmpty())) return;
  InternalInitFieldDescs();
  Store()->Layout = TRecordLayout(FieldDescs(), GetRecordExtras());
  Notify(Events.OnFieldsChanged);
}

void TData::InternalInitFieldDescs() {
  if (!auto_init_fields_) return;
  {
    // The owner hears of the change once, when it is complete.
    auto handler = std::exchange(Events.OnFieldsChanged, nullptr);
    const ScopeExit restore([&] { Events.OnFieldsChanged = std::move(handler); });
    ClearFields();
  }
  CreateFieldDescs();
  Notify(Events.OnFieldDescsCreated);
  FieldDescs().MakeUniqueFieldNames();
}

void TData::ClearFields() {
  if (IsClone()) return;
  Store()->Layout = {};
  FieldDescs().Clear();
  Notify(Events.OnFieldsChanged);
}

// Records

void TData::AppendBlankRecord() {
  const TRecordBuffer record = AllocRecBuf();
  InitRecord(record);
  ScopeExit release([&] { RowOwner().FreeComplexFields(record, /*with_blobs=*/true); });
  RowOwner().CreateComplexFields(record, /*with_blobs=*/true);
  AppendRecord(record);
  release.Dismiss();
}

void TData::ReplaceComplexValues(TRecordView record) {
  const TRecordBuffer row = AllocRecBuf();
  EnsureRecordFetched(record, nullptr);
  GetRecord(row);
  RowOwner().CreateComplexFields(row, /*with_blobs=*/false);
  ScopeExit release([&] { RowOwner().FreeComplexFields(row, /*with_blobs=*/false); });
  CopyComplexFields(record, row, /*with_blobs=*/false);
  PutRecord(row);
  release.Dismiss();
}

void TData::PostRecord(TRecordView record) {
  const TRecordBuffer old_record = AllocRecBuf();
  in_post_record_ = true;
  const ScopeExit end_post([this] { in_post_record_ = false; });
  GetRecord(old_record);
  UpdateRecord(record);
  ForEachBlob(record, &TBlob::Commit);
  RowOwner().FreeComplexFields(old_record, /*with_blobs=*/false);
}

void TData::CancelRecord(TRecordView record) {
  ForEachBlob(record, &TBlob::Cancel);
  RowOwner().FreeComplexFields(record, /*with_blobs=*/false);
}

void TData::ForEachBlob(TRecordView record, void (TBlob::*operation)()) {
  if (!HasBlobFields()) return;
  for (const TFieldDesc* field : FieldDescs()) {
    if (!field->IsBlob() || field->IsCalculated()) continue;
    if (auto* blob = static_cast<TBlob*>(GetFieldObject(*field, record))) (blob->*operation)();
  }
}

void TData::CreateComplexFields(TRecordView record, bool with_blobs) {
  if (IsClone()) return;
  for (const TFieldDesc* field : Layout().ComplexFields()) {
    if (with_blobs || !field->IsBlob()) CreateComplexField(record, *field);
  }
}

void TData::CreateComplexField(TRecordView record, const TFieldDesc& field) {
  CreateComplexValue(field, record);
}

void TData::AddRefComplexFields(TRecordView record, bool create_missing) {
  if (IsClone()) return;
  for (const TFieldDesc* field : Layout().ComplexFields()) {
    if (record.Value(*field).As<void*>()) {
      RetainComplexValue(*field, record, StringHeap());
    } else if (create_missing) {
      CreateComplexField(record, *field);
    }
  }
}

void TData::CopyComplexFields(TRecordView source, TRecordView dest, bool with_blobs) {
  for (const TFieldDesc* field : Layout().ComplexFields()) {
    if (with_blobs || !field->IsBlob()) CopyComplexValue(*field, source, dest, StringHeap());
  }
}

void TData::FreeComplexFields(TRecordView record, bool with_blobs) {
  if (IsClone()) return;
  for (const TFieldDesc* field : Layout().ComplexFields()) {
    if (with_blobs || !field->IsBlob()) ReleaseComplexValue(*field, record, StringHeap());
  }
}

void TData::FreeComplexField(TRecordView record, const TFieldDesc& field) {
  if (field.NeedsExternalBuffer()) ReleaseComplexValue(field, record, StringHeap());
}

// Position and cached updates

void TData::SetToBegin() {
  bof_ = true;
  eof_ = false;
}

void TData::SetToEnd() {
  bof_ = false;
  eof_ = true;
}

TRecBookmark TData::GetBookmark() const { return {0, {}, GetRecordNo()}; }

void TData::SetToBookmark(const TRecBookmark* bookmark) {
  if (TData::BookmarkValid(bookmark)) SetRecordNo(bookmark->RecNo);
}

bool TData::BookmarkValid(const TRecBookmark* bookmark) {
  return bookmark && bookmark->RecNo != -1;
}

int TData::CompareBookmarks(const TRecBookmark* a, const TRecBookmark* b) const {
  if (!a || !b) return int{!a} - int{!b};
  return int{a->RecNo > b->RecNo} - int{a->RecNo < b->RecNo};
}

void TData::SetCachedUpdates(bool value) {
  if (value == cached_updates_) return;
  if (cached_updates_) CancelUpdates();
  cached_updates_ = value;
  SetFilterItemTypes(kUndeletedItems);
}

// Clones

TData& TData::RowOwner() { return source_ ? source_->RowOwner() : *this; }

void TData::AssignFromSource(TData* source) {
  for (const TData* data = source; data; data = data->source_) TAZMIR_CHECK(data != this);
  Close();
  if (!source) return;

  DetachClones();
  source->clones_.push_back(this);
  source_ = source;
  ScopeExit detach([this] { DetachFromSource(); });
  SetStore(source->Store());
  prepared_ = source->prepared_;
  bof_ = source->bof_;
  eof_ = source->eof_;
  record_count_ = source->record_count_;
  ShareInternalData(*source);
  detach.Dismiss();
}

void TData::DetachFromSource() {
  if (!source_) return;
  DetachClones();
  std::erase(std::exchange(source_, nullptr)->clones_, this);
  active_ = prepared_ = false;
  StartAfresh();
}

void TData::HandOverData(TData& taker) {
  TAZMIR_CHECK(!IsClone());
  taker.AssignFromSource(this);
  std::erase(clones_, &taker);
  taker.source_ = nullptr;
  taker.prepared_ = false;  // The statement stays with the giver.
  taker.clones_ = std::exchange(clones_, {});
  for (TData* clone : taker.clones_) clone->source_ = &taker;
  StartAfresh();
}

// Nothing that was shared may be in reach when InitData and, later, FreeData run as an owner's.
void TData::StartAfresh() {
  SetStore(std::make_shared<TRecordStore>());
  CreateInternalData();
  InitData();
}

void TData::SyncWithSource() {
  bof_ = source_->bof_;
  eof_ = source_->eof_;
  record_count_ = source_->record_count_;
  SyncClones();
}

void TData::SyncClones() { ForEachClone(&TData::SyncWithSource); }

void TData::DoSyncClones() { ForEachClone(&TData::DoSyncWithSource); }

void TData::ForEachClone(void (TData::*operation)()) {
  // By index, since a handler may detach a clone.
  for (size_t i = 0; i < clones_.size(); ++i) (clones_[i]->*operation)();
}

void TData::CloseClones() {
  const auto lock = LockClones();
  for (size_t i = clones_.size(); i > 0; i = std::min(i - 1, clones_.size())) {
    TData& clone = *clones_[i - 1];
    if (const auto handler = clone.Events.OnSourceClose) {
      handler();
    } else {
      clone.Close();
    }
  }
}

void TData::DetachClones() {
  while (!clones_.empty()) clones_.back()->DetachFromSource();
}

std::unique_lock<std::recursive_mutex> TData::LockClones() {
  return HasClones() ? std::unique_lock(clones_mutex_) : std::unique_lock<std::recursive_mutex>();
}

}  // namespace tazmir
