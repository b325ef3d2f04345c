/*
 * Answers questions about the process and its system from environment variables, POSIX calls and
 * well-known paths, and starts a browser. Lookups fall back to a default or an empty result, while
 * missing random bytes raise an exception. The one state kept between calls is the list of browser
 * processes in CollectLater.
 */
#include "runtime/platform/system.h"

#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "runtime/exception.h"
#include "runtime/file_descriptor.h"

// POSIX leaves this declaration to the program.
extern char** environ;

namespace tazmir {
namespace {

#ifdef __APPLE__
constexpr const char* kUrlOpener = "open";
#else
constexpr const char* kUrlOpener = "xdg-open";
#endif

// A browser may run for longer than this process, so nobody waits for it. Those that have ended are
// collected whenever another one starts.
void CollectLater(pid_t child) {
  static std::mutex mutex;
  static std::vector<pid_t> children;
  const std::lock_guard lock(mutex);
  // waitpid gives 0 for a child that still runs. An ended one gives its id and a failed call -1,
  // and both leave the list.
  std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  children.push_back(child);
}

}  // namespace

// An unset variable and an empty one look the same to callers.
std::string GetEnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

int GetCurrentProcessId() { return ::getpid(); }

void GetSystemRandom(ByteSpan buffer) {
  // getentropy refuses larger requests, so 300 bytes are fetched as 256 and 44.
  constexpr size_t kMostPerCall = 256;
  while (!buffer.empty()) {
    const size_t count = std::min(buffer.size(), kMostPerCall);
    if (::getentropy(buffer.data(), count) != 0) {
      throw Exception("Cannot get random bytes from the system: " + SysErrorMessage(errno));
    }
    buffer = buffer.subspan(count);
  }
}

std::string GetLocaleName() {
  // In the order of precedence that POSIX gives them; an empty variable counts as unset.
  // "de_DE.UTF-8" becomes "de_DE".
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string locale = GetEnvironmentVariable(variable);
    if (!locale.empty()) return locale.substr(0, locale.find_first_of(".@"));
  }
  return "C";
}

std::string GetSystemRootBundlePath() {
  // A path from the environment wins and is returned without a look at the file; the fixed paths
  // must be readable.
  if (std::string chosen = GetEnvironmentVariable("SSL_CERT_FILE"); !chosen.empty()) return chosen;
  for (const char* path : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                           "/etc/ssl/cert.pem"}) {
    if (::access(path, R_OK) == 0) return path;
  }
  return {};
}

bool OpenBrowser(const std::string& url) {
  std::string program = GetEnvironmentVariable("BROWSER");
  if (program.empty()) program = kUrlOpener;
  // The argument list needs writable strings, hence the copy. No shell is involved, so the address
  // reaches the program as one argument, whatever characters it has.
  std::string argument = url;
  char* const arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
    return false;
  }
  CollectLater(child);
  // Tells that the program was started, not that it showed the page.
  return true;
}

}  // namespace tazmir
