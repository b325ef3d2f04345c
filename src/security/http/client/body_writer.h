#pragma once

#include <cstdint>
#include <functional>

#include "security/http/client/request_message.h"

namespace tazmir {

class TCRWebHandler;

// Sends the body of a message, in every attempt of one execution.
class TBodyWriter {
 public:
  // Told before each write how much this attempt has sent. It stops the sending by raising.
  using TBeforeWrite = std::function<void(int64_t bytes_sent)>;

  // The message must outlive the writer.
  TBodyWriter(const TRequestMessage& message, TBeforeWrite before_write);

  void SendBody(TCRWebHandler& channel);

  // Makes the body ready to be sent again. False for chunks whose source cannot go back.
  [[nodiscard]] bool Rewind();

 private:
  void SendBuffer(TCRWebHandler& channel);
  void SendChunks(TCRWebHandler& channel);
  [[nodiscard]] TBytes NextChunk();

  const TRequestMessage& message_;
  const TBeforeWrite before_write_;
  int64_t bytes_sent_ = 0;
  bool source_used_ = false;
  int64_t bytes_taken_ = 0;  // From the source of chunks, since it was last at its start.
};

}  // namespace tazmir
