// Every entry of the engine, in binding order. The entry table, both ways of binding it and the
// stand-in engine are all made from this one list.
//
// A row is KIND(group, name, interface, slot, signature):
//
//   KIND       METHOD works on an object, RELEASE gives one up, and FUNCTION has no status.
//   group      The engine's class that holds the flat function. ProviderApi stands for the class
//              that is named after the provider, such as DynamicsApi.
//   interface  The interface, less its "IAdoNet", that holds the entry in an engine of objects,
//   slot       and its place there.
//
// In-arguments come before out-arguments. A text goes in as UTF-16 with its length, and a buffer as
// bytes with their count; both come out as handles. A Boolean is an int32_t. An offset from UTC, in
// minutes, follows its value.
#pragma once

#include "engine/abi/engine_abi.h"

// The signature of an entry that takes its object's handle first and gives a status.
#define ENGINE_CALL(...) EngineStatus(EngineHandle __VA_OPT__(, ) __VA_ARGS__)

// clang-format off
#define TAZMIR_ENGINE_ENTRIES(FUNCTION, RELEASE, METHOD)                                           \
  FUNCTION(BaseApi, GetStringPtr, Base, 3, const char16_t*(EngineHandle, int32_t*))                \
  FUNCTION(BaseApi, ReleaseString, Base, 4, void(EngineHandle))                                    \
  FUNCTION(BaseApi, GetBufferPtr, Base, 5, const uint8_t*(EngineHandle, int32_t*))                 \
  FUNCTION(BaseApi, ReleaseBuffer, Base, 6, void(EngineHandle))                                    \
  FUNCTION(LastErrorApi, GetLastError, Base, 7, EngineHandle(EngineHandle))                        \
  FUNCTION(ProviderApi, CreateFactory, Base, kNoSlot, EngineHandle(EngineHandle*))                 \
                                                                                                   \
  RELEASE(ProviderFactoryApi, ReleaseFactory, ProviderFactory, 2, ENGINE_CALL())                   \
  METHOD(ProviderFactoryApi, CreateConnection, ProviderFactory, 3, ENGINE_CALL(EngineHandle*))     \
  METHOD(ProviderFactoryApi, CreateConnection2, ProviderFactory, 4,                                \
         ENGINE_CALL(int32_t, EngineHandle*))                                                      \
  METHOD(ProviderFactoryApi, SetDecimalSeparator, ProviderFactory, 5, ENGINE_CALL(char16_t))       \
                                                                                                   \
  RELEASE(ConnectionApi, ReleaseConnection, Connection, 2, ENGINE_CALL())                          \
  METHOD(ConnectionApi, GetConnectionString, Connection, 3, ENGINE_CALL(EngineHandle*))            \
  METHOD(ConnectionApi, SetConnectionString, Connection, 4, ENGINE_CALL(const char16_t*, int32_t)) \
  METHOD(ConnectionApi, GetConnectionTimeout, Connection, 5, ENGINE_CALL(int32_t*))                \
  METHOD(ConnectionApi, GetConnectionDatabase, Connection, 6, ENGINE_CALL(EngineHandle*))          \
  METHOD(ConnectionApi, GetConnectionState, Connection, 7, ENGINE_CALL(int32_t*))                  \
  METHOD(ConnectionApi, OpenConnection, Connection, 8, ENGINE_CALL())                              \
  METHOD(ConnectionApi, PingConnection, Connection, 9, ENGINE_CALL())                              \
  METHOD(ConnectionApi, CloseConnection, Connection, 10, ENGINE_CALL())                            \
  METHOD(ConnectionApi, ChangeConnectionDatabase, Connection, 11,                                  \
         ENGINE_CALL(const char16_t*, int32_t))                                                    \
  METHOD(ConnectionApi, BeginTransaction, Connection, 12, ENGINE_CALL(EngineHandle*))              \
  METHOD(ConnectionApi, BeginTransaction2, Connection, 13, ENGINE_CALL(int32_t, EngineHandle*))    \
  METHOD(ConnectionApi, CreateConnectionCommand, Connection, 14, ENGINE_CALL(EngineHandle*))       \
  METHOD(ConnectionApi, GetConnectionSchema, Connection, 15, ENGINE_CALL(EngineHandle*))           \
  METHOD(ConnectionApi, GetConnectionSchema2, Connection, 16,                                      \
         ENGINE_CALL(const char16_t*, int32_t, EngineHandle*))                                     \
  METHOD(ConnectionApi, GetConnectionSchema3, Connection, 17,                                      \
         ENGINE_CALL(const char16_t*, int32_t, const void*, EngineHandle*))                        \
  METHOD(ConnectionApi, IsSchemaPattern, Connection, 18,                                           \
         ENGINE_CALL(const char16_t*, int32_t, int32_t*))                                          \
  METHOD(ConnectionApi, SetLogFileName, Connection, 19, ENGINE_CALL(const char16_t*, int32_t))     \
  METHOD(ConnectionApi, SetMetadataCacheLifeTime, Connection, 20, ENGINE_CALL(int32_t))            \
                                                                                                   \
  RELEASE(TransactionApi, ReleaseTransaction, Transaction, 2, ENGINE_CALL())                       \
  METHOD(TransactionApi, GetTransactionConnection, Transaction, 3, ENGINE_CALL(EngineHandle*))     \
  METHOD(TransactionApi, GetTransactionIsolationLevel, Transaction, 4, ENGINE_CALL(int32_t*))      \
  METHOD(TransactionApi, CommitTransaction, Transaction, 5, ENGINE_CALL())                         \
  METHOD(TransactionApi, RollbackTransaction, Transaction, 6, ENGINE_CALL())                       \
                                                                                                   \
  RELEASE(CommandApi, ReleaseCommand, Command, 2, ENGINE_CALL())                                   \
  METHOD(CommandApi, GetCommandText, Command, 3, ENGINE_CALL(EngineHandle*))                       \
  METHOD(CommandApi, SetCommandText, Command, 4, ENGINE_CALL(const char16_t*, int32_t))            \
  METHOD(CommandApi, GetCommandTimeout, Command, 5, ENGINE_CALL(int32_t*))                         \
  METHOD(CommandApi, SetCommandTimeout, Command, 6, ENGINE_CALL(int32_t))                          \
  METHOD(CommandApi, GetCommandType, Command, 7, ENGINE_CALL(int32_t*))                            \
  METHOD(CommandApi, SetCommandType, Command, 8, ENGINE_CALL(int32_t))                             \
  METHOD(CommandApi, GetCommandConnection, Command, 9, ENGINE_CALL(EngineHandle*))                 \
  METHOD(CommandApi, SetCommandConnection, Command, 10, ENGINE_CALL(EngineHandle))                 \
  METHOD(CommandApi, GetCommandTransaction, Command, 11, ENGINE_CALL(EngineHandle*))               \
  METHOD(CommandApi, SetCommandTransaction, Command, 12, ENGINE_CALL(EngineHandle))                \
  METHOD(CommandApi, GetCommandParameters, Command, 13, ENGINE_CALL(EngineHandle*))                \
  METHOD(CommandApi, ExecuteCommandNonQuery, Command, 14, ENGINE_CALL(int32_t*))                   \
  METHOD(CommandApi, ExecuteCommandScalar, Command, 15, ENGINE_CALL(EngineHandle*))                \
  METHOD(CommandApi, ExecuteCommandReader, Command, 16, ENGINE_CALL(EngineHandle*))                \
  METHOD(CommandApi, ExecuteCommandReader2, Command, 17, ENGINE_CALL(int32_t, EngineHandle*))      \
  METHOD(CommandApi, PrepareCommand, Command, 18, ENGINE_CALL())                                   \
  METHOD(CommandApi, CancelCommand, Command, 19, ENGINE_CALL())                                    \
  METHOD(CommandApi, CreateCommandParameter, Command, 20, ENGINE_CALL(EngineHandle*))              \
                                                                                                   \
  RELEASE(DataTableApi, ReleaseDataTable, DataTable, 2, ENGINE_CALL())                             \
  METHOD(DataTableApi, CreateDataTableReader, DataTable, 3, ENGINE_CALL(EngineHandle*))            \
  METHOD(DataTableApi, GetDataTableColumns, DataTable, 4, ENGINE_CALL(EngineHandle*))              \
  METHOD(DataTableApi, ApplyDataTableFilter, DataTable, 5,                                         \
         ENGINE_CALL(const char16_t*, int32_t, const char16_t*, int32_t))                          \
                                                                                                   \
  METHOD(DataReaderApi, GetFieldName, DataRecord, 3, ENGINE_CALL(int32_t, EngineHandle*))          \
  METHOD(DataReaderApi, GetFieldOrdinal, DataRecord, 4,                                            \
         ENGINE_CALL(const char16_t*, int32_t, int32_t*))                                          \
  METHOD(DataReaderApi, GetFieldIsDBNull, DataRecord, 5, ENGINE_CALL(int32_t, int32_t*))           \
  METHOD(DataReaderApi, GetFieldAsBoolean, DataRecord, 6, ENGINE_CALL(int32_t, int32_t*))          \
  METHOD(DataReaderApi, GetFieldAsByte, DataRecord, 7, ENGINE_CALL(int32_t, uint8_t*))             \
  METHOD(DataReaderApi, GetFieldAsInt16, DataRecord, 8, ENGINE_CALL(int32_t, int16_t*))            \
  METHOD(DataReaderApi, GetFieldAsInt32, DataRecord, 9, ENGINE_CALL(int32_t, int32_t*))            \
  METHOD(DataReaderApi, GetFieldAsInt64, DataRecord, 10, ENGINE_CALL(int32_t, int64_t*))           \
  METHOD(DataReaderApi, GetFieldAsFloat, DataRecord, 11, ENGINE_CALL(int32_t, float*))             \
  METHOD(DataReaderApi, GetFieldAsDouble, DataRecord, 12, ENGINE_CALL(int32_t, double*))           \
  METHOD(DataReaderApi, GetFieldAsDecimal, DataRecord, 13, ENGINE_CALL(int32_t, EngineHandle*))    \
  METHOD(DataReaderApi, GetFieldAsDateTime, DataRecord, 14, ENGINE_CALL(int32_t, double*))         \
  METHOD(DataReaderApi, GetFieldAsCharpTicks, DataRecord, 15, ENGINE_CALL(int32_t, int64_t*))      \
  METHOD(DataReaderApi, GetFieldAsUtcDateTime, DataRecord, 16, ENGINE_CALL(int32_t, double*))      \
  METHOD(DataReaderApi, GetFieldAsUtcCharpTicks, DataRecord, 17, ENGINE_CALL(int32_t, int64_t*))   \
  METHOD(DataReaderApi, GetFieldAsDateTimeOffset, DataRecord, 18,                                  \
         ENGINE_CALL(int32_t, double*, int32_t*))                                                  \
  METHOD(DataReaderApi, GetFieldAsCharpTicksOffset, DataRecord, 19,                                \
         ENGINE_CALL(int32_t, int64_t*, int32_t*))                                                 \
  METHOD(DataReaderApi, GetFieldAsChar, DataRecord, kNoSlot, ENGINE_CALL(int32_t, char16_t*))      \
  METHOD(DataReaderApi, GetFieldAsString, DataRecord, 20, ENGINE_CALL(int32_t, EngineHandle*))     \
  METHOD(DataReaderApi, GetFieldAsGuid, DataRecord, 21, ENGINE_CALL(int32_t, EngineHandle*))       \
  METHOD(DataReaderApi, GetFieldAsXML, DataRecord, 22, ENGINE_CALL(int32_t, EngineHandle*))        \
  METHOD(DataReaderApi, GetFieldAsBytes, DataRecord, 23, ENGINE_CALL(int32_t, EngineHandle*))      \
  METHOD(DataReaderApi, GetFieldDBType, DataRecord, 24, ENGINE_CALL(int32_t, uint16_t*))           \
  RELEASE(DataReaderApi, ReleaseDataReader, DataReader, 2, ENGINE_CALL())                          \
  METHOD(DataReaderApi, GetDataReaderDepth, DataReader, 3, ENGINE_CALL(int32_t*))                  \
  METHOD(DataReaderApi, GetDataReaderFieldCount, DataReader, 4, ENGINE_CALL(int32_t*))             \
  METHOD(DataReaderApi, GetDataReaderHasRows, DataReader, 5, ENGINE_CALL(int32_t*))                \
  METHOD(DataReaderApi, GetDataReaderIsClosed, DataReader, 6, ENGINE_CALL(int32_t*))               \
  METHOD(DataReaderApi, GetDataReaderRecordsAffected, DataReader, 7, ENGINE_CALL(int32_t*))        \
  METHOD(DataReaderApi, GetDataReaderVisibleFieldCount, DataReader, 8, ENGINE_CALL(int32_t*))      \
  METHOD(DataReaderApi, GetDataReaderSchemaTable, DataReader, 9, ENGINE_CALL(EngineHandle*))       \
  METHOD(DataReaderApi, NextDataReaderResult, DataReader, 10, ENGINE_CALL(int32_t*))               \
  METHOD(DataReaderApi, ReadDataReader, DataReader, 11, ENGINE_CALL(int32_t*))                     \
  METHOD(DataReaderApi, CloseDataReader, DataReader, 13, ENGINE_CALL())                            \
                                                                                                   \
  RELEASE(ColumnCollectionApi, ReleaseColumnCollection, ColumnCollection, 2, ENGINE_CALL())        \
  METHOD(ColumnCollectionApi, GetColumnsCount, ColumnCollection, 3, ENGINE_CALL(int32_t*))         \
  METHOD(ColumnCollectionApi, GetColumnByIndex, ColumnCollection, 4,                               \
         ENGINE_CALL(int32_t, EngineHandle*))                                                      \
  METHOD(ColumnCollectionApi, GetColumnByName, ColumnCollection, 5,                                \
         ENGINE_CALL(const char16_t*, int32_t, EngineHandle*))                                     \
  METHOD(ColumnCollectionApi, ContainsColumnName, ColumnCollection, 6,                             \
         ENGINE_CALL(const char16_t*, int32_t, int32_t*))                                          \
  METHOD(ColumnCollectionApi, IndexOfColumnName, ColumnCollection, 7,                              \
         ENGINE_CALL(const char16_t*, int32_t, int32_t*))                                          \
                                                                                                   \
  RELEASE(ColumnApi, ReleaseColumn, Column, 2, ENGINE_CALL())                                      \
  METHOD(ColumnApi, GetColumnAllowDBNull, Column, 3, ENGINE_CALL(int32_t*))                        \
  METHOD(ColumnApi, GetColumnAutoIncrement, Column, 4, ENGINE_CALL(int32_t*))                      \
  METHOD(ColumnApi, GetColumnAutoIncrementSeed, Column, 5, ENGINE_CALL(int64_t*))                  \
  METHOD(ColumnApi, GetColumnAutoIncrementStep, Column, 6, ENGINE_CALL(int64_t*))                  \
  METHOD(ColumnApi, GetColumnCaption, Column, 7, ENGINE_CALL(EngineHandle*))                       \
  METHOD(ColumnApi, GetColumnName, Column, 8, ENGINE_CALL(EngineHandle*))                          \
  METHOD(ColumnApi, GetColumnDataType, Column, 9, ENGINE_CALL(int32_t*))                           \
  METHOD(ColumnApi, GetColumnDateTimeMode, Column, 10, ENGINE_CALL(int32_t*))                      \
  METHOD(ColumnApi, GetColumnDefaultValue, Column, 11, ENGINE_CALL(EngineHandle*))                 \
  METHOD(ColumnApi, GetColumnExpression, Column, 12, ENGINE_CALL(EngineHandle*))                   \
  METHOD(ColumnApi, GetColumnMaxLength, Column, 13, ENGINE_CALL(int32_t*))                         \
  METHOD(ColumnApi, GetColumnOrdinal, Column, 14, ENGINE_CALL(int32_t*))                           \
  METHOD(ColumnApi, GetColumnPrefix, Column, 15, ENGINE_CALL(EngineHandle*))                       \
  METHOD(ColumnApi, GetColumnReadOnly, Column, 16, ENGINE_CALL(int32_t*))                          \
  METHOD(ColumnApi, GetColumnUnique, Column, 17, ENGINE_CALL(int32_t*))                            \
                                                                                                   \
  RELEASE(ParameterCollectionApi, ReleaseParameterCollection, ParameterCollection, 2,              \
         ENGINE_CALL())                                                                            \
  METHOD(ParameterCollectionApi, GetParametersCount, ParameterCollection, 3,                       \
         ENGINE_CALL(int32_t*))                                                                    \
  METHOD(ParameterCollectionApi, GetParameterIsFixedSize, ParameterCollection, 4,                  \
         ENGINE_CALL(int32_t*))                                                                    \
  METHOD(ParameterCollectionApi, GetParameterIsReadOnly, ParameterCollection, 5,                   \
         ENGINE_CALL(int32_t*))                                                                    \
  METHOD(ParameterCollectionApi, GetParameterByIndex, ParameterCollection, 6,                      \
         ENGINE_CALL(int32_t, EngineHandle*))                                                      \
  METHOD(ParameterCollectionApi, GetParameterByName, ParameterCollection, 7,                       \
         ENGINE_CALL(const char16_t*, int32_t, EngineHandle*))                                     \
  METHOD(ParameterCollectionApi, ContainsParameter, ParameterCollection, 8,                        \
         ENGINE_CALL(EngineHandle, int32_t*))                                                      \
  METHOD(ParameterCollectionApi, ContainsParameterName, ParameterCollection, 9,                    \
         ENGINE_CALL(const char16_t*, int32_t, int32_t*))                                          \
  METHOD(ParameterCollectionApi, IndexOfParameter, ParameterCollection, 10,                        \
         ENGINE_CALL(EngineHandle, int32_t*))                                                      \
  METHOD(ParameterCollectionApi, IndexOfParameterName, ParameterCollection, 11,                    \
         ENGINE_CALL(const char16_t*, int32_t, int32_t*))                                          \
  METHOD(ParameterCollectionApi, AddParameter, ParameterCollection, 12,                            \
         ENGINE_CALL(EngineHandle, int32_t*))                                                      \
  METHOD(ParameterCollectionApi, InsertParameter, ParameterCollection, 13,                         \
         ENGINE_CALL(int32_t, EngineHandle))                                                       \
  METHOD(ParameterCollectionApi, RemoveParameter, ParameterCollection, 14,                         \
         ENGINE_CALL(EngineHandle))                                                                \
  METHOD(ParameterCollectionApi, RemoveParameterAt, ParameterCollection, 15, ENGINE_CALL(int32_t)) \
  METHOD(ParameterCollectionApi, RemoveParameterAtName, ParameterCollection, 16,                   \
         ENGINE_CALL(const char16_t*, int32_t))                                                    \
  METHOD(ParameterCollectionApi, ClearParameters, ParameterCollection, 17, ENGINE_CALL())          \
                                                                                                   \
  RELEASE(ParameterApi, ReleaseParameter, Parameter, 2, ENGINE_CALL())                             \
  METHOD(ParameterApi, GetParameterIsNullable, Parameter, 3, ENGINE_CALL(int32_t*))                \
  METHOD(ParameterApi, GetParameterName, Parameter, 4, ENGINE_CALL(EngineHandle*))                 \
  METHOD(ParameterApi, SetParameterName, Parameter, 5, ENGINE_CALL(const char16_t*, int32_t))      \
  METHOD(ParameterApi, GetParameterDbType, Parameter, 6, ENGINE_CALL(int32_t*))                    \
  METHOD(ParameterApi, SetParameterDbType, Parameter, 7, ENGINE_CALL(int32_t))                     \
  METHOD(ParameterApi, GetParameterDirection, Parameter, 8, ENGINE_CALL(int32_t*))                 \
  METHOD(ParameterApi, SetParameterDirection, Parameter, 9, ENGINE_CALL(int32_t))                  \
  METHOD(ParameterApi, GetParameterPrecision, Parameter, 10, ENGINE_CALL(int16_t*))                \
  METHOD(ParameterApi, SetParameterPrecision, Parameter, 11, ENGINE_CALL(int16_t))                 \
  METHOD(ParameterApi, GetParameterScale, Parameter, 12, ENGINE_CALL(int16_t*))                    \
  METHOD(ParameterApi, SetParameterScale, Parameter, 13, ENGINE_CALL(int16_t))                     \
  METHOD(ParameterApi, GetParameterSize, Parameter, 14, ENGINE_CALL(int32_t*))                     \
  METHOD(ParameterApi, SetParameterSize, Parameter, 15, ENGINE_CALL(int32_t))                      \
  METHOD(ParameterApi, ClearParameter, Parameter, 16, ENGINE_CALL())                               \
  METHOD(ParameterApi, GetParameterIsDBNull, Parameter, 17, ENGINE_CALL(int32_t*))                 \
  METHOD(ParameterApi, GetParameterAsBoolean, Parameter, 18, ENGINE_CALL(int32_t*))                \
  METHOD(ParameterApi, SetParameterAsBoolean, Parameter, 19, ENGINE_CALL(int32_t))                 \
  METHOD(ParameterApi, GetParameterAsByte, Parameter, 20, ENGINE_CALL(uint8_t*))                   \
  METHOD(ParameterApi, SetParameterAsByte, Parameter, 21, ENGINE_CALL(uint8_t))                    \
  METHOD(ParameterApi, GetParameterAsUInt16, Parameter, 22, ENGINE_CALL(uint16_t*))                \
  METHOD(ParameterApi, SetParameterAsUInt16, Parameter, 23, ENGINE_CALL(uint16_t))                 \
  METHOD(ParameterApi, GetParameterAsUInt32, Parameter, 24, ENGINE_CALL(uint32_t*))                \
  METHOD(ParameterApi, SetParameterAsUInt32, Parameter, 25, ENGINE_CALL(uint32_t))                 \
  METHOD(ParameterApi, GetParameterAsUInt64, Parameter, 26, ENGINE_CALL(uint64_t*))                \
  METHOD(ParameterApi, SetParameterAsUInt64, Parameter, 27, ENGINE_CALL(uint64_t))                 \
  METHOD(ParameterApi, GetParameterAsSByte, Parameter, 28, ENGINE_CALL(int8_t*))                   \
  METHOD(ParameterApi, SetParameterAsSByte, Parameter, 29, ENGINE_CALL(int8_t))                    \
  METHOD(ParameterApi, GetParameterAsInt16, Parameter, 30, ENGINE_CALL(int16_t*))                  \
  METHOD(ParameterApi, SetParameterAsInt16, Parameter, 31, ENGINE_CALL(int16_t))                   \
  METHOD(ParameterApi, GetParameterAsInt32, Parameter, 32, ENGINE_CALL(int32_t*))                  \
  METHOD(ParameterApi, SetParameterAsInt32, Parameter, 33, ENGINE_CALL(int32_t))                   \
  METHOD(ParameterApi, GetParameterAsInt64, Parameter, 34, ENGINE_CALL(int64_t*))                  \
  METHOD(ParameterApi, SetParameterAsInt64, Parameter, 35, ENGINE_CALL(int64_t))                   \
  METHOD(ParameterApi, GetParameterAsFloat, Parameter, 36, ENGINE_CALL(float*))                    \
  METHOD(ParameterApi, SetParameterAsFloat, Parameter, 37, ENGINE_CALL(float))                     \
  METHOD(ParameterApi, GetParameterAsDouble, Parameter, 38, ENGINE_CALL(double*))                  \
  METHOD(ParameterApi, SetParameterAsDouble, Parameter, 39, ENGINE_CALL(double))                   \
  METHOD(ParameterApi, GetParameterAsDecimal, Parameter, 40, ENGINE_CALL(EngineHandle*))           \
  METHOD(ParameterApi, SetParameterAsDecimal, Parameter, 41,                                       \
         ENGINE_CALL(const char16_t*, int32_t))                                                    \
  METHOD(ParameterApi, GetParameterAsCurrency, Parameter, 42, ENGINE_CALL(EngineHandle*))          \
  METHOD(ParameterApi, SetParameterAsCurrency, Parameter, 43,                                      \
         ENGINE_CALL(const char16_t*, int32_t))                                                    \
  METHOD(ParameterApi, GetParameterAsDateTime, Parameter, 44, ENGINE_CALL(double*))                \
  METHOD(ParameterApi, SetParameterAsDateTime, Parameter, 45, ENGINE_CALL(double))                 \
  METHOD(ParameterApi, GetParameterAsCharpTicks, Parameter, 46, ENGINE_CALL(int64_t*))             \
  METHOD(ParameterApi, SetParameterAsCharpTicks, Parameter, 47, ENGINE_CALL(int64_t))              \
  METHOD(ParameterApi, GetParameterAsDateTimeOffset, Parameter, 48,                                \
         ENGINE_CALL(double*, int32_t*))                                                           \
  METHOD(ParameterApi, SetParameterAsDateTimeOffset, Parameter, 49, ENGINE_CALL(double, int32_t))  \
  METHOD(ParameterApi, GetParameterAsCharpTicksOffset, Parameter, 50,                              \
         ENGINE_CALL(int64_t*, int32_t*))                                                          \
  METHOD(ParameterApi, SetParameterAsCharpTicksOffset, Parameter, 51,                              \
         ENGINE_CALL(int64_t, int32_t))                                                            \
  METHOD(ParameterApi, GetParameterAsAnsiString, Parameter, 52, ENGINE_CALL(EngineHandle*))        \
  METHOD(ParameterApi, SetParameterAsAnsiString, Parameter, 53,                                    \
         ENGINE_CALL(const char16_t*, int32_t))                                                    \
  METHOD(ParameterApi, GetParameterAsString, Parameter, 54, ENGINE_CALL(EngineHandle*))            \
  METHOD(ParameterApi, SetParameterAsString, Parameter, 55, ENGINE_CALL(const char16_t*, int32_t)) \
  METHOD(ParameterApi, GetParameterAsGuid, Parameter, 56, ENGINE_CALL(EngineHandle*))              \
  METHOD(ParameterApi, SetParameterAsGuid, Parameter, 57, ENGINE_CALL(const char16_t*, int32_t))   \
  METHOD(ParameterApi, GetParameterAsXML, Parameter, 58, ENGINE_CALL(EngineHandle*))               \
  METHOD(ParameterApi, SetParameterAsXML, Parameter, 59, ENGINE_CALL(const char16_t*, int32_t))    \
  METHOD(ParameterApi, GetParameterAsBytes, Parameter, 60, ENGINE_CALL(EngineHandle*))             \
  METHOD(ParameterApi, SetParameterAsBytes, Parameter, 61, ENGINE_CALL(const uint8_t*, int32_t))
// clang-format on
