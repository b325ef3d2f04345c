// The builders that spread a connection string over the properties of a TAdoNetConnection.
#pragma once

#include <string>
#include <string_view>

#include "foundation/connstring/connection_string_builder.h"

namespace tazmir {

// The keys that most engines have: the address, the credentials, the time-out and the proxy.
class TCustomAdoNetConnectionStringBuilder : public TCRConnectionStringBuilder {
 public:
  explicit TCustomAdoNetConnectionStringBuilder(TConnectionStringOwner owner);

 protected:
  bool IsParamExcluded(int id) const override;
};

// For an engine whose keys are not known: it takes the two that name the engine, and keeps all
// others in prExtraParams.
class TAdoNetConnectionStringBuilder : public TCRConnectionStringBuilder {
 public:
  explicit TAdoNetConnectionStringBuilder(TConnectionStringOwner owner);

 protected:
  void ProcessUnknownParams(TConnectionStringPairs& pairs) override;
  void WriteCustomParams(std::string& text, bool with_value) const override;
};

// Quotes as an engine expects, for which an apostrophe is a quote too.
class TEngineConnectionStringBuilder : public TCRConnectionStringBuilder {
 public:
  static constexpr std::string_view kQuotedChars = "\"';=";

  using TCRConnectionStringBuilder::TCRConnectionStringBuilder;

 protected:
  std::string_view GetQuotedChars() const override { return kQuotedChars; }
};

}  // namespace tazmir
