#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "security/json/value/tag.h"

namespace tazmir {

class TCRJSONValue;
using JSONValuePtr = std::unique_ptr<TCRJSONValue>;

// A node of a JSON or BSON document. The kinds are in scalars.h, strings.h, containers.h and
// compounds.h.
//
// A node owns its children and becomes their Parent when it takes them. A tree is not thread-safe
// while it is being changed.
class TCRJSONValue {
 public:
  TCRJSONValue(const TCRJSONValue&) = delete;
  TCRJSONValue& operator=(const TCRJSONValue&) = delete;
  virtual ~TCRJSONValue() = default;

  [[nodiscard]] TCRJSONTag Tag() const { return tag_; }
  [[nodiscard]] TCRJSONValue* Parent() const { return parent_; }
  [[nodiscard]] virtual std::string_view ClassName() const { return InfoOf(tag_).ClassName; }

  // This node if it is a `Node` or a descendant of one, else null. Numbers and decimals are
  // strings; undefined and the two keys are nulls.
  template <class Node>
  [[nodiscard]] Node* As() {
    return dynamic_cast<Node*>(this);
  }
  template <class Node>
  [[nodiscard]] const Node* As() const {
    return dynamic_cast<const Node*>(this);
  }

  // Bookkeeping of setters, readers and the writers' CalcSize, each with a measure of its own.
  // Never use it as the length of a buffer.
  [[nodiscard]] int32_t Size() const { return size_; }
  virtual void SetSize(int32_t size) { size_ = size; }

  // The member names and element indexes from the root down, joined by dots; empty for a root and
  // for a pair. SetPath replaces all that leads up to this node, until it gets a new parent.
  [[nodiscard]] std::string Path() const;
  void SetPath(std::string_view path);

  // Carried for the caller. A node without one of its own has its parent's.
  [[nodiscard]] void* UserData() const;
  void SetUserData(void* user_data) { user_data_ = user_data; }

  // The JSON text of the node; for a string its bare content.
  [[nodiscard]] virtual std::string GetAsString() const;

  // Where a scalar keeps its value; null when it has none. Raises for a node with children.
  [[nodiscard]] virtual void* GetValuePtr();

  // A deep copy with the same paths and no parent.
  [[nodiscard]] JSONValuePtr Clone(void* user_data = nullptr) const;

  // Copies the path, and the values of all nodes that both trees have: members match by name,
  // elements by index. Where two of them differ in class, raises EInvalidCast and changes nothing.
  void Assign(const TCRJSONValue& source);

  // The same kinds and values in the same order. Numbers and decimals compare by their text.
  [[nodiscard]] bool IsEqual(const TCRJSONValue& other) const;

  // The first node below `root`, depth first, whose path or member name is `name` in any letter
  // case. Null when there is none.
  [[nodiscard]] static TCRJSONValue* FindValue(const TCRJSONValue* root, std::string_view name);

  // The pairs of an object, the value of a pair, the elements of an array or the parts of a
  // compound. A child that was never set is null.
  [[nodiscard]] virtual size_t ChildCount() const { return 0; }
  [[nodiscard]] virtual TCRJSONValue* Child(size_t /*index*/) const { return nullptr; }

  // For walks down a tree: the path of a child, given this node's. A pair passes its object's on.
  [[nodiscard]] std::string ChildPath(size_t index, std::string_view path) const;

 protected:
  explicit TCRJSONValue(TCRJSONTag tag, int32_t size = 0) : tag_(tag), size_(size) {}

  // Makes this node the parent of `child`. A pointer may be null.
  void Adopt(TCRJSONValue& child) {
    child.parent_ = this;
    child.path_.reset();
  }
  template <class Node>
  std::unique_ptr<Node> Adopt(std::unique_ptr<Node> child) {
    if (child) Adopt(*child);
    return child;
  }

 private:
  [[nodiscard]] virtual JSONValuePtr NewOfSameClass() const = 0;

  // What the node holds besides its children. The argument is of this node's class.
  virtual void AssignOwnValue(const TCRJSONValue&) {}
  [[nodiscard]] virtual bool HasSameOwnValue(const TCRJSONValue&) const { return true; }

  // What a child adds to the path.
  [[nodiscard]] virtual std::string ChildStep(size_t index) const { return std::to_string(index); }
  // Fills a new node; called once for each index, in order.
  virtual void PutChild(size_t /*index*/, JSONValuePtr) {}
  // The child of `source` that Assign copies into child `index`, or null.
  [[nodiscard]] virtual const TCRJSONValue* Counterpart(size_t index,
                                                        const TCRJSONValue& source) const;

  [[nodiscard]] std::string Location() const;
  void ForgetPaths();
  [[nodiscard]] JSONValuePtr CloneTree(void* user_data) const;
  void CheckAssignable(const TCRJSONValue& source) const;
  void AssignTree(const TCRJSONValue& source);

  TCRJSONTag tag_;
  int32_t size_;
  TCRJSONValue* parent_ = nullptr;
  void* user_data_ = nullptr;
  std::unique_ptr<std::string> path_;  // From SetPath. Rare, so it is kept out of the node.
};

// What a node class derives from, so that Clone() keeps its type.
template <class Self, class Base = TCRJSONValue>
class TJSONNode : public Base {
 protected:
  using Base::Base;

 private:
  [[nodiscard]] JSONValuePtr NewOfSameClass() const override { return std::make_unique<Self>(); }
};

// The node behind a child pointer. Raises JSONException "Invalid value" when it was never set.
template <class Node>
[[nodiscard]] Node& Required(Node* child) {
  if (!child) RaiseInvalidJSON();
  return *child;
}

}  // namespace tazmir
