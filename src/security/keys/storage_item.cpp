/*
 * Turns a request for readiness into a check that stores nothing.
 */
#include "security/keys/storage_item.h"

#include "security/base/error.h"

namespace tazmir {

void TVxStorageItem::SetReady(bool ready) const {
  if (ready && !GetReady()) throw EVxError(TVxErrorCode::seStorageNoSet);
}

}  // namespace tazmir
