#include "standin/engine/crossing.h"

#include "runtime/exception.h"
#include "runtime/utf.h"

namespace tazmir::standin {
namespace {

// SQLite's values are under 2 GB, so their lengths fit the engine's 32 bits.
TCell& AddPayload(size_t units) {
  TCell& cell = handles.Add(kPayloadKind);
  if (cell.payload.size() < units) cell.payload.resize(units);
  return cell;
}

[[noreturn]] void RaiseBadArgument() { throw Exception("An argument is malformed"); }

}  // namespace

EngineHandle AddText(std::string_view text) {
  TCell& cell = AddPayload(text.size());
  cell.payload_length =
      static_cast<int32_t>(ToUtf16(text, cell.payload, TBadText::kMarkUnit).written);
  return cell.Handle();
}

EngineHandle AddBuffer(ByteView bytes) {
  TCell& cell = AddPayload(bytes.size() / sizeof(char16_t) + 1);
  CopyBytes(bytes, cell.payload.data());
  cell.payload_length = static_cast<int32_t>(bytes.size());
  return cell.Handle();
}

std::string In<std::string>::Read(const char16_t* text, int32_t length) {
  if (!text || length < 0) RaiseBadArgument();
  return ToUtf8({text, static_cast<size_t>(length)}, TBadText::kMarkUnit);
}

ByteView In<ByteView>::Read(const uint8_t* bytes, int32_t count) {
  if (count < 0 || (count == 0) != (bytes == nullptr)) RaiseBadArgument();
  return {bytes, static_cast<size_t>(count)};
}

std::vector<std::string> In<std::vector<std::string>>::Read(const void* block) {
  const auto* next = static_cast<const uint8_t*>(block);
  const auto take_length = [&] {
    const auto length = LoadLittleEndian<int32_t>(std::exchange(next, next + sizeof(int32_t)));
    if (length < 0) RaiseBadArgument();
    return length;
  };
  std::vector<std::string> restrictions(take_length());
  for (std::string& restriction : restrictions) {
    const int32_t length = take_length();
    restriction = In<std::string>::Read(reinterpret_cast<const char16_t*>(next), length);
    next += length * sizeof(char16_t);
  }
  return restrictions;
}

std::string In<std::vector<std::string>>::Show(const std::vector<std::string>& restrictions) {
  std::string shown;
  for (const std::string& restriction : restrictions) shown += "[" + restriction + "]";
  return shown;
}

}  // namespace tazmir::standin
