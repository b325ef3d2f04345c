// The one place that creates, shares, copies and releases what a slot points at.
//
// A record that owns its values holds one use of each heap buffer and one reference to each object.
// A plain copy of its bytes owns nothing. All of these are for fields with NeedsExternalBuffer().
#pragma once

#include "dataaccess/record/record_view.h"

namespace tazmir {

// Gives the slot a new cached blob or variant holder, or else a null pointer and a length of 0.
// What was there is not released.
void CreateComplexValue(const TFieldDesc& field, TRecordView record);

// Makes the record one more owner of what its slot points at.
void RetainComplexValue(const TFieldDesc& field, TRecordView record, TStringHeap& heap);

// Ends that ownership and clears the slot. A cleared heap has already freed its buffers.
void ReleaseComplexValue(const TFieldDesc& field, TRecordView record, TStringHeap& heap);

// Gives `dest` a value of its own that equals the one in `source`; a heap buffer that was there is
// not released. Blobs are left alone, and an object that cannot be copied is shared.
void CopyComplexValue(const TFieldDesc& field, TRecordView source, TRecordView dest,
                      TStringHeap& heap);

}  // namespace tazmir
