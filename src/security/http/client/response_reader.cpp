/*
 * Turns the bytes of a channel into a response head and then its body. The constructor reads heads
 * until one is final, and ChooseFraming derives from it how the body ends. Read then goes through
 * ReadBody to the method for that framing, while position_ counts the body bytes handed out and
 * length_ those announced. Skip, WaitForData and IsChannelReusable judge by the same state what is
 * left.
 */
#include "security/http/client/response_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "foundation/text/strings.h"
#include "runtime/text.h"
#include "security/http/text/http_parser.h"
#include "security/transport/http_exception.h"
#include "security/transport/socket_exception.h"
#include "security/transport/web_handler.h"

namespace tazmir {
namespace {

constexpr std::string_view kProtocol = "HTTP/";
constexpr int kSwitchingProtocols = 101;

[[noreturn]] void RaiseInvalidMessage() {
  throw HttpException("Protocol error: message is invalid");
}

[[noreturn]] void RaiseInvalidLength() {
  throw HttpException("Protocol error: message length is invalid");
}

// Digits and nothing else.
std::optional<int64_t> ParseCount(std::string_view text, int base) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // from_chars takes a minus sign, so "-0" has to be refused apart. A plus, a "0x" or an empty
  // text fails by itself, as does a value beyond int64_t.
  if (error != std::errc() || stop != end || text.starts_with('-')) return std::nullopt;
  return value;
}

// A length may be repeated, but not contradicted.
int64_t ParseContentLength(std::string_view values) {
  const std::optional<int64_t> length = ParseCount(Trim(GetFirstWord(values, ",")), 10);
  if (!length) RaiseInvalidLength();
  for (const std::string_view value : SplitByDelimiters(values, ",")) {
    if (ParseCount(Trim(value), 10) != length) RaiseInvalidLength();
  }
  return *length;
}

// 101 is below 200 but final: no second HTTP head follows it.
bool IsInterim(int status) { return status < 200 && status != kSwitchingProtocols; }

bool KeepsConnectionOpen(const TResponseHead& head) {
  const std::string options = head.Headers.GetJoinedValues("Connection");
  if (TVxHttpParser::HasToken("close", options)) return false;
  return head.ProtocolVersion >= TVxVersion{1, 1} || TVxHttpParser::HasToken("keep-alive", options);
}

}  // namespace

TResponseReader::TResponseReader(TCRWebHandler& channel, std::string_view method,
                                 const TVxCancellationToken* token)
    : channel_(channel) {
  do {
    // Fields of an interim head must not mix with the final ones. head_size_ is not reset, so an
    // endless run of interim heads meets the size limit.
    head_.Headers.Clear();
    ReadStatusLine(token);
    ReadFields(token);
  } while (IsInterim(head_.StatusCode));
  ChooseFraming(method);
}

std::string TResponseReader::ReadLine(const TVxCancellationToken* token) {
  std::string line = channel_.ReadLine(token);
  // Checked after the read, so that an empty line from a closed channel does not pass for the end
  // of the fields.
  if (!channel_.GetConnected()) throw SocketException::Aborted();
  return line;
}

std::string TResponseReader::ReadHeadLine(const TVxCancellationToken* token) {
  std::string line = ReadLine(token);
  head_size_ += line.size() + 2;
  if (head_size_ > TCRWebHandler::kMaxLineSize) {
    throw Exception("Read string is too large to process");
  }
  return line;
}

void TResponseReader::ReadStatusLine(const TVxCancellationToken* token) {
  const std::string line = ReadHeadLine(token);
  if (!StartsWithText(line, kProtocol)) throw HttpException("Unknown protocol");

  std::string_view rest = std::string_view(line).substr(kProtocol.size());
  // Each call cuts a word off `rest`: "1.1 404 Not Found" yields the version, then "404", and
  // leaves "Not Found" as the description.
  head_.ProtocolVersion = TVxVersion::Parse(Trim(ExtractFirstWord(rest)));
  const std::string_view code = ExtractFirstWord(rest);
  const int64_t status = code.size() == 3 ? ParseCount(code, 10).value_or(0) : 0;
  if (status < 100) RaiseInvalidMessage();
  head_.StatusCode = static_cast<int>(status);
  head_.StatusDescription = rest;
}

void TResponseReader::ReadFields(const TVxCancellationToken* token) {
  for (std::string line; !(line = ReadHeadLine(token)).empty();) {
    const TStrValueItem field = TVxHttpParser::SplitHeaderLine(Trim(line));
    head_.Headers.Add(field.Key, field.Value);
  }
}

void TResponseReader::ChooseFraming(std::string_view method) {
  const int status = head_.StatusCode;
  if (status == kSwitchingProtocols || (method == "CONNECT" && status < 300)) {
    ended_ = true;  // What follows is not HTTP.
    return;
  }

  const TVxWebHeaderCollection& headers = head_.Headers;
  // Transfer-Encoding outranks Content-Length. If it lacks "chunked", the body runs until the
  // channel closes and a length is ignored.
  if (headers.IndexOf("Transfer-Encoding")) {
    if (TVxHttpParser::HasToken("chunked", headers.GetJoinedValues("Transfer-Encoding"))) {
      framing_ = TFraming::kChunks;
      length_ = 0;
    }
  } else if (headers.IndexOf("Content-Length")) {
    framing_ = TFraming::kLength;
    length_ = ParseContentLength(headers.GetJoinedValues("Content-Length"));
  }

  // A HEAD answer may announce 500 bytes and send none: length_ keeps the 500, but ended_ stops
  // any read.
  const bool bodiless = method == "HEAD" || status == 204 || status == 304;
  ended_ = bodiless || (framing_ == TFraming::kLength && length_ == 0);
  persistent_ = KeepsConnectionOpen(head_) && (bodiless || framing_ != TFraming::kUntilClose);
}

size_t TResponseReader::Read(ByteSpan buffer) {
  // After a failure the place in the stream is unknown, so the first error is raised again instead
  // of reading on.
  if (failure_) std::rethrow_exception(failure_);
  if (ended_ || buffer.empty()) return 0;
  try {
    return ReadBody(buffer);
  } catch (...) {
    failure_ = std::current_exception();
    throw;
  }
}

size_t TResponseReader::ReadBody(ByteSpan buffer) {
  if (framing_ == TFraming::kChunks) return ReadChunked(buffer);
  if (framing_ == TFraming::kUntilClose) return ReadUntilClose(buffer);
  const size_t count = ReadAnnounced(buffer);
  ended_ = position_ == length_;
  return count;
}

bool TResponseReader::ReadExactly(ByteSpan buffer) {
  while (!buffer.empty()) {
    const size_t count = channel_.ReadBuffer(buffer);
    if (count == 0) return false;
    buffer = buffer.subspan(count);
  }
  return true;
}

size_t TResponseReader::ReadAnnounced(ByteSpan buffer) {
  // With length_ 10 and position_ 8, a buffer of 4 is cut to 2, so nothing beyond the body or
  // chunk is taken.
  buffer = buffer.first(std::min<uint64_t>(buffer.size(), length_ - position_));
  if (!ReadExactly(buffer)) RaiseInvalidLength();
  position_ += std::ssize(buffer);
  return buffer.size();
}

size_t TResponseReader::ReadChunked(ByteSpan buffer) {
  // Equality means that a size line is due. Chunks of 5 and 3 raise length_ to 5 and then 8. Sizes
  // are hexadecimal, so "1A;x=y" adds 26.
  if (position_ == length_) {
    const std::optional<int64_t> size = ParseCount(Trim(GetFirstWord(ReadLine(), ";")), 16);
    if (!size || *size > std::numeric_limits<int64_t>::max() - length_) RaiseInvalidLength();
    if (*size == 0) {
      ReadFields(nullptr);
      ended_ = true;
      return 0;
    }
    length_ += *size;
  }

  const size_t count = ReadAnnounced(buffer);
  // The line end after the data is taken along with its last byte, so the next call starts at a
  // size line.
  if (position_ == length_) {
    std::array<uint8_t, 2> end{};
    if (!ReadExactly(end) || AsText(end) != "\r\n") RaiseInvalidMessage();
  }
  return count;
}

size_t TResponseReader::ReadUntilClose(ByteSpan buffer) {
  size_t done = 0;
  do {
    // Asking for more than is buffered would wait for it.
    const size_t buffered = channel_.BufferedCount();
    ByteSpan room = buffer.subspan(done);
    // With nothing buffered the room stays whole, and the read waits for the first bytes. Cutting
    // it to 0 would read nothing and pass for the end.
    if (buffered > 0) room = room.first(std::min(buffered, room.size()));
    const size_t count = channel_.ReadBuffer(room);
    ended_ = count == 0;
    done += count;
  } while (!ended_ && done < buffer.size() && channel_.WaitForData({}));
  position_ += static_cast<int64_t>(done);
  return done;
}

void TResponseReader::Skip() {
  // After a 101 the framing is kUntilClose and ended_ is set, so neither branch touches the bytes
  // of the new protocol.
  if (framing_ != TFraming::kUntilClose) {
    std::array<uint8_t, 16384> dropped;
    while (Read(dropped) > 0) continue;
  } else if (!ended_) {
    position_ += static_cast<int64_t>(channel_.Skip(channel_.BufferedCount()));
  }
}

bool TResponseReader::WaitForData(std::chrono::milliseconds timeout) {
  // Announced framing answers true without asking the channel, so a following Read may still
  // block, or give 0 at the last chunk.
  return !ended_ && (framing_ != TFraming::kUntilClose || channel_.WaitForData(timeout));
}

bool TResponseReader::IsChannelReusable() const {
  // Leftover bytes would be taken for the start of the next response.
  return ended_ && persistent_ && channel_.BufferedCount() == 0;
}

}  // namespace tazmir
