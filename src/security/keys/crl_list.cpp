/*
 * Finds a revocation list by trying the cache directory, then the network, then the caller's
 * event, and returns the first one it gets. A download is cached only after it has parsed. Stream
 * and format errors count as a missing list, so the next source gets its turn; signatures and
 * dates are left to the caller.
 */
#include "security/keys/crl_list.h"

#include <array>
#include <filesystem>

#include "foundation/text/hex.h"
#include "runtime/file_stream.h"
#include "security/asn1/pem.h"
#include "security/base/environment.h"
#include "security/base/error.h"
#include "security/crypto/bytes/random.h"
#include "security/crypto/registry/cipher_factory.h"
#include "security/keys/crl_download.h"

namespace tazmir {
namespace {

namespace fs = std::filesystem;

// Nothing for a user without a home.
std::optional<fs::path> CachePath(std::string_view url) {
  const std::string home = GetHomeDir();
  if (home.empty()) return std::nullopt;
  // The hash turns a URL of any length into a name of 40 hex digits without slashes. It serves as
  // a file name here, not as protection.
  const TDigest digest =
      CipherFactory::CreateHash(TVxHashAlgorithm::haSHA1)->ComputeHash(AsBytes(url));
  return fs::path(home) / "CRL" / (BytesToLowerHex(digest) + ".crl");
}

TVxCRLPtr TryLoad(TBytes data) {
  try {
    return std::make_shared<const TVxCRL>(std::move(data));
  } catch (const EVxError&) {
    return nullptr;
  }
}

TVxCRLPtr ReadCache(std::string_view url) {
  const std::optional<fs::path> path = CachePath(url);
  if (!path) return nullptr;
  try {
    return TryLoad(TFileStream(*path, TFileMode::fmOpenRead).ReadToEnd());
  } catch (const EStreamError&) {
    return nullptr;
  }
}

// By way of a file of its own, so that no other thread or process reads half a list.
void WriteCache(std::string_view url, const TVxCRL& crl) {
  const std::optional<fs::path> path = CachePath(url);
  if (!path) return;
  std::array<uint8_t, 8> unique;
  DefaultRandom().GetBytes(unique);
  // Eight random bytes add 16 hex digits, so concurrent writers have separate drafts. The draft
  // lies in the directory of its target, so the rename stays within it.
  const std::string draft = path->string() + '.' + BytesToLowerHex(unique);

  std::error_code ignored;
  fs::create_directory(path->parent_path(), ignored);
  try {
    TFileStream(draft, TFileMode::fmCreate)
        .WriteBuffer(AsBytes(PemEncode(TVxCRL::kPemLabel, crl.GetRawData())));
    fs::rename(draft, *path, ignored);
  } catch (const EStreamError&) {
    // The list is downloaded again next time.
  }
  // After a successful rename there is nothing left to remove; after a failure this clears the
  // leftover draft.
  fs::remove(draft, ignored);
}

TVxCRLPtr DownloadAndCache(const std::string& url, const TProxyOptions& proxy) {
  std::optional<TBytes> body = DownloadCRL(url, proxy);
  const TVxCRLPtr crl = body ? TryLoad(std::move(*body)) : nullptr;
  if (crl) WriteCache(url, *crl);
  return crl;
}

}  // namespace

TVxCRLPtr TVxCRLList::ObtainCRL(void* sender, const TVxStorage*, bool allow_load_by_http,
                                const TProxyOptions& proxy,
                                const TVxGeneralNames& distribution_point,
                                const TVxObtainCRLEvent& on_obtain_crl, bool update) {
  std::vector<std::string> urls;
  // Other kinds of name serve neither cache nor download, but the event still gets the whole
  // point.
  for (const TVxGeneralName& name : distribution_point)
    if (name.Type == TVxGeneralNameType::UniformResourceIdentifier) urls.push_back(name.Value);

  // With `update` set the cached list is passed over, and a successful download replaces it.
  if (!update) {
    for (const std::string& url : urls)
      if (TVxCRLPtr crl = ReadCache(url)) return crl;
  }
  if (allow_load_by_http) {
    for (const std::string& url : urls)
      if (TVxCRLPtr crl = DownloadAndCache(url, proxy)) return crl;
  }
  return on_obtain_crl ? on_obtain_crl(sender, distribution_point, update) : nullptr;
}

}  // namespace tazmir
