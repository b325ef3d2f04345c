// How a wrapper's arguments and result cross to the engine. Only the wrappers include this.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/abi/codes.h"
#include "engine/host/handle.h"
#include "runtime/date_time.h"
#include "runtime/utility.h"

namespace tazmir {
namespace crossing {

// In(value) gives the arguments that stand for a value.

template <class T>
auto In(T value) {
  if constexpr (std::is_enum_v<T>) {
    return std::tuple(ToUnderlying(value));
  } else {
    return std::tuple(value);
  }
}
inline auto In(bool value) { return std::tuple(value ? -1 : 0); }
inline auto In(TDateTime value) { return std::tuple(value.days); }
inline auto In(std::u16string_view text) {
  return std::tuple(text.empty() ? u"" : text.data(), EngineLength(text.size()));
}
inline auto In(ByteView bytes) {
  return std::tuple(bytes.empty() ? nullptr : bytes.data(), EngineLength(bytes.size()));
}
template <class Time>
auto In(TZoned<Time> value) {
  return std::tuple_cat(In(value.local), In(value.offset_minutes));
}

// Out<T> has room for the out-arguments that stand for a T, and makes the T of them.

using TApi = std::shared_ptr<const TAdoNetApi>;

template <class Raw>
struct TRoom {
  Raw raw{};
  auto Arguments() { return std::tuple(&raw); }
};

template <class T>
struct Out : TRoom<std::conditional_t<std::is_enum_v<T>, int32_t, T>> {
  T Take(const TApi&) { return static_cast<T>(this->raw); }
};
template <>
struct Out<void> {
  std::tuple<> Arguments() { return {}; }
  void Take(const TApi&) {}
};
template <>
struct Out<bool> : TRoom<int32_t> {
  bool Take(const TApi&) { return (raw & 0xFFFF) != 0; }
};
template <>
struct Out<TDateTime> : TRoom<double> {
  TDateTime Take(const TApi&) { return {raw}; }
};
template <>
struct Out<std::u16string> : TRoom<EngineHandle> {
  std::u16string Take(const TApi& api) { return api->ReadWideString(raw); }
};
template <>
struct Out<TBytes> : TRoom<EngineHandle> {
  TBytes Take(const TApi& api) { return api->ReadBuffer(raw); }
};
template <>
struct Out<TEngineText> : TRoom<EngineHandle> {
  TEngineText Take(const TApi& api) { return api->BorrowString(raw); }
};
template <>
struct Out<TEngineBuffer> : TRoom<EngineHandle> {
  TEngineBuffer Take(const TApi& api) { return api->BorrowBuffer(raw); }
};
template <class Wrapper>
struct Out<std::shared_ptr<Wrapper>> : TRoom<EngineHandle> {
  std::shared_ptr<Wrapper> Take(const TApi& api) {
    return raw ? std::make_shared<Wrapper>(api, raw) : nullptr;
  }
};
template <class Time>
struct Out<TZoned<Time>> {
  Out<Time> local;
  int32_t offset_minutes = 0;

  auto Arguments() { return std::tuple(&local.raw, &offset_minutes); }
  TZoned<Time> Take(const TApi& api) { return {local.Take(api), offset_minutes}; }
};

}  // namespace crossing

template <auto kRelease>
template <class Result, class Entry, class... Args>
inline Result TAdoNetHandle<kRelease>::Call(Entry TEngineEntries::*entry, Args... args) const {
  crossing::Out<Result> out;
  const auto arguments =
      std::tuple_cat(std::tuple(handle_), crossing::In(args)..., out.Arguments());
  api_->CheckStatus(std::apply(api_->Entries().*entry, arguments), handle_);
  return out.Take(api_);
}

// For a call that is of no use without its object.
template <class Wrapper>
[[nodiscard]] std::shared_ptr<Wrapper> Required(std::shared_ptr<Wrapper> object) {
  if (!object) RaiseUnknownEngineError();
  return object;
}

}  // namespace tazmir
