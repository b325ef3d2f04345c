#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "dataaccess/provider/properties.h"
#include "dataaccess/provider/provider.h"
#include "dataaccess/provider/transaction.h"
#include "dataaccess/record/sort_type.h"
#include "runtime/clock.h"
#include "security/transport/options.h"

namespace tazmir {

class TCRConnection;
class TCRIOHandler;
class TData;

enum class TTimeKind { tkLocal, tkUTC };

// Asks the caller to repeat its operation, now that the connection is back.
class EFailOver : public Throwable<EFailOver> {
 public:
  explicit EFailOver(uint8_t kind) : Throwable(std::string(1, '\0')), FailOverKind(kind) {}

  uint8_t FailOverKind;
};

// What a handler of a lost connection decides.
struct TConnectionLostAnswer {
  bool Retry = false;     // Try to connect again; preset after a failed attempt.
  bool FailOver = false;  // Raise EFailOver when that succeeds.
  uint8_t FailOverKind = 0;
};

// All that a connection knows of its pool.
class IConnectionPool {
 public:
  virtual ~IConnectionPool() = default;

  // Whether the pool kept the connection; otherwise it was closed.
  virtual bool ReleaseConnection(std::unique_ptr<TCRConnection> connection) = 0;
};

// The half of a connection that no provider needs to write. It never talks to a server.
//
// The most derived destructor must disconnect, without throwing: see DisconnectQuietly. One thread
// at a time uses a connection; only the cache of internal objects is thread-safe.
class TCRConnection {
 public:
  // `provider` must outlive the connection.
  explicit TCRConnection(const TCRProvider& provider);
  virtual ~TCRConnection();

  // The settings, most of which are properties too.
  std::string Server;
  std::string Username;
  std::string Password;
  std::string Database;  // Kept here by the providers that have one.
  bool AutoCommit = false;
  bool ConvertEOL = false;
  bool DecimalsAsBCD = false;
  bool DecimalsAsFmtBCD = false;  // Wins over DecimalsAsBCD.
  TCRIsolationLevel IsolationLevel = TCRIsolationLevel::ilReadCommitted;
  TSortType DefaultSortType{};
  TTimeKind TimeKind = TTimeKind::tkLocal;
  THttpOptions HttpOptions;
  TProxyOptions ProxyOptions;
  TSSLOptions SslOptions;
  TSSHOptions SshOptions;
  TCRIOHandler* IOHandler = nullptr;  // Not owned.

  // The name of the higher layer's object that uses this connection, if it has one.
  std::string OwnerName;

  // See DoConnectionLost. `attempt` counts the failed reconnects.
  std::function<void(const Exception& error, int cause, int attempt, TConnectionLostAnswer&)>
      OnConnectionLost;
  std::function<void()> OnReconnected;
  std::function<void()> OnReconnectFailed;

  // Set while the connection counts as one of a pool's, even when that pool is gone.
  std::optional<std::weak_ptr<IConnectionPool>> Pool;
  int PoolVersion = 0;
  bool TakenFromPool = false;

  // Gives the connection to its Pool, and tells whether that kept it.
  static bool ReturnToPool(std::unique_ptr<TCRConnection> connection);

  // An override opens the session, sets `connected_`, and then calls this one.
  virtual void Connect(std::string_view connect_string = {});
  virtual void Disconnect() = 0;
  void DisconnectQuietly() noexcept;
  virtual void Ping() = 0;

  // Pings, and clears IsValid() when that fails.
  virtual bool CheckIsValid() = 0;

  // Copies the address, the credentials, the transport options and the handling of values.
  virtual void Assign(const TCRConnection& source);

  // Shares the session of `source`, or with null lets go of a shared one.
  virtual void AssignConnect(TCRConnection* source) = 0;

  [[nodiscard]] virtual std::string GetServerVersion() = 0;
  [[nodiscard]] virtual std::string GetServerVersionFull() = 0;
  [[nodiscard]] virtual std::string GetClientVersion() = 0;

  // Answered for the sake of providers; nothing here acts on it.
  [[nodiscard]] virtual bool ReservedQuery2() const { return true; }

  // An override handles its own ids and passes the others on. An id that nobody takes raises.
  virtual void SetProp(int id, const Variant& value);
  [[nodiscard]] virtual Variant GetProp(int id) const;

  [[nodiscard]] bool GetConnected() const { return connected_; }
  void SetConnected(bool connected) { connected ? Connect() : Disconnect(); }
  [[nodiscard]] bool IsValid() const { return is_valid_; }
  [[nodiscard]] bool OwnSession() const { return own_session_; }
  [[nodiscard]] TInstant ConnectTime() const { return connect_time_; }

  [[nodiscard]] const TCRProvider& Provider() const { return provider_; }
  [[nodiscard]] const TSQLInfo& GetSQLInfo() const { return *provider_.SQLInfo; }
  [[nodiscard]] TCRMapRules& MapRules() const { return *map_rules_; }
  [[nodiscard]] TCRTransaction& GetInternalTransaction() const { return *internal_transaction_; }

  // A command of the provider's class, bound to this connection. One is kept for the next caller.
  [[nodiscard]] std::unique_ptr<TCRCommand> GetInternalCommand();
  void ReleaseInternalCommand(std::unique_ptr<TCRCommand> command);
  void ExecSQL(std::string_view sql);

  // The place of the one internal record set that is kept; see recordset/internal_query.h.
  [[nodiscard]] std::unique_ptr<TData> TakeCachedRecordSet();
  void CacheRecordSet(std::unique_ptr<TData> record_set);

  // For a provider that finds its session broken: reconnects for as long as OnConnectionLost asks,
  // then calls OnReconnected or OnReconnectFailed. A call from inside all this returns at once.
  void DoConnectionLost(const Exception& error, int cause);

 protected:
  bool connected_ = false;
  bool is_valid_ = true;
  bool own_session_ = true;  // False while the session is another connection's.

 private:
  static TPropertyTable<TCRConnection> Properties();

  void DropBrokenSession();
  bool TryReconnect();
  void ReportReconnectFailed();

  const TCRProvider& provider_;
  std::unique_ptr<TCRTransaction> internal_transaction_;
  std::unique_ptr<TCRMapRules> map_rules_;
  TInstant connect_time_;
  bool in_error_processing_ = false;
  bool reserved19_ = false;
  bool reserved47_ = true;

  std::mutex cache_mutex_;
  std::unique_ptr<TCRCommand> internal_command_;
  std::unique_ptr<TData> internal_record_set_;
};

}  // namespace tazmir
