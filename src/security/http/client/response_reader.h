#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>

#include "runtime/bytes.h"
#include "security/http/headers/web_header_collection.h"
#include "security/http/text/version.h"

namespace tazmir {

class TCRWebHandler;
class TVxCancellationToken;

struct TResponseHead {
  TVxVersion ProtocolVersion;
  int StatusCode = 0;
  std::string StatusDescription;
  TVxWebResponseHeaderCollection Headers;  // Trailers join them at the end of a chunked body.
};

// The one reader of responses: a head, and then its body by length, in chunks or up to the end of
// the channel. It reads no byte beyond its response.
//
// A malformed response raises HttpException, or EConvertError for its version, and so does one that
// is cut short. Once a read has failed, every later one fails alike. Not thread-safe.
class TResponseReader {
 public:
  // Reads the head of the answer to a request with that method, passing over interim ones. Heads
  // and trailers together may be as long as one line. The channel must outlive the reader.
  TResponseReader(TCRWebHandler& channel, std::string_view method,
                  const TVxCancellationToken* token = nullptr);

  [[nodiscard]] const TResponseHead& Head() const { return head_; }

  // The declared length, or -1. Of a chunked body, the sum of the chunks announced so far.
  [[nodiscard]] int64_t ContentLength() const { return length_; }
  [[nodiscard]] int64_t Position() const { return position_; }
  [[nodiscard]] bool IsChunked() const { return framing_ == TFraming::kChunks; }

  // Fills `buffer` as far as the length or the chunk goes; without either, takes what has arrived.
  // Gives 0 at the end, and from then on leaves the channel alone.
  size_t Read(ByteSpan buffer);

  // Drops the rest of the body; of one without a declared end, only what is buffered.
  void Skip();

  // Whether more of the body is announced, or arrives in time.
  [[nodiscard]] bool WaitForData(std::chrono::milliseconds timeout);

  // Whether the response is read to its declared end and the server will take another request.
  [[nodiscard]] bool IsChannelReusable() const;

 private:
  enum class TFraming { kLength, kChunks, kUntilClose };

  std::string ReadLine(const TVxCancellationToken* token = nullptr);
  std::string ReadHeadLine(const TVxCancellationToken* token);
  void ReadStatusLine(const TVxCancellationToken* token);
  void ReadFields(const TVxCancellationToken* token);
  void ChooseFraming(std::string_view method);

  size_t ReadBody(ByteSpan buffer);
  size_t ReadAnnounced(ByteSpan buffer);
  size_t ReadChunked(ByteSpan buffer);
  size_t ReadUntilClose(ByteSpan buffer);
  bool ReadExactly(ByteSpan buffer);

  TCRWebHandler& channel_;
  TResponseHead head_;
  size_t head_size_ = 0;

  TFraming framing_ = TFraming::kUntilClose;
  int64_t length_ = -1;
  int64_t position_ = 0;
  bool ended_ = false;
  bool persistent_ = false;
  std::exception_ptr failure_;
};

}  // namespace tazmir
