// Any bytes are read or refused. A document that was read writes back as BSON that reads the same,
// and as text unless it holds a date-time outside the years 1 to 9999, which has none.
#include "foundation/errors.h"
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
  TJSONSerializer::ToBinaryStream(tree.get(), stream);
  stream.SetPosition(0);
  const JSONValuePtr again = TJSONDeserializer::FromBinaryStream(stream);
  TAZMIR_CHECK(again->IsEqual(*tree));
  std::string text;
  try {
    text = TJSONSerializer::ToText(tree.get());
  } catch (const JSONException& error) {
    TAZMIR_CHECK(error.Message() == "Invalid DateTime");
    return 0;
  }
  TAZMIR_CHECK(again->GetAsString() == text);
  return 0;
}
