#include "engine/dynamics/application.h"

namespace tazmir {

constinit const TOAuthApplication kDefaultOAuthApplication = {TAZMIR_OAUTH_CLIENT_ID,
                                                              TAZMIR_OAUTH_CLIENT_SECRET};

}  // namespace tazmir
