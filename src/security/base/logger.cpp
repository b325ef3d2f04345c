#include "security/base/logger.h"

#include <utility>

#include "runtime/date_text.h"
#include "runtime/date_time.h"
#include "runtime/file_stream.h"
#include "runtime/utility.h"

namespace tazmir {
namespace {

TFileStream OpenOrCreate(const std::string& file_name) {
  try {
    return TFileStream(file_name, TFileMode::fmOpenReadWrite);
  } catch (const EStreamError&) {
    return TFileStream(file_name, TFileMode::fmCreate);
  }
}

}  // namespace

void TVxLogger::SetHandler(TVxLogLevel level, THandler handler) {
  const std::lock_guard lock(mutex_);
  handlers_[ToUnderlying(level)] = std::move(handler);
}

void TVxLogger::Write(TVxLogLevel level, std::string_view message, const Exception* error) {
  const std::lock_guard lock(mutex_);
  // A copy, because the handler may replace itself.
  if (const THandler handler = handlers_[ToUnderlying(level)]) handler(message, error);
}

TVxLogger& DefaultLogger() {
  static Immortal<TVxLogger> logger;
  return *logger;
}

std::string GetDefaultLogFileName() { return ".\\log.log"; }

void Log::WriteToFile(std::string_view message, const std::string& file_name) {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  TFileStream file = OpenOrCreate(file_name);
  file.Seek(0, TSeekOrigin::soEnd);
  file.WriteBuffer(AsBytes(Format("%s\t%s\r\n", DateTimeToStr(Now()), message)));
}

}  // namespace tazmir
