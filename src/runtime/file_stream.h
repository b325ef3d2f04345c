#pragma once

#include <string>

#include "runtime/file_descriptor.h"
#include "runtime/stream.h"

namespace tazmir {

enum class TFileMode {
  fmOpenRead,
  fmOpenWrite,
  fmOpenReadWrite,
  fmCreate,  // For reading and writing; an existing file is emptied.
};

// An open file, without a buffer of its own.
class TFileStream : public TStream {
 public:
  // `permissions` apply to a file that fmCreate has to make, less the umask.
  TFileStream(const std::string& file_name, TFileMode mode, unsigned permissions = 0666);

  size_t Read(ByteSpan buffer) override;
  size_t Write(ByteView data) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;

  [[nodiscard]] const std::string& FileName() const { return file_name_; }

 private:
  // Passes on the result of a system call, unless it failed.
  int64_t Checked(int64_t result, const char* action) const;

  std::string file_name_;
  TFileDescriptor file_;
};

}  // namespace tazmir
