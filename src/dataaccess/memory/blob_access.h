// Reads and writes a blob in the form that the caller wants, whichever form the blob holds.
//
// Positions and sizes count bytes of the caller's form. Where the forms differ, an operation acts
// on the whole text converted to that form; half a character that it leaves is lost on the way
// back.
#pragma once

#include "dataaccess/record/record_fields.h"
#include "values/blob.h"

namespace tazmir {

struct TBlobAccess {
  bool Unicode = false;       // UTF-16, rather than UTF-8 or plain bytes.
  bool FromRollback = false;  // Use the rollback copy if there is one. Not for writing or cutting.
};

// Returns how many bytes it read: as many as there are from `position` on and as fit.
size_t ReadBlob(TBlob& blob, size_t position, ByteSpan dest, TBlobAccess how = {});
[[nodiscard]] size_t GetBlobSize(TBlob& blob, TBlobAccess how = {});

// These two put the blob in cached mode, so that the change can be cancelled. The second returns
// the size in the blob's own form.
void WriteBlob(TBlob& blob, size_t position, ByteView source, TBlobAccess how = {});
size_t TruncateBlob(TBlob& blob, size_t size, TBlobAccess how = {});

// Cuts, or extends with zeros, and makes no rollback copy.
void SetBlobSize(TBlob& blob, size_t size, TBlobAccess how = {});

// The same for the blob of a field. Truncating to nothing makes it null; a write makes it not null.
size_t ReadBlobField(TRecordFields& data, const TFieldDesc& field, TRecordView record,
                     size_t position, ByteSpan dest, TBlobAccess how = {});
[[nodiscard]] size_t GetBlobFieldSize(TRecordFields& data, const TFieldDesc& field,
                                      TRecordView record, TBlobAccess how = {});
void WriteBlobField(TRecordFields& data, const TFieldDesc& field, TRecordView record,
                    size_t position, ByteView source, TBlobAccess how = {});
void TruncateBlobField(TRecordFields& data, const TFieldDesc& field, TRecordView record,
                       size_t size, TBlobAccess how = {});
void SetBlobFieldSize(TRecordFields& data, const TFieldDesc& field, TRecordView record, size_t size,
                      TBlobAccess how = {});

}  // namespace tazmir
