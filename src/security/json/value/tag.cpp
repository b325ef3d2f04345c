#include "security/json/value/tag.h"

#include <array>

#include "foundation/errors.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;

constexpr std::string_view kInvalid = "Invalid value";

// In the order of the enumeration.
constexpr auto kTags = std::to_array<TJSONTagInfo>({
    {jtNone, "jtNone", "", kInvalid, 0x0E, ""},  // A BSON symbol, which has no node.
    {jtObject, "jtObject", "TCRJSONObject", "Invalid Object", 0x03, ""},
    {jtObjectEnd, "jtObjectEnd", "", kInvalid, 0x00, ""},
    {jtPair, "jtPair", "TCRJSONPair", kInvalid, {}, ""},
    {jtArray, "jtArray", "TCRJSONArray", "Invalid Array", 0x04, ""},
    {jtArrayEnd, "jtArrayEnd", "", kInvalid, {}, ""},
    {jtString, "jtString", "TCRJSONAnsiString", kInvalid, 0x02, ""},
    {jtNumber, "jtNumber", "TCRJSONNumber", "Invalid Number", {}, ""},
    {jtBoolean, "jtBoolean", "TCRJSONBoolean", "Invalid Boolean", 0x08, ""},
    {jtNull, "jtNull", "TCRJSONNull", kInvalid, 0x0A, ""},
    {jtComma, "jtComma", "", kInvalid, {}, ""},
    {jtColon, "jtColon", "", kInvalid, {}, ""},
    {jtObjectId, "jtObjectId", "TCRJSONObjectId", "Invalid ObjectId", 0x07, "$oid"},
    {jtInt32, "jtInt32", "TCRJSONInt32", "Invalid Integer", 0x10, ""},
    {jtInt64, "jtInt64", "TCRJSONInt64", "Invalid Int64", 0x12, "$numberLong"},
    {jtDateTime, "jtDateTime", "TCRJSONDateTime", "Invalid DateTime", 0x09, "$date"},
    {jtJavaCode, "jtJavaCode", "TCRJSONJavaCode", "Invalid JavaScript", 0x0D, "$code"},
    {jtUndefined, "jtUndefined", "TCRJSONUndefined", "Invalid Undefined", 0x06, "$undefined"},
    {jtJavaScopeCode, "jtJavaScopeCode", "TCRJSONJavaScopeCode", "Invalid JavaScript", 0x0F,
     "$scope"},
    {jtRegex, "jtRegex", "TCRJSONRegex", "Invalid Regex", 0x0B, "$regex"},
    {jtTimestamp, "jtTimestamp", "TCRJSONTimestamp", "Invalid TimeStamp", 0x11, "$timestamp"},
    {jtBinary, "jtBinary", "TCRJSONBinary", "Invalid Binary", 0x05, "$binary"},
    {jtDouble, "jtDouble", "TCRJSONDouble", "Invalid Double", 0x01, ""},
    {jtBytes, "jtBytes", "TCRJSONBytes", kInvalid, {}, ""},
    {jtMinKey, "jtMinKey", "TCRJSONMinKey", "Invalid Key", 0xFF, "$minkey"},
    {jtMaxKey, "jtMaxKey", "TCRJSONMaxKey", "Invalid Key", 0x7F, "$maxkey"},
    {jtDBPointer, "jtDBPointer", "TCRJSONDBPointer", "Invalid DBPointer", 0x0C, "$ref"},
    {jtDecimal128, "jtDecimal128", "TCRJSONDecimal128", "Invalid Decimal128", 0x13,
     "$numberDecimal"},
});
static_assert(kTags.size() == ToUnderlying(jtDecimal128) + 1);

}  // namespace

const TJSONTagInfo& InfoOf(TCRJSONTag tag) { return kTags[ToUnderlying(tag)]; }

std::optional<TCRJSONTag> TagOfBsonType(uint8_t type) {
  for (const TJSONTagInfo& info : kTags) {
    if (info.BsonType == type) return info.Tag;
  }
  return std::nullopt;
}

std::optional<TCRJSONTag> TagOfExtendedKey(std::string_view key) {
  if (!key.starts_with('$')) return std::nullopt;
  for (const TJSONTagInfo& info : kTags) {
    if (SameText(info.ExtendedKey, key)) return info.Tag;
  }
  return std::nullopt;
}

void RaiseInvalidJSON(TCRJSONTag tag) { throw JSONException(std::string(InfoOf(tag).Error)); }

void RaiseUnknownTag(std::string_view operation, std::string_view subject, int value) {
  throw Exception(Format("Internal error in %s.\r\nInvalid %s: %d", operation, subject, value));
}

}  // namespace tazmir
