// A dtGuid is text. Its 16 bytes are its digits in the order of that text; no field is swapped.
#pragma once

#include <string_view>

#include "datatypemap/routines/cell.h"

namespace tazmir::TDataConverters {

// Write a dtGuid at Dest; the fallback is the GUID of zeros. A text may lack its braces, and keeps
// its letter case.
TConvertStatus StrToGuidChars(std::string_view text, TConvertInfo& info);
TConvertStatus GuidBytesToStr(ByteView bytes, TConvertInfo& info);

// Writes a stored GUID, with or without braces, as bytes. Its form is not tested again: bytes that
// it does not spell are zero.
TConvertStatus GuidStrToBytes(std::string_view text, TLayout dest, TConvertInfo& info);

}  // namespace tazmir::TDataConverters
