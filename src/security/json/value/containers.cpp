#include "security/json/value/containers.h"

#include "runtime/text.h"

namespace tazmir {

TCRJSONPair::TCRJSONPair(std::string_view name, JSONValuePtr value, TJSONStringType name_type)
    : TCRJSONPair() {
  SetName(TCRJSONString::Create(name_type, name));
  SetValue(std::move(value));
}

void TCRJSONPair::AssignOwnValue(const TCRJSONValue& source) {
  const TCRJSONString* name = static_cast<const TCRJSONPair&>(source).Name();
  if (!name) return;
  if (!name_) SetName(TCRJSONString::Create(name->StringType()));
  name_->SetValue(name->GetValue());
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
