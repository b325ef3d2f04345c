#include "security/coders/coder.h"

#include <algorithm>

#include "foundation/errors.h"
#include "foundation/text/encoding.h"
#include "runtime/stream.h"

namespace tazmir {

TBytes TVxCoder::Encode(ByteView data) {
  Start();
  TBytes text = GetHeader();
  EncodeBlock(data, text, /*final=*/true);
  Append(text, GetFooter());
  return text;
}

TBytes TVxCoder::Decode(ByteView text) {
  Start();
  TBytes data;
  DecodeBlock(text, data, /*final=*/true);
  return data;
}

std::string TVxCoder::EncodeString(std::string_view data) {
  return Encoding::ASCII().GetString(Encode(Encoding::ASCII().GetBytes(data)));
}

std::string TVxCoder::DecodeString(std::string_view text) {
  return Encoding::ASCII().GetString(Decode(Encoding::ASCII().GetBytes(text)));
}

void TVxCoder::EncodeStream(TStream& input, TStream& output, int64_t count) {
  StartStreams(input, output);
  output.WriteBuffer(GetHeader());
  Pump(&TVxCoder::EncodeBlock, input, output, count);
  output.WriteBuffer(GetFooter());
}

void TVxCoder::DecodeStream(TStream& input, TStream& output, int64_t count) {
  StartStreams(input, output);
  Pump(&TVxCoder::DecodeBlock, input, output, count);
  if (output.Size() > output.Position()) output.SetSize(output.Position());
}

void TVxCoder::Start() {
  ended_ = false;
  Reset();
}

void TVxCoder::StartStreams(const TStream& input, const TStream& output) {
  if (&input == &output) throw ArgumentException("Invalid input arguments InStream, OutStream");
  Start();
}

void TVxCoder::Pump(TBlockOperation operation, TStream& input, TStream& output, int64_t count) {
  const int64_t left = std::max<int64_t>(input.Size() - input.Position(), 0);
  const int64_t total = count < 0 ? left : std::min(count, left);
  TBytes pending;
  TBytes result;
  int64_t done = 0;
  do {
    const size_t size = std::min<int64_t>(total - done, kBlockSize);
    pending.resize(pending.size() + size);
    input.ReadBuffer(ByteSpan(pending).last(size));
    done += static_cast<int64_t>(size);

    result.clear();
    const size_t used = (this->*operation)(pending, result, /*final=*/done == total);
    pending.erase(pending.begin(), pending.begin() + used);
    output.WriteBuffer(result);
    if (OnProgress && size > 0) OnProgress(*this, total, done);
  } while (done < total && !ended_);
}

void TVxCoder::RaiseIllegalCharacters() {
  throw InvalidDataException("Data contain illegal characters");
}

}  // namespace tazmir
