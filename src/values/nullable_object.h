#pragma once

#include <string>
#include <string_view>

#include "runtime/shared_object.h"

namespace tazmir {

// A shared value that can be null and has a text form. It starts null.
class TCRSharedObject : public TSharedObject {
 public:
  [[nodiscard]] virtual bool GetIsNull() const { return is_null_; }
  virtual void SetIsNull(bool value) { is_null_ = value; }

  [[nodiscard]] virtual std::string GetAsString() const = 0;
  virtual void SetAsString(std::string_view /*text*/) { is_null_ = false; }

  virtual void Assign(const TCRSharedObject& source) { is_null_ = source.is_null_; }

 private:
  bool is_null_ = true;
};

}  // namespace tazmir
