// Sequences and pipes as streams.
#pragma once

#include <utility>

#include "runtime/stream.h"
#include "security/base/buffers/pipe.h"
#include "security/base/buffers/sequence.h"

namespace tazmir {

// Reads a sequence, whose segments must outlive it. Writing raises.
class TVxReadOnlyStream : public TStream {
 public:
  explicit TVxReadOnlyStream(const TVxReadOnlySequence& sequence)
      : whole_(sequence), unread_(sequence) {}

  size_t Read(ByteSpan buffer) override;
  size_t Write(ByteView data) override;
  [[nodiscard]] int64_t Size() override { return static_cast<int64_t>(whole_.GetLength()); }

  // Raises for a negative offset, whatever the origin, and for a position past the end.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

 private:
  TVxReadOnlySequence whole_;
  TVxReadOnlySequence unread_;
};

// Writes into a pipe and never flushes it. Reading raises; the size and the position stay 0.
class TVxPipeWriterStream : public TStream {
 public:
  explicit TVxPipeWriterStream(TVxPipeWriter writer) : writer_(std::move(writer)) {}

  size_t Read(ByteSpan buffer) override;
  size_t Write(ByteView data) override;
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

 private:
  TVxPipeWriter writer_;
};

}  // namespace tazmir
