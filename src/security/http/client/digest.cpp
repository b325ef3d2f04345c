/*
 * Builds the Authorization value that answers an HTTP Digest challenge, or nothing if the
 * challenge is of a kind not handled here. The password enters only through hashes: one of user,
 * realm and password, one of method and target, and a last one that joins both with the nonces.
 * One hash object computes them in turn, so each ComputeHash must leave it ready for new input.
 */
#include "security/http/client/digest.h"

#include <array>

#include "foundation/text/hex.h"
#include "foundation/text/strings.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "security/crypto/bytes/random.h"
#include "security/crypto/hash/md4_family.h"
#include "security/crypto/hash/sha2.h"
#include "security/http/text/http_parser.h"

namespace tazmir {
namespace {

// A nonce is answered once.
constexpr std::string_view kNonceCount = "00000001";

// A challenge that names no algorithm means MD5. Session variants such as MD5-sess give null, so
// they get no answer.
std::unique_ptr<THashAlgorithm> HashFor(std::string_view algorithm) {
  if (algorithm.empty() || SameText(algorithm, "MD5")) return NewHash<THash_MD5>();
  if (SameText(algorithm, "SHA-256")) return NewHash<THash_SHA2_256>();
  if (SameText(algorithm, "SHA-512-256")) return NewHash<THash_SHA2_512_256>();
  return nullptr;
}

// Of the fields with colons between them.
std::string DigestHashHex(THashAlgorithm& hash, std::initializer_list<std::string_view> fields) {
  // Empty for the first field, so that "a" and "b" are hashed as "a:b", with no colon in front.
  std::string_view separator;
  for (const std::string_view field : fields) {
    hash.TransformBlock(AsBytes(separator));
    hash.TransformBlock(AsBytes(field));
    separator = ":";
  }
  return BytesToLowerHex(hash.ComputeHash());
}

std::string NewClientNonce(THashAlgorithm& hash) {
  std::array<uint8_t, 16> random;
  DefaultRandom().GetBytes(random);
  return DigestHashHex(hash, {BytesToLowerHex(random)});
}

// Backslashes are doubled first, or those added before the quotes would be doubled as well.
std::string Quote(std::string_view text) {
  return '"' + ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "\"", "\\\"") + '"';
}

}  // namespace

std::optional<std::string> AnswerDigestChallenge(std::string_view challenge,
                                                 const TVxNetworkCredential& credentials,
                                                 std::string_view method, std::string_view target,
                                                 std::string client_nonce) {
  if (!SameText(ExtractFirstWord(challenge), "Digest")) return std::nullopt;
  const TStrValueStringList parameters = TVxHttpParser::ParseParameters(challenge);
  // A challenge without qop is refused too, since the response below includes it.
  if (!SameText(GetFirstWord(parameters.GetValue("qop"), ","), "auth")) return std::nullopt;
  const std::string algorithm = parameters.GetValue("algorithm");
  const std::unique_ptr<THashAlgorithm> hash = HashFor(algorithm);
  if (!hash) return std::nullopt;

  const std::string realm = parameters.GetValue("realm");
  const std::string nonce = parameters.GetValue("nonce");
  const std::string& user = credentials.UserName;
  const bool hash_user = SameText(parameters.GetValue("userhash"), "true");
  // A nonce passed in by the caller makes the answer reproducible.
  if (client_nonce.empty()) client_nonce = NewClientNonce(*hash);

  // The plain user name is hashed here even when userhash hides it in the header. The fields go in
  // unquoted, as Quote serves only the header text.
  const std::string secret = DigestHashHex(*hash, {user, realm, credentials.Password});
  const std::string request = DigestHashHex(*hash, {method, target});
  const std::string response =
      DigestHashHex(*hash, {secret, nonce, kNonceCount, client_nonce, "auth", request});

  std::string answer = Format(
      "Digest username=%s, realm=%s, uri=%s, nonce=%s, qop=auth, nc=%s, cnonce=%s, response=%s, "
      "opaque=%s",
      Quote(hash_user ? DigestHashHex(*hash, {user, realm}) : user), Quote(realm), Quote(target),
      Quote(nonce), kNonceCount, Quote(client_nonce), Quote(response),
      Quote(parameters.GetValue("opaque")));
  // Repeats the server's own spelling, and stays out if the server named none.
  if (!algorithm.empty()) answer += ", algorithm=" + algorithm;
  if (hash_user) answer += ", userhash=true";
  return answer;
}

}  // namespace tazmir
