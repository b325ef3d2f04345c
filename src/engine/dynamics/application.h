#pragma once

#include <string_view>

namespace tazmir {

struct TOAuthApplication {
  std::string_view ClientId;
  std::string_view ClientSecret;
};

// The application that signs in, and that connects for those who name none of their own. It is set
// by the build options TAZMIR_OAUTH_CLIENT_ID and TAZMIR_OAUTH_CLIENT_SECRET.
extern const TOAuthApplication kDefaultOAuthApplication;

}  // namespace tazmir
