#pragma once

#include <cstdint>
#include <utility>

#include "runtime/bytes.h"
#include "runtime/exception.h"

namespace tazmir {

class EStreamError : public Throwable<EStreamError> {
 public:
  using Throwable::Throwable;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Failures raise EStreamError. Not thread-safe.
class TStream {
 public:
  virtual ~TStream() = default;

  // Return the number of bytes moved, which may be less than asked; Read gives 0 at the end.
  virtual size_t Read(ByteSpan buffer) = 0;
  virtual size_t Write(ByteView data) = 0;

  // Returns the new position. It may lie past the end, but not before the start.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  // By default found by seeking to the end and back.
  [[nodiscard]] virtual int64_t Size();

  // Cuts the stream or extends it with zeros. By default a stream cannot be resized.
  virtual void SetSize(int64_t size);

  [[nodiscard]] int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

  // Move all of the bytes, or raise.
  void ReadBuffer(ByteSpan buffer);
  void WriteBuffer(ByteView data);

  // Everything from the position to the end.
  [[nodiscard]] TBytes ReadToEnd();

  // Writes what is left of `source` and returns how much that was.
  int64_t CopyFrom(TStream& source);

 protected:
  // For Seek: where `offset` from `origin` leads in a stream of that position and size.
  [[nodiscard]] static int64_t SeekTarget(int64_t offset, TSeekOrigin origin, int64_t position,
                                          int64_t size);
};

// A stream over bytes that it owns. Writing past the end fills the gap with zeros.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(TBytes content) : bytes_(std::move(content)) {}

  size_t Read(ByteSpan buffer) override;
  size_t Write(ByteView data) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  [[nodiscard]] int64_t Size() override { return std::ssize(bytes_); }
  void SetSize(int64_t size) override;

  void Clear() { SetSize(0); }

  // The whole content, wherever the position is.
  [[nodiscard]] const TBytes& Bytes() const { return bytes_; }

 private:
  TBytes bytes_;
  size_t position_ = 0;
};

}  // namespace tazmir
