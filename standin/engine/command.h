#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
  [[nodiscard]] std::shared_ptr<TStatement> Compile() const;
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
};

}  // namespace tazmir::standin
