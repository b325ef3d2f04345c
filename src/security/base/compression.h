#pragma once

#include "runtime/bytes.h"
#include "runtime/exception.h"

namespace tazmir {

// How much one end of a connection wants compression.
enum class TVxCompression { csNone, csAllowed, csRequired };

// One direction of a compressed connection.
//
// A span passed by reference loses at its front what the call read or wrote. The result tells
// whether the work is done; if not, call again with more room.
class IVxCompression {
 public:
  virtual ~IVxCompression() = default;

  virtual bool Compress(ByteView input, ByteSpan& output) = 0;
  virtual bool Decompress(ByteView& input, ByteSpan& output) = 0;
};

// The library carries no DEFLATE: a connection that agrees on it fails at its first such record.
class TVxZCompression final : public IVxCompression {
 public:
  bool Compress(ByteView, ByteSpan&) override { Refuse(); }
  bool Decompress(ByteView&, ByteSpan&) override { Refuse(); }

 private:
  [[noreturn]] static void Refuse() { throw Exception("Operation is not implemented"); }
};

}  // namespace tazmir
