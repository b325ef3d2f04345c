/*
 * Gives byte access to a blob in either text form. An operation works on the blob itself when the
 * forms agree, and otherwise on a converted copy, which the changing operations then store back.
 * The field functions find the blob in a record, pass it on, and keep the field's null flag in
 * step with the result.
 */
#include "dataaccess/memory/blob_access.h"

#include "runtime/utility.h"

namespace tazmir {
namespace {

// The caller must hold the result for as long as it reads, because its destruction switches the
// blob back.
auto ShowRollback(TBlob& blob, TBlobAccess how) {
  blob.SetUseRollback(how.FromRollback);
  return ScopeExit([&blob] { blob.SetUseRollback(false); });
}

// The blob itself if it has the form, else a converted copy.
Ref<TBlob> InForm(TBlob& blob, bool unicode) {
  // Retaining gives both paths an owned reference. Callers compare its address with the blob to
  // learn whether a copy has to be stored back.
  if (blob.IsUnicode() == unicode) return Ref<TBlob>::Retain(&blob);
  auto copy = MakeRef<TBlob>();
  copy->Assign(blob);
  copy->SetIsUnicode(unicode);
  return copy;
}

}  // namespace

size_t ReadBlob(TBlob& blob, size_t position, ByteSpan dest, TBlobAccess how) {
  const auto shown = ShowRollback(blob, how);
  return InForm(blob, how.Unicode)->Read(position, dest);
}

size_t GetBlobSize(TBlob& blob, TBlobAccess how) {
  const auto shown = ShowRollback(blob, how);
  return InForm(blob, how.Unicode)->GetSize();
}

void WriteBlob(TBlob& blob, size_t position, ByteView source, TBlobAccess how) {
  // Cached mode has to be on before the data changes.
  blob.SetCached();
  const Ref<TBlob> target = InForm(blob, how.Unicode);
  target->Write(position, source);
  if (target.get() != &blob) blob.SetAsString(target->GetAsString());
}

size_t TruncateBlob(TBlob& blob, size_t size, TBlobAccess how) {
  blob.SetCached();
  const Ref<TBlob> target = InForm(blob, how.Unicode);
  // With the UTF-8 text "abcd" and how.Unicode set, a size of 4 keeps "ab", and the result is 2.
  target->Truncate(size);
  if (target.get() != &blob) blob.SetAsString(target->GetAsString());
  return blob.GetSize();
}

void SetBlobSize(TBlob& blob, size_t size, TBlobAccess how) {
  const auto shown = ShowRollback(blob, how);
  const Ref<TBlob> target = InForm(blob, how.Unicode);
  target->SetSize(size);
  if (target.get() != &blob)
    blob.GetData().Replace(InForm(*target, blob.IsUnicode())->GetAsBytes());
}

size_t ReadBlobField(TRecordFields& data, const TFieldDesc& field, TRecordView record,
                     size_t position, ByteSpan dest, TBlobAccess how) {
  return ReadBlob(data.GetBlob(field, record), position, dest, how);
}

size_t GetBlobFieldSize(TRecordFields& data, const TFieldDesc& field, TRecordView record,
                        TBlobAccess how) {
  return data.GetNull(field, record) ? 0 : GetBlobSize(data.GetBlob(field, record), how);
}

void WriteBlobField(TRecordFields& data, const TFieldDesc& field, TRecordView record,
                    size_t position, ByteView source, TBlobAccess how) {
  WriteBlob(data.GetBlob(field, record), position, source, how);
  // The flag changes only after the write, so a write that raises leaves it as it was.
  data.SetNull(field, record, false);
}

void TruncateBlobField(TRecordFields& data, const TFieldDesc& field, TRecordView record,
                       size_t size, TBlobAccess how) {
  if (TruncateBlob(data.GetBlob(field, record), size, how) == 0) data.SetNull(field, record, true);
}

void SetBlobFieldSize(TRecordFields& data, const TFieldDesc& field, TRecordView record, size_t size,
                      TBlobAccess how) {
  SetBlobSize(data.GetBlob(field, record), size, how);
  data.SetNull(field, record, false);
}

}  // namespace tazmir
