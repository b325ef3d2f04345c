// How CRLs are fetched. HTTP stands on this layer, so it installs the function that does the work.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "security/transport/options.h"

namespace tazmir {

inline constexpr std::chrono::seconds kCRLDownloadTimeout{15};
inline constexpr size_t kMaxCRLSize = 64 << 20;

// Whether `url` starts with "http://" and is all visible ASCII. Over TLS, a download would need a
// revocation check of its own.
[[nodiscard]] bool IsCRLDownloadUrl(std::string_view url);

// GETs `url` and returns the body of a 200 answer; anything else raises. It gives up after
// kCRLDownloadTimeout and beyond kMaxCRLSize, and follows a redirect only to a URL that passes
// IsCRLDownloadUrl. Several threads may call it at once.
using TCRLDownloader = std::function<TBytes(const std::string& url, const TProxyOptions& proxy)>;

// For the whole process. Without one, nothing is downloaded. Thread-safe.
void SetCRLDownloader(TCRLDownloader downloader);

// Nothing if the URL may not be fetched or the download fails.
[[nodiscard]] std::optional<TBytes> DownloadCRL(const std::string& url, const TProxyOptions& proxy);

}  // namespace tazmir
