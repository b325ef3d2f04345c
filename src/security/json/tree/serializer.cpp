#include "security/json/tree/serializer.h"

#include "security/json/bson/binary_writer.h"
#include "security/json/text/text_writer.h"
#include "security/json/value/compounds.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;
using enum TJSONStringRole;

class TreeWriter {
 public:
  explicit TreeWriter(TCustomJSONWriter& writer) : writer_(writer) {}

  void WriteValue(const TCRJSONValue& node) {
    switch (node.Tag()) {
      case jtObject:
        return Write(Cast<TCRJSONObject>(node));
      case jtArray:
        return Write(Cast<TCRJSONArray>(node));
      case jtString:
        return Write(Cast<TCRJSONString>(node), kValue);
      case jtNumber:
        return writer_.WriteNumber(Cast<TCRJSONNumber>(node).Text(),
                                   Cast<TCRJSONNumber>(node).Kind);
      case jtBoolean:
        return writer_.WriteBoolean(Cast<TCRJSONBoolean>(node).GetValue());
      case jtNull:
        return writer_.WriteNull();
      case jtUndefined:
        return writer_.WriteUndefined();
      case jtMinKey:
        return writer_.WriteMinKey();
      case jtMaxKey:
        return writer_.WriteMaxKey();
      case jtObjectId:
        return writer_.WriteObjectId(Cast<TCRJSONObjectId>(node).GetValue());
      case jtInt32:
        return writer_.WriteInt32(Cast<TCRJSONInt32>(node).GetValue());
      case jtInt64:
        return writer_.WriteInt64(Cast<TCRJSONInt64>(node).GetValue(), /*extended=*/true);
      case jtDouble:
        return writer_.WriteDouble(Cast<TCRJSONDouble>(node).GetValue());
      case jtDecimal128:
        return writer_.WriteDecimal128(Cast<TCRJSONDecimal128>(node).Text());
      case jtDateTime:
        return writer_.WriteDateTime(Cast<TCRJSONDateTime>(node).GetValue());
      case jtJavaCode:
      case jtJavaScopeCode:
        return Write(Cast<TCRJSONJavaCode>(node));
      case jtRegex:
        return Write(Cast<TCRJSONRegex>(node));
      case jtTimestamp:
        return Write(Cast<TCRJSONTimestamp>(node));
      case jtBinary:
        return Write(Cast<TCRJSONBinary>(node));
      case jtDBPointer:
        return Write(Cast<TCRJSONDBPointer>(node));
      default:
        RaiseInvalidJSON();
    }
  }

 private:
  // The tag has already told the class.
  template <class Node>
  static const Node& Cast(const TCRJSONValue& node) {
    return static_cast<const Node&>(node);
  }

  void Write(const TCRJSONObject& object) {
    writer_.WriteObjectBegin(object.Size());
    for (const auto& pair : object.Pairs()) {
      const TCRJSONValue& value = Required(pair->Value());
      writer_.WriteValueSeparator();
      writer_.WriteTag(value);
      Write(*pair->Name(), kName);
      writer_.WriteNameSeparator();
      WriteValue(value);
    }
    writer_.WriteObjectEnd();
  }

  void Write(const TCRJSONArray& array) {
    writer_.WriteArrayBegin(array.Size());
    for (size_t index = 0; const auto& element : array.Elements()) {
      writer_.WriteValueSeparator();
      writer_.WriteTag(*element);
      writer_.WriteElementIndex(index++);
      WriteValue(*element);
    }
    writer_.WriteArrayEnd();
  }

  void Write(const TCRJSONString& text, TJSONStringRole role) {
    if (text.StringType() == TJSONStringType::jsWideString) {
      writer_.WriteWideString(text.GetAsWideString(), role);
    } else {
      writer_.WriteAnsiString(Cast<TCRJSONAnsiString>(text).Text(), role);
    }
  }

  void Write(const TCRJSONJavaCode& code) {
    const auto* scoped = code.As<TCRJSONJavaScopeCode>();
    if (scoped) writer_.WriteJavaScopeCodeBegin(scoped->Size());
    writer_.WriteJavaCodeBegin();
    Write(Required(code.Code()), kValue);
    if (scoped) {
      writer_.WriteJavaScopeName();
      Write(Required(scoped->Scope()));
    }
    writer_.WriteJavaCodeEnd();
  }

  void Write(const TCRJSONRegex& regex) {
    writer_.WriteRegex(Required(regex.Pattern()).GetValue(), Required(regex.Options()).GetValue());
  }

  void Write(const TCRJSONTimestamp& stamp) {
    writer_.WriteTimestamp(Required(stamp.T()).GetValue(), Required(stamp.I()).GetValue());
  }

  void Write(const TCRJSONBinary& binary) {
    writer_.WriteBinary(Required(binary.Data()).GetValue(), Required(binary.Subtype()).GetValue());
  }

  void Write(const TCRJSONDBPointer& pointer) {
    writer_.WriteDBPointerBegin();
    Write(Required(pointer.GetRef()), kRef);
    writer_.WriteDBPointerIdName();
    writer_.WriteDBPointerId(Required(pointer.GetId()).GetValue());
    writer_.WriteDBPointerEnd();
  }

  TCustomJSONWriter& writer_;
};

}  // namespace

// Defined here, so that the nodes need not know the writers.
std::string TCRJSONValue::GetAsString() const { return TJSONSerializer::ToText(this); }

std::string TJSONSerializer::ToText(const TCRJSONValue* value) {
  TJSONTextWriter writer;
  WriteValue(writer, value);
  return std::move(writer).GetText();
}

void TJSONSerializer::ToStream(const TCRJSONValue* value, TStream& stream) {
  TJSONTextWriter writer(stream);
  WriteValue(writer, value);
}

void TJSONSerializer::ToBinaryStream(TCRJSONValue* value, TStream& stream) {
  if (value) TJSONBinaryWriter::CalcSize(*value);
  TJSONBinaryWriter writer(stream);
  writer.Reset();
  WriteValue(writer, value);
}

void TJSONSerializer::WriteValue(TCustomJSONWriter& writer, const TCRJSONValue* value) {
  if (!value || value->Tag() == jtPair || value->Tag() == jtBytes) return;
  TreeWriter(writer).WriteValue(*value);
}

}  // namespace tazmir
