// Structured database types (objects, arrays, nested tables and references) and their values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/record/stored_value.h"
#include "runtime/shared_object.h"
#include "values/data_type.h"

namespace tazmir {

class TObjectType;

struct TAttribute {
  std::string Name;
  TDataType DataType = dtUnknown;
  size_t Length = 0;
  size_t Size = 0;
  bool Fixed = false;
  Ref<TObjectType> ObjectType;  // When the attribute is structured itself.
};

// The way to a nested attribute, outermost first. It points into the types that were searched.
struct TAttributeChain {
  struct Link {
    const TAttribute* Attribute;
    int Index = -1;  // Of an array's element.
  };

  std::vector<Link> Links;  // Never empty.

  [[nodiscard]] const Link& First() const { return Links.front(); }
  [[nodiscard]] const Link& Last() const { return Links.back(); }

  // Such as "ADDRESSES[2].CITY".
  [[nodiscard]] std::string AsString() const;
};

// The elements of an array are its one attribute, named "ELEMENT".
class TObjectType : public TSharedObject {
 public:
  // A path is names joined by "." and indexes in brackets; letter case does not count. The Find
  // forms give nothing where their twins raise.
  [[nodiscard]] std::optional<TAttributeChain> FindAttributeChain(std::string_view path) const;
  [[nodiscard]] TAttributeChain GetAttributeChain(std::string_view path) const;
  [[nodiscard]] const TAttribute* FindAttribute(std::string_view path) const;
  [[nodiscard]] const TAttribute& AttributeByName(std::string_view path) const;

  TDataType DataType = dtObject;
  size_t Size = 0;  // The number of elements of an array or a nested table.
  std::vector<TAttribute> Attributes;
};

// A value of a structured type. In this base every attribute is null and stays so.
class TDBObject : public TSharedObject {
 public:
  // In stored form; only Data, Length, IsNull and Owner count.
  [[nodiscard]] virtual TFieldValue GetAttributeValue(std::string_view /*path*/) const {
    return {{}, true, {}};
  }
  [[nodiscard]] virtual bool GetAttrIsNull(std::string_view /*path*/) const { return true; }

  // `value` is in client form; nothing is null.
  virtual void SetAttributeValue(std::string_view /*path*/, std::optional<ByteView> /*value*/) {}

  Ref<TObjectType> ObjectType;
};

}  // namespace tazmir
