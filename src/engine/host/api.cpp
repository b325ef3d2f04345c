#include "engine/host/api.h"

#include <utility>

#include "engine/host/errors.h"
#include "runtime/utf.h"

namespace tazmir {

std::u16string TAdoNetApi::ReadWideString(EngineHandle text) const {
  return std::u16string(BorrowString(text).Get());
}

std::string TAdoNetApi::ReadString(EngineHandle text) const {
  return ToUtf8(BorrowString(text).Get());
}

TBytes TAdoNetApi::ReadBuffer(EngineHandle buffer) const {
  return ToBytes(BorrowBuffer(buffer).Get());
}

void TAdoNetApi::RaiseFailure(EngineStatus status, EngineHandle handle) const {
  if (status == kEngineInvalidHandle) throw Exception("Invlid handle");
  if (EngineHandle text = entries_.GetLastError(handle)) throw EAdoNetError(0, ReadString(text));
  RaiseUnknownEngineError();
}

void RaiseUnknownEngineError() { throw EAdoNetError(0, "Unknown error"); }

TBytes EncodeRestrictions(std::span<const std::u16string> restrictions) {
  TBytes block;
  const auto append_length = [&](size_t size) {
    uint8_t bytes[sizeof(int32_t)];
    StoreLittleEndian(bytes, EngineLength(size));
    Append(block, bytes);
  };
  append_length(restrictions.size());
  for (const std::u16string& restriction : restrictions) {
    append_length(restriction.size());
    Append(block, AsBytes(restriction));
  }
  return block;
}

int32_t EngineLength(size_t size) {
  if (!std::in_range<int32_t>(size)) throw ERangeError();
  return static_cast<int32_t>(size);
}

}  // namespace tazmir
