#include "security/json/tree/deserializer.h"

#include "runtime/utf.h"
#include "security/json/bson/binary_reader.h"
#include "security/json/text/text_reader.h"
#include "security/json/value/compounds.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;
using enum TJSONStringRole;

// A parsed ObjectId counts its digits, whichever form it came from.
constexpr int32_t kObjectIdSize = 24;

template <class Node, class... Args>
std::unique_ptr<Node> MakeSized(int32_t size, Args&&... args) {
  auto node = std::make_unique<Node>(std::forward<Args>(args)...);
  node->SetSize(size);
  return node;
}

class TreeReader {
 public:
  TreeReader(TCustomJSONReader& reader, TJSONReadOptions options)
      : reader_(reader), options_(options) {}

  // Null for a tag that starts no value.
  JSONValuePtr ReadValue(TCRJSONTag tag) {
    switch (tag) {
      case jtObject:
        return ReadObject();
      case jtArray:
        return ReadArray();
      case jtString:
        return ReadString(kValue);
      case jtNumber: {
        const auto [text, kind] = reader_.ReadNumber();
        return std::make_unique<TCRJSONNumber>(text, kind);
      }
      case jtBoolean:
        return std::make_unique<TCRJSONBoolean>(reader_.ReadBoolean());
      case jtNull:
        return std::make_unique<TCRJSONNull>();
      case jtJavaCode:
      case jtJavaScopeCode:
        return ReadCode(tag);
      case jtNone:
      case jtObjectEnd:
      case jtArrayEnd:
      case jtComma:
      case jtColon:
        return nullptr;
      default:
        CheckJSON(reader_.ReadNameSeparator(), tag);
        return ReadTypedValue(tag);
    }
  }

 private:
  JSONValuePtr ReadTypedValue(TCRJSONTag tag) {
    switch (tag) {
      case jtInt32:
        return std::make_unique<TCRJSONInt32>(reader_.ReadInt32());
      case jtInt64:
        return std::make_unique<TCRJSONInt64>(reader_.ReadInt64());
      case jtDouble:
        return MakeSized<TCRJSONDouble>(8, reader_.ReadDouble());
      case jtDecimal128:
        return MakeSized<TCRJSONDecimal128>(16, reader_.ReadDecimal128());
      case jtDateTime:
        return std::make_unique<TCRJSONDateTime>(reader_.ReadDateTime());
      case jtObjectId:
        return MakeSized<TCRJSONObjectId>(kObjectIdSize, reader_.ReadObjectId());
      case jtUndefined:
        reader_.ReadUndefined();
        return MakeSized<TCRJSONUndefined>(0);
      case jtMinKey:
        reader_.ReadKey();
        return MakeSized<TCRJSONMinKey>(0);
      case jtMaxKey:
        reader_.ReadKey();
        return MakeSized<TCRJSONMaxKey>(0);
      case jtRegex:
        return ReadRegex();
      case jtTimestamp:
        return ReadTimestamp();
      case jtBinary:
        return ReadBinary();
      case jtDBPointer:
        return ReadDBPointer();
      default:
        return nullptr;
    }
  }

  // Begin and End note where a node lies in the input.
  template <class Node, class... Args>
  std::unique_ptr<Node> Begin(Args... args) {
    auto node = std::make_unique<Node>(args...);
    node->SourceStream = reader_.Stream();
    node->StartPosition = reader_.GetTagPosition();
    return node;
  }
  template <class Node>
  std::unique_ptr<Node> End(std::unique_ptr<Node> node) {
    node->EndPosition = reader_.GetPosition();
    return node;
  }

  std::unique_ptr<TCRJSONObject> ReadObject() {
    CheckJSON(++depth_ <= kMaxJSONDepth, jtObject);
    auto object = Begin<TCRJSONObject>();
    object->SetUserData(options_.UserData);
    object->SetSize(reader_.ReadObjectSize());
    for (TCRJSONTag tag = reader_.ReadTag(); tag != jtObjectEnd; tag = reader_.ReadTag()) {
      CheckJSON(tag != jtNone && tag != jtArrayEnd, jtObject);
      if (tag != jtComma) object->AddPair(ReadPair(tag));
    }
    --depth_;
    return End(std::move(object));
  }

  std::unique_ptr<TCRJSONPair> ReadPair(TCRJSONTag member_tag) {
    const std::string_view name = reader_.ReadAnsiString(kName);
    CheckJSON(!name.empty() || member_tag == jtArray);
    auto pair = Begin<TCRJSONPair>(name, nullptr, options_.StringType);
    pair->Name()->SetSize(LengthOf(name));
    CheckJSON(reader_.ReadNameSeparator(), jtObject);
    pair->SetValue(ReadValue(reader_.ConvertTag(member_tag)));
    CheckJSON(pair->Value() != nullptr);
    return End(std::move(pair));
  }

  JSONValuePtr ReadArray() {
    CheckJSON(++depth_ <= kMaxJSONDepth, jtArray);
    auto array = Begin<TCRJSONArray>();
    array->SetSize(reader_.ReadArraySize());
    const TEnumSet<TCRJSONTag> ends = reader_.ArrayEndTags();
    const TEnumSet<TCRJSONTag> invalid = reader_.InvalidArrayTags();
    for (TCRJSONTag tag = reader_.ReadTag(); !ends.Contains(tag); tag = reader_.ReadTag()) {
      CheckJSON(!invalid.Contains(tag), jtArray);
      if (tag == jtComma) continue;
      reader_.ReadElementName();
      array->AddElement(ReadValue(tag));
    }
    --depth_;
    return End(std::move(array));
  }

  // The Size of a parsed string: the units that it is stored in, without a terminator.
  int32_t LengthOf(std::string_view text) const {
    const bool wide = options_.StringType == TJSONStringType::jsWideString;
    return static_cast<int32_t>(wide ? Utf16Length(text) : text.size());
  }

  std::unique_ptr<TCRJSONString> NewString(std::string_view text) const {
    auto node = TCRJSONString::Create(options_.StringType, text);
    node->SetSize(LengthOf(text));
    return node;
  }

  std::unique_ptr<TCRJSONString> ReadString(TJSONStringRole role) {
    return NewString(reader_.ReadAnsiString(role));
  }

  // BSON announces a scope by the tag, and text by a member after the code.
  JSONValuePtr ReadCode(TCRJSONTag tag) {
    if (tag == jtJavaScopeCode) reader_.ReadJavaScopeBegin();
    const auto [text, has_scope] = reader_.ReadJavaCode();
    if (tag == jtJavaCode && !has_scope) {
      auto code = std::make_unique<TCRJSONJavaCode>();
      code->SetCode(NewString(text));
      return code;
    }
    auto code = std::make_unique<TCRJSONJavaScopeCode>();
    code->SetCode(NewString(text));
    CheckJSON(reader_.ConvertTag(jtObject) == jtObject, jtJavaCode);
    code->SetScope(ReadObject());
    reader_.ReadJavaCodeEnd();
    return code;
  }

  JSONValuePtr ReadRegex() {
    auto regex = Begin<TCRJSONRegex>();
    regex->SetPattern(ReadString(kPattern));
    CheckJSON(reader_.ReadValueSeparator(), jtRegex);
    reader_.ReadRegexOptionsName();
    regex->SetOptions(ReadString(kPattern));
    reader_.ReadRegexEnd();
    return End(std::move(regex));
  }

  JSONValuePtr ReadTimestamp() {
    auto stamp = Begin<TCRJSONTimestamp>();
    stamp->SetT(std::make_unique<TCRJSONInt32>(reader_.ReadTimestampTime()));
    CheckJSON(reader_.ReadValueSeparator(), jtTimestamp);
    stamp->SetI(std::make_unique<TCRJSONInt32>(reader_.ReadTimestampIncrement()));
    stamp->SetSize(8);
    return End(std::move(stamp));
  }

  JSONValuePtr ReadBinary() {
    auto [data, subtype] = reader_.ReadBinary();
    auto binary = std::make_unique<TCRJSONBinary>();
    binary->SetSubtype(std::make_unique<TCRJSONInt32>(subtype));
    binary->SetData(std::make_unique<TCRJSONBytes>(std::move(data)));
    return binary;
  }

  JSONValuePtr ReadDBPointer() {
    auto pointer = Begin<TCRJSONDBPointer>();
    pointer->SetRef(ReadString(kRef));
    CheckJSON(reader_.ReadValueSeparator(), jtDBPointer);
    pointer->SetId(MakeSized<TCRJSONObjectId>(kObjectIdSize, reader_.ReadDBPointer()));
    return End(std::move(pointer));
  }

  TCustomJSONReader& reader_;
  TJSONReadOptions options_;
  int depth_ = 0;
};

template <class Reader>
JSONValuePtr Deserialize(TStream& stream, TJSONReadOptions options) {
  Reader reader;
  reader.SetStream(stream);
  reader.BeginRead();
  return TJSONDeserializer::FromReader(reader, options);
}

}  // namespace

JSONValuePtr TJSONDeserializer::FromText(std::string_view text, TJSONReadOptions options) {
  TJSONTextReader reader;
  reader.SetText(text);
  reader.BeginRead();
  return FromReader(reader, options);
}

JSONValuePtr TJSONDeserializer::FromStream(TStream& stream, TJSONReadOptions options) {
  return Deserialize<TJSONTextReader>(stream, options);
}

JSONValuePtr TJSONDeserializer::FromBinaryStream(TStream& stream, TJSONReadOptions options) {
  return Deserialize<TJSONBinaryReader>(stream, options);
}

JSONValuePtr TJSONDeserializer::FromReader(TCustomJSONReader& reader, TJSONReadOptions options) {
  reader.ReadTag();
  return ReadValue(reader, options);
}

JSONValuePtr TJSONDeserializer::ReadValue(TCustomJSONReader& reader, TJSONReadOptions options) {
  return TreeReader(reader, options).ReadValue(reader.CurrentTag());
}

}  // namespace tazmir
