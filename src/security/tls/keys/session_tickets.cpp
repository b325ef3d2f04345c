/*
 * Makes session tickets and reads them back, so that the client stores the session and the server
 * needs just the keys. CreateSessionTicket sets the times and the nonce, then lets a callback
 * build the ticket or seals the session itself; DecodeSessionTicket finds the password, opens the
 * ticket and tests its age. Both work on TSealedTicket, the ticket's exact bytes laid over a
 * struct. Keys come from callbacks or from a TTicketKeyRing, which holds the current and the
 * previous one under a mutex.
 */
#include "security/tls/keys/session_tickets.h"

#include <algorithm>

#include "runtime/utility.h"
#include "security/base/error.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/cipher/rijndael.h"
#include "security/crypto/hash/hmac.h"
#include "security/crypto/hash/sha2.h"
#include "security/crypto/registry/cipher_suites.h"

namespace tazmir {
namespace {

constexpr uint32_t kKeyLifetime = 86400;
constexpr size_t kKeyNameSize = 16;
constexpr size_t kPasswordSize = 16;
constexpr size_t kNonceSize = 8;

// A value of varying length in a field of fixed size, with one byte for the length. Set zeroes the
// bytes that the value leaves over.
template <size_t kCapacity>
struct TCountedBytes {
  uint8_t size;
  std::array<uint8_t, kCapacity> bytes;

  void Set(ByteView value) {
    TAZMIR_CHECK(value.size() <= kCapacity);
    *this = {static_cast<uint8_t>(value.size())};
    CopyBytes(value, bytes.data());
  }
  // A length beyond the capacity reads as empty. A master secret with a length of 60 thus comes
  // out empty, and DecodeSessionTicket refuses the session.
  ByteView Get() const { return ByteView(bytes).first(size <= kCapacity ? size : 0); }
};

// The built-in format. Servers that share their keys read each other's, so it must not change.
struct TSealedTicket {
  std::array<uint8_t, kKeyNameSize> key_name;
  std::array<uint8_t, 16> iv;

  // Encrypted with AES in CBC mode.
  uint32_t creation_time;
  uint32_t age_add;
  std::array<uint8_t, kNonceSize> nonce;
  uint8_t protocol;
  std::array<uint8_t, 2> suite_code;
  uint8_t is_compressed;
  TCountedBytes<32> session_id;
  TCountedBytes<48> master_secret;
  // Fills the encrypted part, bytes 32 to 159, up to 128 bytes, which is 8 whole AES blocks, so no
  // padding is needed.
  std::array<uint8_t, 26> filler;

  std::array<uint8_t, 32> mac;  // HMAC-SHA-256 of all before it.

  // The struct holds the master secret in plain text, before sealing and after opening.
  ~TSealedTicket() { SecureZero(this, sizeof *this); }

  ByteSpan Bytes() { return {reinterpret_cast<uint8_t*>(this), sizeof *this}; }

  TDigest ComputeMac(ByteView password) {
    return THMAC(NewHash<THash_SHA2_256>, password)
        .ComputeHash(Bytes().first(offsetof(TSealedTicket, mac)));
  }

  // Works in place on what lies between the IV and the MAC, with the cipher's method for
  // encrypting or decrypting passed in.
  void Transform(ByteView password, void (TSymmetricAlgorithm::*direction)(ByteSpan)) {
    TCipher_Rijndael cipher;
    cipher.SetKey(password);
    cipher.SetIV(iv);
    (cipher.*direction)(Bytes()
                            .first(offsetof(TSealedTicket, mac))
                            .subspan(offsetof(TSealedTicket, creation_time)));
  }
};
// Bytes() takes the struct as it lies in memory, so padding or a moved field would change the
// format.
static_assert(sizeof(TSealedTicket) == 192 && offsetof(TSealedTicket, master_secret) == 85);

TBytes Seal(const TVxSSLSessionInfo& session, const TVxNewSessionTicket& ticket,
            const TTicketKey& key) {
  // A callback may have supplied the name, and the field for it has a fixed size.
  if (key.name.size() != kKeyNameSize) throw EVxError(TVxErrorCode::seInternalError);

  TSealedTicket sealed;
  DefaultRandom().GetBytes(sealed.Bytes());  // For the IV and the filler.
  CopyBytes(key.name, sealed.key_name.data());
  sealed.creation_time = ticket.CreationTime;
  sealed.age_add = ticket.AgeAdd;
  CopyBytes(ticket.Nonce, sealed.nonce.data());
  sealed.protocol = ToUnderlying(session.Protocol);
  TCipherSuites::WriteCipherSuiteCode(session.CipherAlgorithm, sealed.suite_code, 0);
  sealed.is_compressed = session.Compression == TVxCompression::csRequired;
  sealed.session_id.Set(session.SessionID);
  sealed.master_secret.Set(session.MasterSecret);

  // Encryption comes first, as the MAC covers the encrypted bytes and Unseal tests it before it
  // decrypts.
  sealed.Transform(key.password, &TSymmetricAlgorithm::EncryptInPlace);
  CopyBytes(sealed.ComputeMac(key.password), sealed.mac.data());
  return ToBytes(sealed.Bytes());
}

bool Unseal(TVxNewSessionTicket& ticket, ByteView password, TVxSSLSessionInfo& session) {
  TSealedTicket sealed;
  // The caller has made sure that the ticket is at least this long.
  CopyBytes(ByteView(ticket.Ticket).first(sizeof sealed), sealed.Bytes().data());
  // An empty password means that no key was found. A ticket that fails here is neither decrypted
  // nor parsed.
  if (password.empty() || ConstantTimeCompare(sealed.ComputeMac(password), sealed.mac) != 0)
    return false;
  sealed.Transform(password, &TSymmetricAlgorithm::DecryptInPlace);
  // Tested before the byte is cast, so that no value above the enumeration's last version gets
  // into the session.
  if (sealed.protocol > ToUnderlying(TVxSSLProtocol::spTls13)) return false;

  ticket.CreationTime = sealed.creation_time;
  ticket.AgeAdd = sealed.age_add;
  session.TicketNonce = ToBytes(sealed.nonce);
  session.Protocol = TVxSSLProtocol(sealed.protocol);
  session.CipherAlgorithm =
      TCipherSuites::CipherSuiteByCode(LoadBigEndian<uint16_t>(sealed.suite_code.data()));
  session.Compression =
      sealed.is_compressed == 1 ? TVxCompression::csRequired : TVxCompression::csNone;
  session.SessionID = ToBytes(sealed.session_id.Get());
  Append(session.MasterSecret, sealed.master_secret.Get());
  return true;
}

int LifetimeOf(const TVxSecurityOptions& options) {
  return std::clamp(options.NewSessionTicketLifetime, 0, kMaxTicketLifetime);
}

}  // namespace

TTicketKeyRing& TTicketKeyRing::Default() {
  static Immortal<TTicketKeyRing> ring;
  return *ring;
}

TTicketKey TTicketKeyRing::GetTicketNameAndPassword(uint32_t now) {
  const std::lock_guard lock(mutex_);
  // Renewal happens in this call and not by a timer. A key made at 1000 serves up to 87400, and a
  // call at 87401 replaces it.
  if (current_.password.empty() || now > renewed_at_ + kKeyLifetime) {
    TTicketKey key{TBytes(kKeyNameSize), TSecureBytes(kPasswordSize)};
    DefaultRandom().GetBytes(key.name);
    DefaultRandom().GetBytes(key.password);
    // The replaced key stays for reading tickets already handed out. After a second renewal it is
    // gone, and its tickets with it.
    previous_ = std::exchange(current_, std::move(key));
    renewed_at_ = now;
  }
  return current_;
}

// A ticket starts with the name of its key. If neither name fits, the password returned is empty,
// which Unseal refuses.
TSecureBytes TTicketKeyRing::GetPasswordByTicketName(ByteView ticket) const {
  const std::lock_guard lock(mutex_);
  for (const TTicketKey* key : {&current_, &previous_}) {
    if (AsText(ticket).starts_with(AsText(key->name))) return key->password;
  }
  return {};
}

TVxNewSessionTicket CreateSessionTicket(TVxSSLSessionInfo& session,
                                        const TVxSecurityOptions& options, TTicketKeyRing& keys,
                                        uint32_t now) {
  TVxNewSessionTicket ticket;
  ticket.CreationTime = now;
  ticket.Lifetime = LifetimeOf(options);
  DefaultRandom().GetBytes({reinterpret_cast<uint8_t*>(&ticket.AgeAdd), sizeof ticket.AgeAdd});
  ticket.Nonce.resize(kNonceSize);
  // The session's count makes the nonce, so its tickets get 0, 1, 2 and so on, and each yields a
  // pre-shared key of its own in TLS 1.3. This is why the session is changed here.
  StoreBigEndian<uint64_t>(ticket.Nonce.data(), session.TicketCount++);

  // The callback sees the times and the nonce already set, and has to fill in the ticket's bytes
  // itself, since Seal is skipped.
  if (options.OnCreateNewSessionTicket) {
    options.OnCreateNewSessionTicket(session, ticket);
    return ticket;
  }
  TTicketKey key;
  if (options.OnGetTicketNameAndPassword) {
    options.OnGetTicketNameAndPassword(key.name, key.password);
  } else {
    key = keys.GetTicketNameAndPassword(now);
  }
  ticket.Ticket = Seal(session, ticket, key);
  return ticket;
}

std::optional<TVxSSLSessionInfo> DecodeSessionTicket(TVxNewSessionTicket ticket,
                                                     const TVxSecurityOptions& options,
                                                     const TTicketKeyRing& keys, uint32_t now) {
  // On the way in, this field holds the age the client claims, with AgeAdd added to it, and no
  // lifetime.
  const uint32_t obfuscated_age = ticket.Lifetime;
  TVxSSLSessionInfo session;
  if (options.OnDecodeTicket) {
    if (!options.OnDecodeTicket(ticket, session)) return std::nullopt;
  } else {
    if (ticket.Ticket.size() < sizeof(TSealedTicket)) return std::nullopt;
    const TSecureBytes password = options.OnGetPasswordByTicketName
                                      ? options.OnGetPasswordByTicketName(ticket.Ticket)
                                      : keys.GetPasswordByTicketName(ticket.Ticket);
    if (!Unseal(ticket, password, session)) return std::nullopt;
  }

  const int lifetime = LifetimeOf(options);
  // Unsigned arithmetic undoes the addition even where it wrapped. An age of 5000 with an AgeAdd
  // of 4294967000 arrives as 4704, and the subtraction gives 5000 again.
  const auto claimed_age_ms = static_cast<int32_t>(obfuscated_age - ticket.AgeAdd);
  // An age of 0 counts as no claim, which leaves the test by creation time. Ages are in
  // milliseconds, the lifetime in seconds.
  if (obfuscated_age != 0 && claimed_age_ms > lifetime * 1000) return std::nullopt;
  // A creation time later than now wraps to a huge age, so that ticket is refused too.
  if (std::cmp_greater(now - ticket.CreationTime, lifetime)) return std::nullopt;
  // There is nothing to resume from without it, and the key schedules fail their check on an empty
  // secret.
  if (session.MasterSecret.empty()) return std::nullopt;
  return session;
}

}  // namespace tazmir
