/*
 * Keeps one download function for the whole process and runs it within limits on the URL and the
 * size. A missing function, a refused URL, an oversized body and a standard exception all give the
 * same empty result.
 */
#include "security/keys/crl_download.h"

#include <algorithm>
#include <mutex>

#include "runtime/text.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

class TInstalledDownloader {
 public:
  void Set(TCRLDownloader downloader) {
    const std::lock_guard lock(mutex_);
    downloader_ = std::move(downloader);
  }

  TCRLDownloader Get() {
    const std::lock_guard lock(mutex_);
    return downloader_;
  }

 private:
  std::mutex mutex_;
  TCRLDownloader downloader_;
};

TInstalledDownloader& Installed() {
  static Immortal<TInstalledDownloader> installed;
  return *installed;
}

}  // namespace

bool IsCRLDownloadUrl(std::string_view url) {
  return StartsWithText(url, "http://") &&
         std::ranges::all_of(url, [](char c) { return c > ' ' && c <= '~'; });
}

void SetCRLDownloader(TCRLDownloader downloader) { Installed().Set(std::move(downloader)); }

std::optional<TBytes> DownloadCRL(const std::string& url, const TProxyOptions& proxy) {
  // Works on a copy, so the mutex is not held during a slow download and another thread may
  // install a new function meanwhile.
  const TCRLDownloader download = Installed().Get();
  if (!download || !IsCRLDownloadUrl(url)) return std::nullopt;
  try {
    TBytes body = download(url, proxy);
    if (body.size() <= kMaxCRLSize) return body;
  } catch (const std::exception&) {
    // Whatever the cause, the chain's status will say that the CRL was not found.
  }
  return std::nullopt;
}

}  // namespace tazmir
