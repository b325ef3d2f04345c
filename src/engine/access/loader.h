#pragma once

#include "dataaccess/loader/loader.h"

namespace tazmir {

// The engine has no bulk interface, so this loader checks and counts cells and sends none. Rows are
// written by TCRSimpleLoader.
class TAdoNetLoader : public TCRLoader {};

}  // namespace tazmir
