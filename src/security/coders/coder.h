#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace tazmir {

class TStream;

// Turns bytes into 7-bit text and back. A stream gives the same result as the same bytes at once.
// Decoding raises InvalidDataException for what it can neither use nor skip. Not thread-safe.
class TVxCoder {
 public:
  static constexpr size_t kBlockSize = 65535;

  virtual ~TVxCoder() = default;

  // Called after each block of a stream.
  std::function<void(TVxCoder& sender, int64_t total, int64_t done)> OnProgress;

  [[nodiscard]] TBytes Encode(ByteView data);
  [[nodiscard]] TBytes Decode(ByteView text);

  // Through Encoding::ASCII, so only ASCII is sure to survive.
  [[nodiscard]] std::string EncodeString(std::string_view data);
  [[nodiscard]] std::string DecodeString(std::string_view text);

  // These read `count` bytes, or with a negative one all that are left. Decoding cuts the output
  // stream after what it wrote.
  void EncodeStream(TStream& input, TStream& output, int64_t count = -1);
  void DecodeStream(TStream& input, TStream& output, int64_t count = -1);

 protected:
  // Append to `output`, and return how much of `input` they used. The rest is offered again at the
  // start of the next block, if there is one.
  virtual size_t EncodeBlock(ByteView input, TBytes& output, bool final) = 0;
  virtual size_t DecodeBlock(ByteView input, TBytes& output, bool final) = 0;

  // Forgets what is kept from block to block.
  virtual void Reset() {}

  [[nodiscard]] virtual TBytes GetHeader() const { return {}; }
  [[nodiscard]] virtual TBytes GetFooter() const { return {}; }

  [[noreturn]] static void RaiseIllegalCharacters();

  bool ended_ = false;  // Set by DecodeBlock at the end of the data; what follows is ignored.

 private:
  using TBlockOperation = size_t (TVxCoder::*)(ByteView, TBytes&, bool);

  void Start();
  void StartStreams(const TStream& input, const TStream& output);
  void Pump(TBlockOperation operation, TStream& input, TStream& output, int64_t count);
};

}  // namespace tazmir
