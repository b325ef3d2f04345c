/*
 * Resolves a textual path to a nested attribute by walking from type to type. Each step takes one
 * name or bracketed index off the path, finds it among the current type's attributes and moves on
 * to that attribute's own type. The other lookups wrap this walk and differ in how they report
 * failure.
 */
#include "dataaccess/record/object_type.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

struct TStep {
  std::string_view name;
  // -1 marks a step by name.
  int index = -1;
};

// Takes a name or an index in brackets off the front of `path`.
std::optional<TStep> TakeStep(std::string_view& path) {
  path = TrimLeft(path);
  if (!path.starts_with('[')) {
    const std::string_view name = path.substr(0, path.find_first_of(".["));
    path.remove_prefix(name.size());
    return TStep{name};
  }
  const size_t close = path.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  const auto index = TryStrToInt(path.substr(1, close - 1));
  if (!index) return std::nullopt;
  path.remove_prefix(close + 1);
  // Upper case, as the search compares upper-cased names.
  return TStep{"ELEMENT", *index};
}

}  // namespace

std::string TAttributeChain::AsString() const {
  std::string text;
  for (const Link& link : Links) {
    // An element shows as its index alone, and its "ELEMENT" name is left out.
    if (link.Index != -1) {
      text += Format("[%d]", link.Index);
    } else {
      if (!text.empty()) text += '.';
      text += link.Attribute->Name;
    }
  }
  return text;
}

std::optional<TAttributeChain> TObjectType::FindAttributeChain(std::string_view path) const {
  // The steps are views into this string, so it must outlive the loop. The links point at
  // attributes instead and can be returned.
  const std::string upper_path = UnicodeUpperCase(path);
  std::string_view rest = upper_path;
  TAttributeChain chain;
  // "Addresses[2].City" gives the links ADDRESSES, ELEMENT with index 2, and CITY. Success needs
  // the whole path used up; a malformed index, an unknown name or a missing nested type ends in
  // nullopt.
  for (const TObjectType* type = this; type;) {
    const auto step = TakeStep(rest);
    if (!step) break;
    const auto attribute = std::ranges::find(
        type->Attributes, step->name, [](const TAttribute& a) { return UnicodeUpperCase(a.Name); });
    if (attribute == type->Attributes.end()) break;

    chain.Links.push_back({&*attribute, step->index});
    if (rest.empty()) return chain;
    // Path text is left over, but a plain value has nothing inside it to search.
    if (!IsStructuredType(attribute->DataType)) break;
    if (rest.starts_with('.')) rest.remove_prefix(1);
    type = attribute->ObjectType.get();
  }
  return std::nullopt;
}

TAttributeChain TObjectType::GetAttributeChain(std::string_view path) const {
  if (auto chain = FindAttributeChain(path)) return *std::move(chain);
  throw Exception(Format("Attribute %s not found", path));
}

const TAttribute* TObjectType::FindAttribute(std::string_view path) const {
  const auto chain = FindAttributeChain(path);
  // The chain dies here, but the attribute belongs to the searched type and stays valid with it.
  return chain ? chain->Last().Attribute : nullptr;
}

const TAttribute& TObjectType::AttributeByName(std::string_view path) const {
  return *GetAttributeChain(path).Last().Attribute;
}

}  // namespace tazmir
