// The tickets by which a server resumes sessions without remembering them. Times are those of
// GetLocalUnixTime.
#pragma once

#include <mutex>
#include <optional>

#include "security/tls/security_options.h"

namespace tazmir {

struct TTicketKey {
  TBytes name;
  TSecureBytes password;
};

// A key that is renewed once a day, and the one before it. Thread-safe.
class TTicketKeyRing {
 public:
  // Serves every server of the process that has no keys of its own.
  [[nodiscard]] static TTicketKeyRing& Default();

  [[nodiscard]] TTicketKey GetTicketNameAndPassword(uint32_t now);

  // Empty unless the ticket starts with the name of either key.
  [[nodiscard]] TSecureBytes GetPasswordByTicketName(ByteView ticket) const;

 private:
  mutable std::mutex mutex_;
  TTicketKey current_;
  TTicketKey previous_;
  uint32_t renewed_at_ = 0;
};

// Counts the ticket in the session's TicketCount. The options' events take the place of the
// built-in format, or of `keys`.
[[nodiscard]] TVxNewSessionTicket CreateSessionTicket(TVxSSLSessionInfo& session,
                                                      const TVxSecurityOptions& options,
                                                      TTicketKeyRing& keys, uint32_t now);

// None for a ticket that is not ours, was tampered with or is too old.
[[nodiscard]] std::optional<TVxSSLSessionInfo> DecodeSessionTicket(
    TVxNewSessionTicket ticket, const TVxSecurityOptions& options, const TTicketKeyRing& keys,
    uint32_t now);

}  // namespace tazmir
