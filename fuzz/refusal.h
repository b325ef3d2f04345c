#pragma once

#include "security/base/error.h"

namespace tazmir {

// Runs an action of the security library, which may refuse its input but do nothing worse.
template <class Error = EVxError, class Action>
void AllowRefusal(Action action) {
  try {
    action();
  } catch (const Error&) {
  }
}

}  // namespace tazmir
