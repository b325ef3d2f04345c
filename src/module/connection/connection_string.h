#pragma once

#include <string>
#include <string_view>

#include "foundation/connstring/connection_string_builder.h"

namespace tazmir {

// The properties of a TPythonConnection. It passes all others on to its data-access connection.
enum TPythonPropId : int {
  prPythonAutocommit = 50002,
  prDisablePooling = 50003,
  prPoolId = 50004,
};

// The module's own keys. A descendant puts a provider's builder behind them.
class TPythonConnectionStringBuilder : public TConnectionStringBuilder {
 public:
  explicit TPythonConnectionStringBuilder(TConnectionStringOwner owner);

 protected:
  bool ProcessUnknownParam(std::string_view name, std::string_view value) override;
};

// `text` with "***" for each secret value, and for whatever the builder cannot tell from one.
[[nodiscard]] std::string HideSecrets(std::string_view text,
                                      const TConnectionStringBuilder& builder);

}  // namespace tazmir
