// The settings under which connections are pooled. The pools themselves are the pool manager's.
#pragma once

#include <cstdint>
#include <map>

#include "dataaccess/pool/pool_manager.h"
#include "module/py/object_type.h"

namespace tazmir {

inline constexpr int32_t kDefaultPoolId = 0;

// Those of one pool id.
struct TPythonConnectionPool {
  int32_t MinPoolSize = 0;
  int32_t MaxPoolSize = 100;
  int32_t ConnectionLifetime = 0;  // Milliseconds; 0 is unlimited.
  bool Validate = false;
};

class TPythonConnectionPooling {
 public:
  // Connections can outlive the module, so this is never destroyed.
  [[nodiscard]] static TPythonConnectionPooling& Instance();

  // A new id starts with the defaults.
  [[nodiscard]] TPythonConnectionPool& GetPool(int32_t pool_id) { return pools_[pool_id]; }

  bool Enabled = false;

 private:
  std::map<int32_t, TPythonConnectionPool> pools_;
};

// A class of its own gives the module a manager of its own.
class TPythonConnectionPoolManager final : public TCROverflowConnectionPoolManager {};

// The class of `connection_pool[id]`.
class TPythonConnectionPoolType : public TPythonObjectType {
 public:
  TPythonConnectionPoolType();
};

// The class of `connection_pool`, which also stands for the default id.
class TPythonConnectionPoolingType final : public TPythonConnectionPoolType {
 public:
  TPythonConnectionPoolingType();
};

}  // namespace tazmir
