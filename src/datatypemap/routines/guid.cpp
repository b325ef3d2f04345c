/*
 * Turns GUIDs into braced text or into 16 bytes. Both ways to text end in Store, which asks
 * MayWrite before it touches Dest, so an unreadable GUID leaves the cell alone unless errors are
 * ignored. The way to bytes leaves room, framing and status to the sink.
 */
#include "datatypemap/routines/guid.h"

#include <array>
#include <string>

#include "datatypemap/routines/sink.h"
#include "foundation/text/hex.h"
#include "runtime/guid.h"
#include "runtime/text.h"

namespace tazmir::TDataConverters {
namespace {

using TGuidBytes = std::array<uint8_t, sizeof(TGUID)>;

TConvertStatus Store(const std::string& text, TConvertStatus status, TConvertInfo& info) {
  if (MayWrite(status, info)) {
    // The count takes in the terminator that c_str() supplies, so Dest needs kGuidTextSize + 1
    // characters.
    std::copy_n(text.c_str(), kGuidTextSize + 1, static_cast<char*>(info.Dest));
    info.SourceLength = info.DestLength = kGuidTextSize;
  }
  return status;
}

TConvertStatus StoreFallback(TConvertInfo& info) {
  return Store(GUIDToString({}), csInvalidGUIDValue, info);
}

}  // namespace

TConvertStatus StrToGuidChars(std::string_view text, TConvertInfo& info) {
  std::string guid(Trim(text));
  if (!guid.starts_with('{')) guid.insert(0, 1, '{');
  if (!guid.ends_with('}')) guid += '}';
  // Store copies a fixed count, so only a text that has passed this test may reach it.
  return TryStringToGUID(guid) ? Store(guid, csSuccess, info) : StoreFallback(info);
}

TConvertStatus GuidBytesToStr(ByteView bytes, TConvertInfo& info) {
  if (bytes.size() != sizeof(TGUID)) return StoreFallback(info);
  const TGUID guid = GUIDFromTextOrder(LoadUnaligned<TGuidBytes>(bytes.data()));
  return Store(GUIDToString(guid), csSuccess, info);
}

TConvertStatus GuidStrToBytes(std::string_view text, TLayout dest, TConvertInfo& info) {
  std::string digits(text.starts_with('{') ? text.substr(1, kGuidTextSize - 2) : text);
  std::erase(digits, '-');
  TGuidBytes bytes{};
  HexToBytesA(digits, bytes);

  // WriteUnits honours DestOffset here, while the WriteImage below replaces the whole cell.
  if (dest.storage == TStorage::kHeap) return WriteUnits(bytes, 0, dest, info);
  if (info.DestLength < std::ssize(bytes)) bytes = {};  // In place, a short room gets zeros.
  return WriteImage(bytes, dest, info);
}

}  // namespace tazmir::TDataConverters
