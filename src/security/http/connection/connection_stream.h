#pragma once

#include <memory>
#include <utility>

#include "runtime/stream.h"
#include "security/http/connection/secure_connection.h"

namespace tazmir {

// A connection as a stream. Its size and position are always 0.
class TVxSecureConnectionStream final : public TStream {
 public:
  explicit TVxSecureConnectionStream(std::shared_ptr<TVxSecureConnection> connection)
      : connection_(std::move(connection)) {}

  size_t Read(ByteSpan buffer) override { return connection_->ReadBuffer(buffer); }
  size_t Write(ByteView data) override { return connection_->WriteBuffer(data); }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

 private:
  std::shared_ptr<TVxSecureConnection> connection_;
};

}  // namespace tazmir
