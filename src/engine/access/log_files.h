// Where an engine may be told to keep a log; see TAdoNetConnectionApi::SetLogFileName.
#pragma once

#include <string>
#include <string_view>

namespace tazmir {

// "Tazmir/" and the name, in the temporary folder. It is created if it can be.
[[nodiscard]] std::string GetLogFolder(std::string_view name);

// The address of a file in that folder, called by the MD5 digest of `name`. Empty without a name or
// without the folder.
[[nodiscard]] std::string GetLogFileName(std::string_view folder_name, std::string_view name);

}  // namespace tazmir
