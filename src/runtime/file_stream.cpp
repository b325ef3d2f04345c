/*
 * Maps stream operations straight onto POSIX calls on a descriptor that closes itself with the
 * object. Interruptible calls go through RetryOnInterrupt, and each result then passes Checked,
 * which turns a failure into EStreamError. Reads, writes and seeks share the kernel's file offset.
 */
#include "runtime/file_stream.h"

#include <fcntl.h>

#include "runtime/format.h"
#include "runtime/utility.h"

namespace tazmir {

TFileStream::TFileStream(const std::string& file_name, TFileMode mode, unsigned permissions)
    : file_name_(file_name) {
  // Indexed by the enumerator's value, so the entries must keep the order of TFileMode.
  constexpr int kFlagsByMode[] = {O_RDONLY, O_WRONLY, O_RDWR, O_RDWR | O_CREAT | O_TRUNC};
  const int flags = kFlagsByMode[ToUnderlying(mode)] | O_CLOEXEC;
  file_ = TFileDescriptor(
      RetryOnInterrupt([&] { return ::open(file_name.c_str(), flags, permissions); }));
  Checked(file_.get(), mode == TFileMode::fmCreate ? "create" : "open");
}

size_t TFileStream::Read(ByteSpan buffer) {
  // May return fewer bytes than the buffer holds, and 0 at the end of the file.
  return Checked(
      RetryOnInterrupt([&] { return ::read(file_.get(), buffer.data(), buffer.size()); }), "read");
}

size_t TFileStream::Write(ByteView data) {
  return Checked(RetryOnInterrupt([&] { return ::write(file_.get(), data.data(), data.size()); }),
                 "write");
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  constexpr int kWhenceByOrigin[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return Checked(::lseek(file_.get(), offset, kWhenceByOrigin[ToUnderlying(origin)]), "seek in");
}

void TFileStream::SetSize(int64_t size) {
  Checked(RetryOnInterrupt([&] { return ::ftruncate(file_.get(), size); }), "resize");
  // ftruncate leaves the offset alone; past the new end, the next write would leave a gap of
  // zeros.
  if (TFileStream::Seek(0, TSeekOrigin::soCurrent) > size) {
    TFileStream::Seek(size, TSeekOrigin::soBeginning);
  }
}

int64_t TFileStream::Checked(int64_t result, const char* action) const {
  if (result >= 0) return result;
  throw EStreamError(
      Format("Unable to %s file \"%s\": %s", action, file_name_, SysErrorMessage(errno)));
}

}  // namespace tazmir
