#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/engine/connection.h"
#include "standin/engine/parameter.h"
#include "standin/engine/reader.h"

namespace tazmir::standin {

// The result of ExecuteCommandScalar, which no entry can read.
struct TScalar {
  static constexpr auto kInterface = TEngineInterface::IAdoNetValue;
};

// A command runs in whatever transaction its connection has open.
class TCommand {
 public:
  static constexpr auto kInterface = TEngineInterface::IAdoNetCommand;

  explicit TCommand(std::shared_ptr<TConnection> connection) : connection_(std::move(connection)) {}

  std::string_view GetCommandText() { return text_; }
  void SetCommandText(std::string text);
  int32_t GetCommandTimeout() { return timeout_; }
  void SetCommandTimeout(int32_t seconds) { timeout_ = seconds; }
  TAdoNetCommandType GetCommandType() { return type_; }
  void SetCommandType(TAdoNetCommandType type);
  std::shared_ptr<TConnection> GetCommandConnection() { return connection_; }
  void SetCommandConnection(std::shared_ptr<TConnection> value) { connection_ = std::move(value); }
  std::shared_ptr<TTransaction> GetCommandTransaction() { return transaction_; }
  void SetCommandTransaction(std::shared_ptr<TTransaction> value) {
    transaction_ = std::move(value);
  }

  std::shared_ptr<TParameterCollection> GetCommandParameters() { return parameters_; }
  std::shared_ptr<TParameter> CreateCommandParameter();

  void PrepareCommand();
  int32_t ExecuteCommandNonQuery();
  std::shared_ptr<TScalar> ExecuteCommandScalar();  // Null when there is no row.
  std::shared_ptr<TReader> ExecuteCommandReader();
  std::shared_ptr<TReader> ExecuteCommandReader2(TAdoNetCommandBehavior behavior);
  void CancelCommand() { connection_->Database()->Interrupt(); }

 private:
  // Compiles the text anew, and forgets what was known of the fields.
  void Compile();
  [[nodiscard]] TResult Describe();
  [[nodiscard]] TResult Execute();
  void BindParameters();
  void CollectOutputs();

  std::shared_ptr<TConnection> connection_;
  std::shared_ptr<TTransaction> transaction_;
  std::shared_ptr<TParameterCollection> parameters_ = std::make_shared<TParameterCollection>();
  std::string text_;
  TAdoNetCommandType type_ = TAdoNetCommandType::Text;
  int32_t timeout_ = 30;
  std::shared_ptr<TStatement> statement_;  // An open reader shares it.
  // Of a query, once statement_ has been described, which is before anything is bound to it.
  std::optional<std::vector<TField>> query_fields_;
  bool fields_unused_ = false;  // By any run, since query_fields_ were described.
};

}  // namespace tazmir::standin
