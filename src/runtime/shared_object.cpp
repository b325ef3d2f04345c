/*
 * Destroys a shared object on the thread that drops its last reference, once acquire-release
 * ordering has made the other holders' writes visible there.
 */
#include "runtime/shared_object.h"

namespace tazmir {

void TSharedObject::Release() const noexcept {
  if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace tazmir
