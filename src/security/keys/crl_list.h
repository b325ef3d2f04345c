#pragma once

#include "security/keys/crl.h"
#include "security/transport/options.h"

namespace tazmir {

class TVxStorage;

// Where CRLs come from. Thread-safe, and several processes may share the cache.
class TVxCRLList {
 public:
  TVxCRLList() = delete;

  // The CRL of a distribution point, not yet checked, or null: from the cache in $HOME/CRL unless
  // `update` is set, else by download if that is allowed, else from the event if there is one.
  // Downloads are cached. Storages hold no CRLs, so `storage` is not looked at.
  [[nodiscard]] static TVxCRLPtr ObtainCRL(void* sender, const TVxStorage* storage,
                                           bool allow_load_by_http, const TProxyOptions& proxy,
                                           const TVxGeneralNames& distribution_point,
                                           const TVxObtainCRLEvent& on_obtain_crl, bool update);
};

}  // namespace tazmir
