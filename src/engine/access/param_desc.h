#pragma once

#include "dataaccess/provider/param_desc.h"
#include "engine/abi/codes.h"
#include "engine/host/handle.h"

namespace tazmir {

// A parameter that can carry its value to a parameter of the engine, and back.
//
// The data type chooses the engine's getter and setter; one that has none raises. The value is any
// variant that converts to that type, or a TBlob for the three blob types.
class TAdoNetParamDesc : public TParamDesc {
 public:
  [[nodiscard]] TDbType GetDbType() const;

  void SetEngineDbType(TAdoNetParameterApi& parameter) const;
  static void ClearEngineValue(TAdoNetParameterApi& parameter);

  // A blob type without a blob is sent as null, and gets a blob when it is read back.
  void WriteEngineValue(TAdoNetParameterApi& parameter) const;
  void ReadEngineValue(const TAdoNetParameterApi& parameter);

  // Null when the value is no object; another object than a blob raises.
  [[nodiscard]] TBlob* GetBlob() const;

 protected:
  // Whether 16 bytes, in a parameter of size 16, are sent as the GUID that they are in memory.
  bool guid_bytes_ = false;

 private:
  [[nodiscard]] const TBytes* GuidBytes() const;
  void WriteEngineBlob(TAdoNetParameterApi& parameter) const;
  void ReadEngineBlob(const TAdoNetParameterApi& parameter);
};

[[nodiscard]] TAdoNetParameterDirection GetEngineDirection(TParamDirection direction);
[[nodiscard]] TParamDirection AdoNetDirectionToParamDirection(TAdoNetParameterDirection direction);

}  // namespace tazmir
