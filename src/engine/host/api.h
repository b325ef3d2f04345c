#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/host/entries.h"
#include "runtime/bytes.h"

namespace tazmir {

class TEngineHost;

// A text or a buffer that stays in the engine's memory until this object goes, which must be before
// the wrapper that gave it goes. A null handle is an empty value.
template <class View>
class TBorrowed {
 public:
  using TGetData = const typename View::value_type* (*)(EngineHandle, int32_t*);
  using TRelease = void (*)(EngineHandle);

  TBorrowed(EngineHandle handle, TGetData get_data, TRelease release) : handle_(handle, release) {
    if (!handle) return;
    int32_t size = 0;
    const auto* data = get_data(handle, &size);
    if (data && size > 0) view_ = View(data, static_cast<size_t>(size));
  }

  [[nodiscard]] View Get() const { return view_; }

 private:
  std::unique_ptr<void, TRelease> handle_;
  View view_;
};

using TEngineText = TBorrowed<std::u16string_view>;
using TEngineBuffer = TBorrowed<ByteView>;

// The bound entries of an engine, and how texts, buffers and failures come out of them. It keeps
// the host running. It never changes, so any thread may use it.
class TAdoNetApi {
 public:
  TAdoNetApi(std::shared_ptr<const TEngineHost> host, const TEngineEntries& entries)
      : host_(std::move(host)), entries_(entries) {}

  [[nodiscard]] const TEngineEntries& Entries() const { return entries_; }
  [[nodiscard]] bool IsFlat() const { return !entries_.CurrentDataReaderRecord; }

  // Each of these five takes over the handle.
  [[nodiscard]] TEngineText BorrowString(EngineHandle text) const {
    return {text, entries_.GetStringPtr, entries_.ReleaseString};
  }
  [[nodiscard]] TEngineBuffer BorrowBuffer(EngineHandle buffer) const {
    return {buffer, entries_.GetBufferPtr, entries_.ReleaseBuffer};
  }
  [[nodiscard]] std::u16string ReadWideString(EngineHandle text) const;
  [[nodiscard]] std::string ReadString(EngineHandle text) const;
  [[nodiscard]] TBytes ReadBuffer(EngineHandle buffer) const;

  // Raises the failure of a call that was made on `handle`.
  void CheckStatus(EngineStatus status, EngineHandle handle) const {
    if (status < 0) [[unlikely]]
      RaiseFailure(status, handle);
  }

 private:
  [[noreturn]] void RaiseFailure(EngineStatus status, EngineHandle handle) const;

  std::shared_ptr<const TEngineHost> host_;
  TEngineEntries entries_;
};

// For a failure that the engine does not explain.
[[noreturn]] void RaiseUnknownEngineError();

// The block that GetConnectionSchema3 takes: a count, then each text after its length.
[[nodiscard]] TBytes EncodeRestrictions(std::span<const std::u16string> restrictions);

// A size as the engine takes it. Raises ERangeError when it does not fit.
[[nodiscard]] int32_t EngineLength(size_t size);

}  // namespace tazmir
