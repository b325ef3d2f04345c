#include "security/json/object/object_serializer.h"

#include "foundation/errors.h"
#include "runtime/format.h"
#include "security/json/object/date_text.h"
#include "security/json/object/published.h"
#include "security/json/text/text_writer.h"

namespace tazmir {
namespace {

void WriteMembers(TCustomJSONWriter& writer, const TSerializedObject* object, int depth);

// Writes the value of one property; there is a Write for every type that one can have.
class PropertyWriter {
 public:
  // `depth` counts the owner and the objects around it.
  PropertyWriter(TCustomJSONWriter& writer, std::string_view owner, std::string_view name,
                 int depth)
      : writer_(writer), owner_(owner), name_(name), depth_(depth) {}

  template <class T>
  void operator()(T* field) {
    Write(*field);
  }
  void operator()(TUnsupportedField) { Refuse(); }
  void operator()(const TOrdinalField& ordinal) { Write(ordinal.get(ordinal.field)); }
  void operator()(const TObjectField& nested) {
    const TSerializedObject* object = nested.get(nested.field);
    object ? WriteNested(object) : writer_.WriteNull();
  }

 private:
  [[noreturn]] void Refuse() const {
    throw JSONException(Format("Can not serialize %s.%s", owner_, name_));
  }

  void WriteNested(const TSerializedObject* object) {
    if (depth_ >= kMaxJSONDepth) Refuse();
    WriteMembers(writer_, object, depth_ + 1);
  }

  void Write(bool value) { writer_.WriteBoolean(value); }
  void Write(int32_t value) { writer_.WriteInt32(value); }
  void Write(int64_t value) { writer_.WriteInt64(value, /*extended=*/false); }
  void Write(double value) { writer_.WriteDouble(value); }
  void Write(TCurrency value) { Write(static_cast<double>(CurrencyToFloat(value))); }
  void Write(TDateTime value) { Write(JSONDateTimeToStr(value)); }
  void Write(const std::string& text) { writer_.WriteString(text); }
  void Write(const std::u16string& text) { writer_.WriteWideString(text, TJSONStringRole::kValue); }

  template <class T>
  void Write(const TNullable<T>& nullable) {
    nullable.IsNull() ? writer_.WriteNull() : Write(nullable.Value());
  }

  template <class T>
  void Write(const std::vector<T>& elements) {
    writer_.WriteArrayBegin();
    for (const T& element : elements) {
      writer_.WriteValueSeparator();
      WriteElement(element);
    }
    writer_.WriteArrayEnd();
  }

  void Write(const std::unique_ptr<TSerializedList>& list) {
    list ? Write(list->Items) : Write(std::vector<Ref<TSerializedObject>>());
  }

  template <class T>
  void WriteElement(const T& element) {
    Write(element);
  }
  template <class T>
  void WriteElement(const TNullable<T>&) {
    Refuse();
  }
  void WriteElement(TDateTime element) { Write(element.days); }
  void WriteElement(const Ref<TSerializedObject>& item) { WriteNested(item.get()); }

  TCustomJSONWriter& writer_;
  std::string_view owner_;
  std::string_view name_;
  int depth_;
};

void WriteProperties(TCustomJSONWriter& writer, const TSerializedObject& object,
                     const TSerializedClass& level, int depth) {
  if (level.Base) WriteProperties(writer, object, *level.Base, depth);
  for (const TPublishedProperty& property : level.Properties) {
    writer.WriteName(property.Name);
    // One table serves both directions; nothing is changed here.
    const TPropertyField field = property.Locate(const_cast<TSerializedObject&>(object));
    std::visit(PropertyWriter(writer, object.Class().Name, property.Name, depth), field);
  }
}

void WriteMembers(TCustomJSONWriter& writer, const TSerializedObject* object, int depth) {
  writer.WriteObjectBegin();
  if (object) WriteProperties(writer, *object, object->Class(), depth);
  writer.WriteObjectEnd();
}

}  // namespace

std::string TObjectSerializer::ObjectToJSON(const TSerializedObject* object) {
  TJSONTextWriter writer;
  WriteObject(writer, object);
  return std::move(writer).GetText();
}

std::string TObjectSerializer::ListToJSON(std::span<const Ref<TSerializedObject>> list) {
  TJSONTextWriter writer;
  writer.WriteArrayBegin();
  for (const Ref<TSerializedObject>& item : list) {
    writer.WriteValueSeparator();
    WriteObject(writer, item.get());
  }
  writer.WriteArrayEnd();
  return std::move(writer).GetText();
}

void TObjectSerializer::WriteObject(TCustomJSONWriter& writer, const TSerializedObject* object) {
  WriteMembers(writer, object, 1);
}

void TObjectSerializer::WriteVariant(TCustomJSONWriter& writer, const Variant& value) {
  using enum TVarType;
  switch (value.VarType()) {
    case varEmpty:
    case varNull:
      return writer.WriteNull();
    case varBoolean:
      return writer.WriteBoolean(value.To<bool>());
    case varShortInt:
    case varSmallInt:
    case varInteger:
    case varByte:
    case varWord:
    case varLongWord:
      return writer.WriteInt64(value.To<int64_t>(), /*extended=*/false);
    case varInt64:
    case varUInt64:
      if (const auto number = value.TryTo<int64_t>()) {
        return writer.WriteInt64(*number, /*extended=*/true);
      }
      return writer.WriteNumber(value.To<std::string>(), TCRJSONTag::jtInt64);
    case varSingle:
    case varDouble:
    case varCurrency:
      return writer.WriteDouble(value.To<double>());
    case varDate:
      return writer.WriteString(JSONDateTimeToStr(value.To<TDateTime>()));
    case varSharedObject: {
      const auto* object = value.GetObject<TSerializedObject>();
      if (!object && value.GetObject()) throw EVariantError();
      return WriteObject(writer, object);
    }
    default:
      return writer.WriteString(value.To<std::string>());
  }
}

}  // namespace tazmir
