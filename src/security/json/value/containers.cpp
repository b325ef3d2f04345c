#include "security/json/value/containers.h"

#include "runtime/text.h"

namespace tazmir {

TCRJSONPair::TCRJSONPair(std::string_view name, JSONValuePtr value, TJSONStringType name_type)
    : TJSONComposite(TCRJSONTag::jtPair), own_name_(name) {
  Adopt(own_name_);
  if (name_type != own_name_.StringType()) SetName(TCRJSONString::Create(name_type, name));
  SetValue(std::move(value));
}

void TCRJSONPair::SetName(std::unique_ptr<TCRJSONString> name) {
  CheckJSON(name != nullptr);
  given_name_ = Adopt(std::move(name));
}

JSONValuePtr TCRJSONPair::NewOfSameClass() const {
  return std::make_unique<TCRJSONPair>("", nullptr, Name()->StringType());
}

void TCRJSONPair::AssignOwnValue(const TCRJSONValue& source) {
  Name()->SetValue(static_cast<const TCRJSONPair&>(source).NameText());
}

bool TCRJSONPair::HasSameOwnValue(const TCRJSONValue& other) const {
  return NameText() == static_cast<const TCRJSONPair&>(other).NameText();
}

void TCRJSONObject::AddPair(std::unique_ptr<TCRJSONPair> pair) {
  CheckJSON(pair != nullptr);
  pairs_.push_back(Adopt(std::move(pair)));
}

void TCRJSONObject::AddPair(std::string_view name, JSONValuePtr value) {
  AddPair(std::make_unique<TCRJSONPair>(name, std::move(value)));
}

TCRJSONPair* TCRJSONObject::FindPair(std::string_view name) const {
  for (const auto& pair : pairs_) {
    if (SameText(pair->NameText(), name)) return pair.get();
  }
  return nullptr;
}

void TCRJSONObject::RemovePair(const TCRJSONPair* pair) {
  std::erase_if(pairs_, [&](const auto& own) { return own.get() == pair; });
}

void TCRJSONObject::PutChild(size_t, JSONValuePtr child) {
  AddPair(std::unique_ptr<TCRJSONPair>(static_cast<TCRJSONPair*>(child.release())));
}

const TCRJSONValue* TCRJSONObject::Counterpart(size_t index, const TCRJSONValue& source) const {
  return static_cast<const TCRJSONObject&>(source).FindPair(pairs_[index]->NameText());
}

void TCRJSONArray::AddElement(JSONValuePtr element) {
  CheckJSON(element != nullptr);
  elements_.push_back(Adopt(std::move(element)));
}

void TCRJSONArray::RemoveElement(const TCRJSONValue* element) {
  std::erase_if(elements_, [&](const auto& own) { return own.get() == element; });
}

}  // namespace tazmir
