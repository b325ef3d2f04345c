#pragma once

#include "security/base/error.h"

namespace tazmir {

// Runs an action of the security library, which may refuse its input but do nothing worse.
template <class Action>
void AllowRefusal(Action action) {
  try {
    action();
  } catch (const EVxError&) {
  }
}

}  // namespace tazmir
