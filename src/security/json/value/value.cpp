#include "security/json/value/value.h"

#include "runtime/exception.h"
#include "runtime/text.h"
#include "security/json/value/containers.h"

namespace tazmir {
namespace {

using enum TCRJSONTag;

// The kind whose class the class of `tag` derives from, or else the same kind.
TCRJSONTag BaseKind(TCRJSONTag tag) {
  switch (tag) {
    case jtNumber:
    case jtDecimal128:
      return jtString;
    case jtUndefined:
    case jtMinKey:
    case jtMaxKey:
      return jtNull;
    case jtJavaScopeCode:
      return jtJavaCode;
    default:
      return tag;
  }
}

TCRJSONValue* FindBelow(const TCRJSONValue& node, std::string_view path, std::string_view name) {
  const auto* pair = node.As<TCRJSONPair>();
  if (pair && SameText(pair->NameText(), name)) return pair->Value();
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    TCRJSONValue* child = node.Child(i);
    if (!child) continue;
    const std::string child_path = node.ChildPath(i, path);
    if (child->Tag() != jtPair && SameText(child_path, name)) return child;
    if (TCRJSONValue* found = FindBelow(*child, child_path, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::string TCRJSONValue::Path() const { return tag_ == jtPair && !path_ ? "" : Location(); }

// The path, which for a pair is that of its object.
std::string TCRJSONValue::Location() const {
  if (path_) return *path_;
  for (size_t i = 0; parent_ && i < parent_->ChildCount(); ++i) {
    if (parent_->Child(i) == this) return parent_->ChildPath(i, parent_->Location());
  }
  return {};
}

std::string TCRJSONValue::ChildPath(size_t index, std::string_view path) const {
  if (const TCRJSONValue* child = Child(index); child && child->path_) return *child->path_;
  if (tag_ == jtObject) return std::string(path);
  return path.empty() ? ChildStep(index) : std::string(path) + '.' + ChildStep(index);
}

void TCRJSONValue::SetPath(std::string_view path) {
  ForgetPaths();
  if (Path() != path) path_ = std::make_unique<std::string>(path);
}

void TCRJSONValue::ForgetPaths() {
  path_.reset();
  for (size_t i = 0; i < ChildCount(); ++i) {
    if (TCRJSONValue* child = Child(i)) child->ForgetPaths();
  }
}

void* TCRJSONValue::UserData() const {
  return user_data_ || !parent_ ? user_data_ : parent_->UserData();
}

void* TCRJSONValue::GetValuePtr() { throw Exception("Cannot access ValuePtr"); }

JSONValuePtr TCRJSONValue::Clone(void* user_data) const {
  JSONValuePtr copy = CloneTree(user_data);
  copy->SetPath(Path());
  return copy;
}

JSONValuePtr TCRJSONValue::CloneTree(void* user_data) const {
  JSONValuePtr copy = NewOfSameClass();
  copy->size_ = size_;
  copy->user_data_ = user_data;
  copy->AssignOwnValue(*this);
  for (size_t i = 0; i < ChildCount(); ++i) {
    if (const TCRJSONValue* child = Child(i)) copy->PutChild(i, child->CloneTree(user_data));
  }
  return copy;
}

void TCRJSONValue::Assign(const TCRJSONValue& source) {
  CheckAssignable(source);
  AssignTree(source);
  SetPath(source.Path());
}

const TCRJSONValue* TCRJSONValue::Counterpart(size_t index, const TCRJSONValue& source) const {
  return index < source.ChildCount() ? source.Child(index) : nullptr;
}

void TCRJSONValue::CheckAssignable(const TCRJSONValue& source) const {
  if (source.tag_ != tag_ && BaseKind(source.tag_) != tag_) throw EInvalidCast();
  for (size_t i = 0; i < ChildCount(); ++i) {
    const TCRJSONValue* counterpart = Counterpart(i, source);
    if (Child(i) && counterpart) Child(i)->CheckAssignable(*counterpart);
  }
}

void TCRJSONValue::AssignTree(const TCRJSONValue& source) {
  size_ = source.size_;
  AssignOwnValue(source);
  for (size_t i = 0; i < ChildCount(); ++i) {
    const TCRJSONValue* counterpart = Counterpart(i, source);
    if (Child(i) && counterpart) Child(i)->AssignTree(*counterpart);
  }
}

bool TCRJSONValue::IsEqual(const TCRJSONValue& other) const {
  if (tag_ != other.tag_ || ChildCount() != other.ChildCount() || !HasSameOwnValue(other)) {
    return false;
  }
  for (size_t i = 0; i < ChildCount(); ++i) {
    const TCRJSONValue* ours = Child(i);
    const TCRJSONValue* theirs = other.Child(i);
    const bool equal = ours && theirs ? ours->IsEqual(*theirs) : ours == theirs;
    if (!equal) return false;
  }
  return true;
}

TCRJSONValue* TCRJSONValue::FindValue(const TCRJSONValue* root, std::string_view name) {
  return root ? FindBelow(*root, root->Location(), name) : nullptr;
}

}  // namespace tazmir
