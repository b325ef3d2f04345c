#include "standin/engine/parameter.h"

#include <algorithm>
#include <utility>

#include "runtime/exception.h"
#include "runtime/format.h"
#include "runtime/utility.h"
#include "standin/engine/sql_text.h"

namespace tazmir::standin {

void TParameter::SetParameterName(std::string name) {
  key_ = ParameterKey(name);
  name_ = std::move(name);
}

void TParameter::SetParameterDirection(TAdoNetParameterDirection value) {
  using enum TAdoNetParameterDirection;
  if (value != Input && value != Output && value != InputOutput && value != ReturnValue) {
    throw Exception(Format("Direction %d is not supported", ToUnderlying(value)));
  }
  direction_ = value;
}

TParameter* TParameterCollection::Find(std::string_view key) {
  const int32_t index = IndexOfKey(key);
  return index < 0 ? nullptr : items_[index].get();
}

TParameterCollection::TItem TParameterCollection::GetParameterByIndex(int32_t index) {
  CheckListIndex(index, items_.size());
  return items_[index];
}

int32_t TParameterCollection::IndexOfParameter(TItem item) {
  return IndexOf(std::ranges::find(items_, item));
}

int32_t TParameterCollection::IndexOfParameterName(std::string name) {
  return IndexOfKey(ParameterKey(name));
}

int32_t TParameterCollection::AddParameter(TItem item) {
  items_.push_back(std::move(item));
  return GetParametersCount() - 1;
}

void TParameterCollection::InsertParameter(int32_t index, TItem item) {
  CheckListIndex(index, items_.size() + 1);
  items_.insert(items_.begin() + index, std::move(item));
}

void TParameterCollection::RemoveParameterAt(int32_t index) {
  CheckListIndex(index, items_.size());
  items_.erase(items_.begin() + index);
}

int32_t TParameterCollection::Require(int32_t index) {
  if (index < 0) throw Exception("The parameter is not in the collection");
  return index;
}

int32_t TParameterCollection::IndexOfKey(std::string_view key) {
  return IndexOf(std::ranges::find(items_, key, &TParameter::Key));
}

int32_t TParameterCollection::IndexOf(std::vector<TItem>::iterator position) {
  return position == items_.end() ? -1 : static_cast<int32_t>(position - items_.begin());
}

}  // namespace tazmir::standin
