// Any bytes are read or refused. A document that was read can be written as text, and again as
// BSON that reads the same.
#include "runtime/stream.h"
#include "security/json/tree/deserializer.h"
#include "security/json/tree/serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  TMemoryStream stream(ToBytes(ByteView(data, size)));
  JSONValuePtr tree;
  try {
    tree = TJSONDeserializer::FromBinaryStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  const std::string text = TJSONSerializer::ToText(tree.get());
  TJSONSerializer::ToBinaryStream(tree.get(), stream);
  stream.SetPosition(0);
  TAZMIR_CHECK(TJSONDeserializer::FromBinaryStream(stream)->GetAsString() == text);
  return 0;
}
