// Bases for what only some providers have.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/provider/properties.h"

namespace tazmir {

class TCRConnection;
class TCRTransaction;

// Listens for named events of a server, and signals them.
class TCRAlerter {
 public:
  virtual ~TCRAlerter() = default;

  TCRConnection* Connection = nullptr;    // Not owned.
  TCRTransaction* Transaction = nullptr;  // Not owned.
  std::vector<std::string> EventNames;

  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void SendEvent(std::string_view name, std::string_view message) = 0;
  [[nodiscard]] bool GetActive() const { return active_; }

  virtual void SetProp(int id, const Variant&) {
    if (id != prAutoCommit) RaiseInvalidProp("TCRAlerter.SetProp", id);
  }
  [[nodiscard]] virtual Variant GetProp(int) const {
    RaiseFunctionNotOverridden("TCRAlerter.GetProp");
  }

 protected:
  bool active_ = false;
};

// A server's cursor, as the value of a field or parameter.
class TCRCursor : public TSharedObject {
 protected:
  TCRCursor() = default;
};

// Opens sessions on behalf of a connection.
class TCRConnector {
 public:
  explicit TCRConnector(TCRConnection* owner) : owner_(owner) {}
  virtual ~TCRConnector() = default;

  [[nodiscard]] TCRConnection* Owner() const { return owner_; }
  [[nodiscard]] virtual std::unique_ptr<Exception> CopyException(const Exception& error) const {
    return std::make_unique<Exception>(error.Message());
  }

 private:
  TCRConnection* owner_;
};

}  // namespace tazmir
