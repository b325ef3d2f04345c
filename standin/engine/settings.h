#pragma once

#include <string>
#include <string_view>

namespace tazmir::standin {

// What a connection string says, as far as the stand-in heeds it.
struct TSettings {
  std::string server;  // The path of the SQLite file.
  std::string password;
  std::string refresh_token;
  std::string timeout = "15";
};

// Reads "key=value" items between semicolons. A value may be in double quotes, with those inside it
// doubled. A key that the engine does not have raises.
[[nodiscard]] TSettings ParseSettings(std::string_view text);

}  // namespace tazmir::standin
