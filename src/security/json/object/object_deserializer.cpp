#include "security/json/object/object_deserializer.h"

#include "foundation/errors.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utf.h"
#include "security/json/object/date_text.h"
#include "security/json/object/published.h"
#include "security/json/text/text_reader.h"
#include "security/json/tree/deserializer.h"
#include "security/json/value/containers.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;

constexpr char kNotObject[] = "JSON is not an object declaration";
constexpr char kNotList[] = "JSON is not an object array declaration";
constexpr char kCannotDeserialize[] = "Can not deserialize the %s class";

enum class ExtendedForms { kRefuse, kAsText };

[[noreturn]] void RaiseInternalError() { throw JSONException("JSON deserializer internal error"); }

const TPublishedProperty* FindProperty(const TSerializedClass& owner, std::string_view name) {
  for (const TSerializedClass* level = &owner; level; level = level->Base) {
    for (const TPublishedProperty& property : level->Properties) {
      if (SameText(property.Name, name)) return &property;
    }
  }
  return nullptr;
}

void FillObject(TSerializedObject& object, const TCRJSONObject& members, ExtendedForms forms);

// Fills one property from one member; there is a Fill for every type that a property can have.
class PropertyFiller {
 public:
  PropertyFiller(std::string_view owner, std::string_view name, ExtendedForms forms)
      : owner_(owner), name_(name), forms_(forms) {}

  void Run(const TPropertyField& field, const TCRJSONValue& node) const {
    if (node.Tag() == jtArray && node.ChildCount() == 0) return;
    std::visit([&](auto target) { Fill(target, node); }, field);
  }

 private:
  [[noreturn]] void Mismatch() const {
    throw JSONException(Format("Data mismatch for property %s.%s", owner_, name_));
  }

  // The node as one of the six kinds of plain JSON.
  TCRJSONTag KindOf(const TCRJSONValue& node) const {
    if (forms_ == ExtendedForms::kRefuse && !InfoOf(node.Tag()).ExtendedKey.empty()) {
      RaiseInternalError();
    }
    constexpr TEnumSet<TCRJSONTag> kAsTheyAre = {jtObject, jtArray, jtNumber, jtBoolean};
    if (kAsTheyAre.Contains(node.Tag())) return node.Tag();
    return node.As<TCRJSONNull>() ? jtNull : jtString;
  }

  std::string TextOf(const TCRJSONValue& node, TCRJSONTag kind) const {
    if (KindOf(node) != kind) Mismatch();
    return node.GetAsString();
  }

  const TCRJSONElements& ElementsOf(const TCRJSONValue& node) const {
    if (KindOf(node) != jtArray) Mismatch();
    return static_cast<const TCRJSONArray&>(node).Elements();
  }

  Ref<TSerializedObject> NewObject(const TSerializedClass& type, const TCRJSONValue& node) const {
    if (KindOf(node) != jtObject) Mismatch();
    if (!type.Create) RaiseInternalError();
    Ref<TSerializedObject> object = type.Create();
    FillObject(*object, static_cast<const TCRJSONObject&>(node), forms_);
    return object;
  }

  void Fill(TUnsupportedField, const TCRJSONValue&) const { Mismatch(); }

  void Fill(const TOrdinalField& ordinal, const TCRJSONValue& node) const {
    const std::string text = TextOf(node, jtNumber);
    const int64_t value = ordinal.max > INT32_MAX ? StrToInt<int64_t>(text) : StrToInt(text);
    if (value < ordinal.min || value > ordinal.max) Mismatch();
    ordinal.set(ordinal.field, value);
  }

  void Fill(const TObjectField& nested, const TCRJSONValue& node) const {
    nested.set(nested.field, KindOf(node) == jtNull ? nullptr : NewObject(*nested.declared, node));
  }

  void Fill(bool* target, const TCRJSONValue& node) const {
    if (KindOf(node) != jtBoolean) Mismatch();
    *target = static_cast<const TCRJSONBoolean&>(node).GetValue();
  }

  template <std::signed_integral T>
  void Fill(T* target, const TCRJSONValue& node) const {
    *target = StrToInt<T>(TextOf(node, jtNumber));
  }

  template <std::floating_point T>
  void Fill(T* target, const TCRJSONValue& node) const {
    *target = StrToFloat<T>(TextOf(node, jtNumber));
  }

  void Fill(TCurrency* target, const TCRJSONValue& node) const {
    const auto amount = TryFloatToCurrency(StrToFloat<long double>(TextOf(node, jtNumber)));
    if (!amount) Mismatch();
    *target = *amount;
  }

  void Fill(TDateTime* target, const TCRJSONValue& node) const {
    if (KindOf(node) == jtNumber) return Fill(&target->days, node);
    *target = JSONStrToDateTime(TextOf(node, jtString));
  }

  void Fill(std::string* target, const TCRJSONValue& node) const {
    *target = TextOf(node, jtString);
  }

  void Fill(std::u16string* target, const TCRJSONValue& node) const {
    *target = ToUtf16(TextOf(node, jtString));
  }

  template <class T>
  void Fill(TNullable<T>* target, const TCRJSONValue& node) const {
    if (KindOf(node) == jtNull) return target->SetIsNull(true);
    if (const auto* members = node.As<TCRJSONObject>()) return FillByMembers(target, *members);
    // Only a plain date takes a count of days.
    if (std::is_same_v<T, TDateTime> && KindOf(node) == jtNumber) Mismatch();
    T value{};
    Fill(&value, node);
    target->SetValue(std::move(value));
  }

  // A nullable can also be spelled out: {"IsNull":false,"Value":5}.
  template <class T>
  void FillByMembers(TNullable<T>* target, const TCRJSONObject& members) const {
    *target = TNullable<T>();
    for (const auto& pair : members.Pairs()) {
      if (SameText(pair->NameText(), "Value")) {
        T value{};
        Fill(&value, Required(pair->Value()));
        target->SetValue(std::move(value));
      } else if (SameText(pair->NameText(), "IsNull")) {
        bool is_null = false;
        Fill(&is_null, Required(pair->Value()));
        target->SetIsNull(is_null);
      }
    }
  }

  template <class T>
  void Fill(std::vector<T>* target, const TCRJSONValue& node) const {
    target->clear();
    if (KindOf(node) == jtNull) return;
    for (const JSONValuePtr& element : ElementsOf(node)) {
      if (KindOf(*element) == jtNull) Mismatch();
      if (KindOf(*element) == jtObject) RaiseInternalError();
      T value{};
      Fill(&value, *element);
      target->push_back(value);
    }
  }

  void Fill(std::vector<std::string>* list, const TCRJSONValue& node) const {
    if (KindOf(node) == jtNull) return list->clear();
    ForEachItem(node, [&](const TCRJSONValue& item) {
      if (KindOf(item) == jtObject) RaiseInternalError();
      list->push_back(TextOf(item, jtString));
    });
  }

  void Fill(std::unique_ptr<TSerializedList>* target, const TCRJSONValue& node) const {
    if (KindOf(node) == jtNull) return target->reset();
    ForEachItem(node, [&](const TCRJSONValue& item) {
      if (KindOf(item) != jtObject) Mismatch();
      TSerializedList* list = target->get();
      if (!list) throw JSONException(Format("Property %s.%s is not initialized", owner_, name_));
      list->Items.push_back(NewObject(*list->ItemClass, item));
    });
  }

  // For a list, the elements of inner arrays are items too.
  template <class Action>
  void ForEachItem(const TCRJSONValue& node, const Action& action) const {
    if (KindOf(node) == jtObject) RaiseInternalError();
    for (const JSONValuePtr& element : ElementsOf(node)) {
      element->Tag() == jtArray ? ForEachItem(*element, action) : action(*element);
    }
  }

  std::string_view owner_;
  std::string_view name_;
  ExtendedForms forms_;
};

void FillObject(TSerializedObject& object, const TCRJSONObject& members, ExtendedForms forms) {
  for (const auto& pair : members.Pairs()) {
    if (const TPublishedProperty* property = FindProperty(object.Class(), pair->NameText())) {
      PropertyFiller(object.Class().Name, property->Name, forms)
          .Run(property->Locate(object), Required(pair->Value()));
    }
  }
}

Ref<TSerializedObject> CreateInstance(const TSerializedClass* type, const TCRJSONValue& members,
                                      ExtendedForms forms) {
  if (!type) throw ArgumentException(Format(kCannotDeserialize, "nil"));
  if (!type->Create) throw JSONException(Format(kCannotDeserialize, type->Name));
  Ref<TSerializedObject> object = type->Create();
  FillObject(*object, static_cast<const TCRJSONObject&>(members), forms);
  return object;
}

// Raises `complaint` unless the text starts a value of that kind.
JSONValuePtr Parse(std::string_view text, TCRJSONTag kind, const char* complaint) {
  TJSONTextReader reader;
  reader.SetText(text);
  reader.BeginRead();
  if (reader.ReadTag() != kind) throw JSONException(complaint);
  return TJSONDeserializer::ReadValue(reader);
}

}  // namespace

Ref<TSerializedObject> TTextToObjectDeserializer::ToObject(std::string_view text,
                                                           const TSerializedClass* object_class) {
  return CreateInstance(object_class, *Parse(text, jtObject, kNotObject), ExtendedForms::kRefuse);
}

TSerializedList TTextToObjectDeserializer::ToList(std::string_view text,
                                                  const TSerializedClass& item_class) {
  const JSONValuePtr array = Parse(text, jtArray, kNotList);
  TSerializedList list(item_class);
  for (const JSONValuePtr& element : static_cast<const TCRJSONArray&>(*array).Elements()) {
    if (element->Tag() != jtObject) throw JSONException(kNotList);
    list.Items.push_back(CreateInstance(&item_class, *element, ExtendedForms::kRefuse));
  }
  return list;
}

Ref<TSerializedObject> TJSONToObjectDeserializer::ToObject(const TCRJSONValue& value,
                                                           const TSerializedClass* object_class) {
  if (value.Tag() != jtObject) throw ArgumentException(kNotObject);
  return CreateInstance(object_class, value, ExtendedForms::kAsText);
}

}  // namespace tazmir
