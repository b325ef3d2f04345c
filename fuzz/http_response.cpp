// What a server answers to a request: the head, interim heads and the body by length, in chunks or
// up to the end, and the challenges and parameters in the head. The first byte of the input
// chooses the method and how the rest arrives.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "runtime/exception.h"
#include "security/http/client/digest.h"
#include "security/http/client/response_reader.h"
#include "security/http/text/http_parser.h"
#include "security/transport/web_handler.h"

using namespace tazmir;

namespace {

// A channel that hands out the input in pieces of one size, and then ends.
class TReplay final : public TCRWebHandler {
 public:
  TReplay(ByteView input, size_t piece) : input_(input), piece_(piece) {}

  [[nodiscard]] bool GetConnected() const override { return true; }

 private:
  size_t Write(ByteView data) override { return data.size(); }
  size_t Read(ByteSpan buffer) override {
    const size_t count = std::min({buffer.size(), piece_, input_.size() - delivered_});
    CopyBytes(input_.subspan(delivered_, count), buffer.data());
    delivered_ += count;
    return count;
  }
  bool WaitForChannel(std::chrono::milliseconds) override { return delivered_ < input_.size(); }
  void Disconnect() override {}

  const ByteView input_;
  const size_t piece_;
  size_t delivered_ = 0;
};

constexpr std::array<std::string_view, 4> kMethods = {"GET", "HEAD", "POST", "CONNECT"};

// None of these may refuse a text.
void ReadFields(const TVxWebResponseHeaderCollection& headers) noexcept {
  const TVxNetworkCredential credentials{.UserName = "ann", .Password = "secret"};
  for (const auto& field : headers) {
    (void)TVxHttpParser::ParseParameters(field.Value);
    (void)TVxHttpParser::ParseTokens(field.Value, ',');
    (void)AnswerDigestChallenge(field.Value, credentials, "GET", "/a?b", "0a4f113b");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view method = kMethods[data[0] % kMethods.size()];
  TReplay channel(ByteView(data, size).subspan(1), size_t{1} << (data[0] >> 2 & 0xF));
  try {
    TResponseReader reader(channel, method);
    ReadFields(reader.Head().Headers);
    int64_t total = 0;
    std::array<uint8_t, 700> buffer;
    while (const size_t count = reader.Read(buffer)) {
      total += static_cast<int64_t>(count);
      if (reader.Position() != total) std::abort();
      if (reader.ContentLength() >= 0 && total > reader.ContentLength()) std::abort();
    }
    (void)reader.IsChannelReusable();
  } catch (const Exception&) {
    // A malformed or cut-short response, or a head too long.
  }
  return 0;
}
