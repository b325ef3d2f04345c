// What a later connection needs to resume a session. These are values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/secure_bytes.h"
#include "security/tls/wire/hello_extensions.h"

namespace tazmir {

class TVxCertificate;

// Seven days, in seconds.
inline constexpr int kMaxTicketLifetime = 604800;

struct TVxNewSessionTicket {
  uint32_t CreationTime = 0;  // When it was made or received, as GetLocalUnixTime counts.

  // In seconds. In an identity of a client's pre_shared_key, the obfuscated age instead.
  uint32_t Lifetime = 0;

  uint32_t AgeAdd = 0;
  TBytes Nonce;
  TBytes Ticket;
  TBytes Binder;                   // That came with the identity.
  TTLSHelloExtensions Extensions;  // That came with a ticket of TLS 1.3.
};

using TVxNewSessionTicketList = std::vector<TVxNewSessionTicket>;

struct TVxSSLSessionInfo {
  bool IsResumable = false;
  TVxSSLCipherAlgorithm CipherAlgorithm = TVxSSLCipherAlgorithm::caNone;
  TVxCompression Compression = TVxCompression::csNone;
  TVxSSLProtocol Protocol = TVxSSLProtocol::spSsl3;
  std::shared_ptr<TVxCertificate> PeerCertificate;
  bool DisableInsertEmptyFragment = false;
  TBytes SessionID;
  TSecureBytes MasterSecret;  // In TLS 1.3, the resumption secret.
  bool ExtendedMasterSecret = false;
  TBytes TicketNonce;               // Of the ticket that a server restored the session from.
  TVxNewSessionTicketList Tickets;  // That a client received, the oldest first.
  int TicketCount = 0;              // That a server issued.

  // Resuming skips the certificate, so a client offers the session to this host alone.
  std::string HostName;

  void SetResumable(bool resumable) {
    IsResumable = resumable;
    if (!resumable) ClearSecrets();
  }

  void ClearSecrets() {
    MasterSecret = TSecureBytes();
    ExtendedMasterSecret = false;
    Tickets.clear();
  }
};

}  // namespace tazmir
