/*
 * Builds the address of a log file in a folder under the temporary directory, creating the folder
 * on the way.
 */
#include "engine/access/log_files.h"

#include <filesystem>

#include "foundation/text/encoding.h"
#include "foundation/text/hex.h"
#include "runtime/format.h"
#include "security/crypto/hash/md4_family.h"

namespace tazmir {

std::string GetLogFolder(std::string_view name) {
  const auto base = std::filesystem::temp_directory_path() / "Tazmir";
  std::string folder = Format("%s/%s", base.string(), name);
  std::error_code ignored;
  // A failure is not reported here; GetLogFileName finds out by looking for the folder.
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

std::string GetLogFileName(std::string_view folder_name, std::string_view name) {
  if (name.empty()) return {};
  const std::string folder = GetLogFolder(folder_name);
  if (std::error_code ignored; !std::filesystem::is_directory(folder, ignored)) return {};
  // The 16 digest bytes become 32 hex digits, so characters in the name that a path cannot hold
  // never reach it.
  const TDigest digest = THash_MD5().ComputeHash(Encoding::ANSI().GetBytes(name));
  return Format("file://%s\\%s.txt", folder, BytesToUpperHex(digest));
}

}  // namespace tazmir
