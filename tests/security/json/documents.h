/*
 * Gives the JSON tests short ways between text, tree and BSON bytes, plus one document that holds
 * each kind of value. The helpers pass trees as owning pointers and let the exceptions of the
 * serializers through, so tests can check for them directly.
 */
#pragma once

#include <string>
#include <string_view>

#include "foundation/errors.h"
#include "runtime/stream.h"
#include "security/json/tree/deserializer.h"
#include "security/json/tree/serializer.h"
#include "security/json/value/compounds.h"
#include "support/raises.h"

namespace tazmir::test {

// Every kind of value, in the form in which it is written.
inline constexpr std::string_view kEveryKind =
    R"({"s":"a\/\"é","n":-1.5E3,"b":true,"z":null,"list":[1,[],{"x":{}}],)"
    R"("oid":{"$oid":"0123456789ABCDEF01234567"},"long":{"$numberLong":"-5"},)"
    R"("date":{"$date":"2021-03-04 05:06:07.089"},"code":{"$code":"a\/b"},)"
    R"("scoped":{"$code":"x","$scope":{"v":1}},"u":{"$undefined":true},)"
    R"("re":{"$regex":"^\/","$options":"xi"},"ts":{"$timestamp":{"t":-1,"i":-2}},)"
    R"("bin":{"$binary":"/w==","$type":"128"},"min":{"$minkey":1},"max":{"$maxkey":1},)"
    R"("ptr":{"$ref":"a/\"b","$id":"0123456789ABCDEF01234567"},"dec":{"$numberDecimal":"1.50"}})";

inline JSONValuePtr Parse(std::string_view text) { return TJSONDeserializer::FromText(text); }

inline std::string TextOf(const JSONValuePtr& value) {
  return TJSONSerializer::ToText(value.get());
}

// Starts from an empty stream, so the result holds this value's bytes and nothing else.
inline TBytes ToBson(const JSONValuePtr& value) {
  TMemoryStream stream;
  TJSONSerializer::ToBinaryStream(value.get(), stream);
  return stream.Bytes();
}

// Reads one document from the start of the bytes; the reader stops at its end, so whatever follows
// goes unnoticed here.
inline JSONValuePtr FromBson(ByteView bytes) {
  TMemoryStream stream(ToBytes(bytes));
  return TJSONDeserializer::FromBinaryStream(stream);
}

// The reference points into the tree, so root must outlive it.
inline TCRJSONValue& Find(const JSONValuePtr& root, std::string_view name) {
  return Required(TCRJSONValue::FindValue(root.get(), name));
}

}  // namespace tazmir::test
