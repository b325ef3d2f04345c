// What the engine layer raises.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/errors.h"
#include "runtime/exception.h"

namespace tazmir {

// An engine call failed, or the engine gave a value that has no place here.
class EAdoNetError : public Throwable<EAdoNetError, ECRError> {
 public:
  EAdoNetError(int32_t error_code, std::string message, std::string detail = {})
      : Throwable(error_code, std::move(message)), detail_(std::move(detail)) {}

  [[nodiscard]] const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

// The engine could not be found, loaded, started or bound.
class EInitializationError : public Throwable<EInitializationError> {
 public:
  using Throwable::Throwable;
};

// In these three, "%s" is the engine's file name.
inline constexpr char SAdoNetEngineNotFound[] = "\"%s\" can't be found";
inline constexpr char SAdoNetEngineNotLoaded[] = "\"%s\" can't be loaded";
inline constexpr char SAdoNetEngineNotInitialized[] = "\"%s\" can't be initialized";

inline constexpr char SAdoNetFactoryNotInitialized[] = "Provider Factory is not initialized";
inline constexpr char SAdoNetUnsupportedDataType[] = "Unsupported data type";
inline constexpr char SAdoNetUnknownColumnType[] = "Column type is unknown";
inline constexpr char SAdoNetUnknownColumnName[] = "Column name is unknown";

}  // namespace tazmir
