// Any text is read or refused. A tree that was read equals its clone, and has a BSON form or none.
#include "runtime/stream.h"
#include "security/json/tree/deserializer.h"
#include "security/json/tree/serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tazmir;
  JSONValuePtr tree;
  try {
    tree = TJSONDeserializer::FromText(AsText({data, size}));
  } catch (const Exception&) {
  }
  if (!tree) return 0;
  TAZMIR_CHECK(tree->Clone()->IsEqual(*tree));
  TAZMIR_CHECK(!TJSONSerializer::ToText(tree.get()).empty());

  TMemoryStream bson;
  try {
    TJSONSerializer::ToBinaryStream(tree.get(), bson);
  } catch (const Exception&) {
    TAZMIR_CHECK(bson.Size() == 0);
    return 0;
  }
  if (tree->Tag() == TCRJSONTag::jtObject) TAZMIR_CHECK(bson.Size() == tree->Size());
  return 0;
}
