// The engine's objects as this side sees them.
//
// Each kind has one wrapper class, whose methods are the engine's entries of the same names, and an
// IAdoNet... reference to it. A failed call raises EAdoNetError. An object that a method returns is
// null only where its declaration says so.
//
// Wrappers hold no state but their handle, so different objects may be used on different threads.
// They may be dropped in any order, also after the loader.
#pragma once

#include <memory>
#include <utility>

#include "engine/host/api.h"

namespace tazmir {

using IAdoNetProviderFactory = std::shared_ptr<class TAdoNetFactoryApi>;
using IAdoNetConnection = std::shared_ptr<class TAdoNetConnectionApi>;
using IAdoNetTransaction = std::shared_ptr<class TAdoNetTransactionApi>;
using IAdoNetCommand = std::shared_ptr<class TAdoNetCommandApi>;
using IAdoNetValue = std::shared_ptr<class TAdoNetValueApi>;
using IAdoNetDataReader = std::shared_ptr<class TAdoNetDataReaderApi>;
using IAdoNetDataRecord = std::shared_ptr<class TAdoNetDataRecordApi>;
using IAdoNetDataTable = std::shared_ptr<class TAdoNetDataTableApi>;
using IAdoNetColumnCollection = std::shared_ptr<class TAdoNetColumnCollectionApi>;
using IAdoNetColumn = std::shared_ptr<class TAdoNetColumnApi>;
using IAdoNetParameterCollection = std::shared_ptr<class TAdoNetParameterCollectionApi>;
using IAdoNetParameter = std::shared_ptr<class TAdoNetParameterApi>;

// Owns the handle of one engine object, and gives it to the entry `kRelease` in the end.
template <auto kRelease>
class TAdoNetHandle {
 public:
  TAdoNetHandle(std::shared_ptr<const TAdoNetApi> api, EngineHandle handle)
      : api_(std::move(api)), handle_(handle) {}
  TAdoNetHandle(const TAdoNetHandle&) = delete;
  TAdoNetHandle& operator=(const TAdoNetHandle&) = delete;

  [[nodiscard]] EngineHandle GetHandle() const { return handle_; }

 protected:
  ~TAdoNetHandle() {
    const auto release = api_->Entries().*kRelease;
    if (release && handle_) release(handle_);
  }

  [[nodiscard]] const std::shared_ptr<const TAdoNetApi>& Api() const { return api_; }

  // Calls an entry on this object. It is defined in call.h.
  template <class Result = void, class Entry, class... Args>
  Result Call(Entry TEngineEntries::*entry, Args... args) const;

 private:
  std::shared_ptr<const TAdoNetApi> api_;
  EngineHandle handle_;
};

}  // namespace tazmir
