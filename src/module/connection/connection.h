#pragma once

#include <memory>
#include <string_view>
#include <unordered_set>

#include "dataaccess/provider/connection.h"
#include "module/connection/connection_string.h"
#include "module/connection/pooling.h"
#include "module/values/type_casts.h"

namespace tazmir {

// All that a connection knows of a cursor.
class ICursor {
 public:
  // Must take the cursor off its connection's list, even when it raises.
  virtual void InternalClose() = 0;

 protected:
  ~ICursor() = default;
};

// What stands behind an open `connection`: a data-access connection, its own or a pool's, with the
// rules for transactions. It is opened once and closed once. Nothing here runs Python code.
class TPythonConnection : public TPythonDbObject {
 public:
  // Closes, and drops any error.
  ~TPythonConnection() override;

  // After a failure the object is only good for destruction.
  void OpenWithConnectString(std::string_view text);

  // Closes the cursors, rolls back, and lets go of the data-access connection. It goes through with
  // all of that before it raises.
  void InternalClose();

  [[nodiscard]] TCRConnection& Connection() const { return *connection_; }
  [[nodiscard]] const TConnectionStringBuilder& Builder() const { return *builder_; }
  [[nodiscard]] bool Pooled() const { return pooled_; }  // Whether a pool had it ready.
  [[nodiscard]] int32_t PoolId() const { return pool_id_; }

  // The list owns nothing.
  void AddCursor(ICursor& cursor) { cursors_.insert(&cursor); }
  void RemoveCursor(ICursor& cursor) { cursors_.erase(&cursor); }

  // Switching it on commits.
  [[nodiscard]] bool Autocommit() const { return autocommit_; }
  void SetAutocommit(bool value);

  // Outside a transaction these two do nothing.
  void Commit();
  void Rollback();

  // For a statement that may change data: starts a transaction if autocommit is off and there is
  // none, and tells whether it did. The second is for when that statement fails.
  [[nodiscard]] bool BeginImplicitTransaction();
  void RollbackImplicitTransaction() noexcept;

  // The program's rules come before the defaults, in the order of their addition.
  void AddTypeCast(TMapRule rule, TDataType field_type) override;
  void ClearTypeCast() override;

 protected:
  TPythonConnection(std::unique_ptr<TCRConnection> connection,
                    TConnectionStringBuilderClass builder_class);

  // Adds the default rules.
  virtual void InitTypeCasts(TCRMapRules& /*rules*/) const {}

 private:
  static TPropertyTable<TPythonConnection> Properties();
  [[nodiscard]] Variant GetProp(int id) const;
  void SetProp(int id, const Variant& value);

  [[nodiscard]] TCRTransaction& Transaction() const {
    return connection_->GetInternalTransaction();
  }
  [[nodiscard]] bool InTransaction() const { return Transaction().GetInTransaction(); }
  void JoinPool();
  void ReleaseConnection();

  std::unique_ptr<TCRConnection> connection_;  // Null once closed.
  std::unique_ptr<TConnectionStringBuilder> builder_;
  std::unordered_set<ICursor*> cursors_;
  size_t default_type_cast_count_ = 0;
  int32_t pool_id_ = kDefaultPoolId;
  bool disable_pooling_ = false;
  bool pooled_ = false;
  bool autocommit_ = true;
};

}  // namespace tazmir
