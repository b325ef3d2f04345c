// The numbers of ADO.NET that cross the engine boundary.
#pragma once

#include <cstdint>

namespace tazmir {

enum class TDbType : int32_t {
  AnsiString = 0,
  Binary = 1,
  Byte = 2,
  Boolean = 3,
  Currency = 4,
  Date = 5,
  DateTime = 6,
  Decimal = 7,
  Double = 8,
  Guid = 9,
  Int16 = 10,
  Int32 = 11,
  Int64 = 12,
  Object = 13,
  SByte = 14,
  Single = 15,
  String = 16,
  Time = 17,
  UInt16 = 18,
  UInt32 = 19,
  UInt64 = 20,
  VarNumeric = 21,
  AnsiStringFixedLength = 22,
  StringFixedLength = 23,
  Xml = 25,
  DateTime2 = 26,
  DateTimeOffset = 27,
};

enum class TAdoNetIsolationLevel : int32_t {
  anilUnspecified = -1,
  anilChaos = 16,
  anilReadUncommitted = 256,
  anilReadCommitted = 4096,
  anilRepeatableRead = 65536,
  anilSerializable = 1048576,
  anilSnapshot = 16777216,
};

enum class TAdoNetConnectionState : int32_t { Closed = 0, Open = 1 };

enum class TAdoNetCommandType : int32_t { Text = 1, StoredProcedure = 4, TableDirect = 512 };

enum class TAdoNetCommandBehavior : int32_t {
  Default = 0,
  SchemaOnly = 2,
  KeyInfo = 4,
  SchemaOnlyWithKeyInfo = SchemaOnly | KeyInfo,
};

enum class TAdoNetParameterDirection : int32_t {
  Input = 1,
  Output = 2,
  InputOutput = 3,
  ReturnValue = 6,
};

enum class TAdoNetDateTimeMode : int32_t {
  Local = 1,
  Unspecified = 2,
  UnspecifiedLocal = 3,
  Utc = 4,
};

// Ticks count units of 100 nanoseconds since 0001-01-01 00:00.
inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerDay = 864'000'000'000;

// A clock time, which is not shifted, with its zone's offset from UTC.
template <class Time>
struct TZoned {
  Time local{};
  int32_t offset_minutes = 0;
  bool operator==(const TZoned&) const = default;
};

}  // namespace tazmir
