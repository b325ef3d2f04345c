// The binary interface of the engine, in C. Its entries are listed in entry_list.h.
//
// A managed engine that is reached through the host resolver offers each entry as a flat function.
// Any other engine offers objects, in the form given here.
#pragma once

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

// Names an object, a text or a buffer of the engine, until it is given to a Release entry.
typedef void* EngineHandle;

// Negative for a failure, whose text GetLastError then gives for the same handle.
typedef int32_t EngineStatus;

enum { kEngineSuccess = 0, kEngineInvalidHandle = -100 };

// A slot of an object, to be cast to the signature of its entry.
typedef void (*EngineFunction)(void);

// An object starts with a pointer to its slots. The first three are those of IUnknown. Each further
// one has the signature and the status of its flat entry, with the object as the handle. An object
// that a call hands out carries one reference; there is no destructor slot.
typedef struct EngineObject {
  const EngineFunction* slots;
} EngineObject;

enum { kQueryInterfaceSlot = 0, kAddRefSlot = 1, kReleaseSlot = 2, kNoSlot = -1 };

// `id` points to a 16-byte GUID. The result is 0 or kEngineNoInterface.
typedef int32_t EngineQueryInterface(EngineHandle object, const void* id, EngineHandle* result);
// AddRef and Release, which give the new count.
typedef uint32_t EngineCountReference(EngineHandle object);

enum { kEngineNoInterface = (int32_t)0x80004002 };

// The one slot that has no flat entry: a flat reader's handle also serves for its current record.
typedef EngineStatus EngineCurrentDataReaderRecord(EngineHandle reader, EngineHandle* record);
enum { kCurrentDataReaderRecordSlot = 12 };

// "CreateIFactory". On failure `factory` stays null, and `error` may receive a NUL-terminated text
// that the engine owns.
typedef void EngineCreateIFactory(EngineHandle* factory, const char16_t** error);

// X(interface, GUID). The factory also answers IAdoNetBase, whose slots serve the whole engine and
// take no object.
#define TAZMIR_ENGINE_INTERFACES(X)                                       \
  X(IUnknown, "{00000000-0000-0000-C000-000000000046}")                   \
  X(IAdoNetBase, "{6D1F0C52-7B3E-4A96-9C41-E28A5F07B3D4}")                \
  X(IAdoNetProviderFactory, "{B1C9AD33-392A-4E44-817D-CDC72392C3C2}")     \
  X(IAdoNetConnection, "{58332AFC-B4D9-48F1-AC1F-75A61827443E}")          \
  X(IAdoNetTransaction, "{0092DF9D-D0BA-46B6-8912-8F115F45FF7E}")         \
  X(IAdoNetCommand, "{5BCD9908-B9FD-40C3-B538-111E8BB73EE3}")             \
  X(IAdoNetDataTable, "{948EB6D0-3BC7-4628-A16F-0DACCD954897}")           \
  X(IAdoNetDataRecord, "{225B057A-E326-4161-B483-22BDA459FA5C}")          \
  X(IAdoNetDataReader, "{093D606A-8AAA-4C1C-B508-68CD18B7B60D}")          \
  X(IAdoNetColumnCollection, "{9AB4A53F-BDC2-43AC-99BB-60F3B55C6C58}")    \
  X(IAdoNetColumn, "{BA599353-4838-4372-9333-7EB37819AC0B}")              \
  X(IAdoNetParameterCollection, "{AAF750FD-0B4A-4C46-B5A0-6449B7F6F1A7}") \
  X(IAdoNetParameter, "{3756FE2A-A5D8-472A-BACB-8FB034DB5945}")           \
  X(IAdoNetValue, "{38A7E336-3C9A-4907-8EF8-CBFBAB5C1FAD}")
