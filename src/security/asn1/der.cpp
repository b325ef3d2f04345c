/*
 * Reads and writes DER elements. The reader hands out views into the caller's bytes; its reads go
 * through Take, which checks the bounds and moves the view forward. A broken rule ends in
 * RequireWellFormed, which throws. The writers work the other way round: they build the content
 * first, and DerEncode puts the tag and the shortest length in front.
 */
#include "security/asn1/der.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <vector>

#include "runtime/text.h"
#include "runtime/utility.h"
#include "security/base/error.h"

namespace tazmir {
namespace {

// All five number bits set announce that the tag number follows in further bytes.
constexpr uint8_t kLongTagNumber = 0x1F;
constexpr uint8_t kLongLength = 0x80;
constexpr uint8_t kArcContinues = 0x80;
constexpr int kFirstUtcTimeYear = 1950;

// Wide enough for the arcs under 2.25, which are UUIDs.
using Arc = unsigned __int128;

// Cuts `count` bytes off the front of `bytes`. The check comes first, so a failure leaves the view
// as it was.
ByteView Take(ByteView& bytes, size_t count) {
  RequireWellFormed(count <= bytes.size());
  const ByteView taken = bytes.first(count);
  bytes = bytes.subspan(count);
  return taken;
}

// A first byte below 0x80 is the length itself. Otherwise its low seven bits tell how many length
// bytes follow: 82 01 00 means 256.
size_t TakeLength(ByteView& bytes) {
  const uint8_t first = Take(bytes, 1)[0];
  if (first < kLongLength) return first;

  const ByteView digits = Take(bytes, first - kLongLength);
  // No digits would be the indefinite form, and a leading zero a longer form than needed. The test
  // for empty must stand before digits[0].
  RequireWellFormed(!digits.empty() && digits.size() <= sizeof(uint32_t) && digits[0] != 0);
  const size_t length = LoadBigEndianNumber(digits);
  // 81 05 is refused, because 05 alone says the same.
  RequireWellFormed(length >= kLongLength);
  return length;
}

// The last byte stays even when it is zero, so zero keeps one byte.
ByteView WithoutLeadingZeros(ByteView number) {
  while (number.size() > 1 && number[0] == 0) number = number.subspan(1);
  return number;
}

// Whether the first byte of a two's complement only repeats the sign of the next.
bool HasRedundantSignByte(ByteView number) {
  // 00 7F and FF 80 have a redundant first byte; 00 80 and FF 7F do not.
  return number.size() > 1 && number[0] == (number[1] < 0x80 ? 0x00 : 0xFF);
}

// An arc is a base-128 number, highest digit first, with the top bit set on all bytes but the
// last: 86 48 is 6 * 128 + 72 = 840. A first byte of 0x80 would be a leading zero and is refused.
Arc TakeArc(ByteView& bytes) {
  RequireWellFormed(!bytes.empty() && bytes[0] != kArcContinues);
  for (Arc arc = 0;;) {
    const uint8_t byte = Take(bytes, 1)[0];
    // The shift below would push out the top seven bits, so they must still be clear.
    RequireWellFormed(arc >> (128 - 7) == 0);
    arc = arc << 7 | (byte & ~kArcContinues);
    if (byte < kArcContinues) return arc;
  }
}

// std::to_string has no overload for 128 bits. The loop runs at least once, so zero gives "0".
std::string ArcText(Arc arc) {
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + arc % 10));
    arc /= 10;
  } while (arc != 0);
  return text;
}

// The recursion writes the higher digits first and marks them as continued; the last byte has no
// flag. 840 gives 86 48.
void AppendArc(TBytes& bytes, Arc arc, uint8_t flag = 0) {
  if (arc >= kArcContinues) AppendArc(bytes, arc >> 7, kArcContinues);
  bytes.push_back(static_cast<uint8_t>(arc % kArcContinues | flag));
}

std::vector<uint64_t> ParseArcs(std::string_view dotted) {
  std::vector<uint64_t> arcs;
  const char* const end = dotted.data() + dotted.size();
  for (const char* next = dotted.data();;) {
    const auto [stop, error] = std::from_chars(next, end, arcs.emplace_back());
    // This also refuses an empty text, an empty arc as in "1..2", a dot at the end and an arc
    // above 64 bits.
    RequireWellFormed(error == std::errc());
    if (stop == end) return arcs;
    RequireWellFormed(*stop == '.');
    next = stop + 1;
  }
}

int TakeDecimal(ByteView& text, size_t digit_count) {
  int number = 0;
  for (const uint8_t digit : Take(text, digit_count)) {
    RequireWellFormed(IsDigit(digit));
    number = number * 10 + (digit - '0');
  }
  return number;
}

}  // namespace

void RequireWellFormed(bool condition) {
  if (!condition) throw EVxError(TVxErrorCode::seWrongDataFormat);
}

TDerReader TDerReader::OfSequence(ByteView data) { return TDerReader(data).EnterLast(); }

void TDerReader::ExpectEnd() const { RequireWellFormed(AtEnd()); }

// Parses on a copy, so that malformed input leaves the reader where it was. The difference in size
// at the end is the length of the whole element, which then comes off rest_.
TDerElement TDerReader::ReadAny() {
  ByteView rest = rest_;
  const uint8_t tag = Take(rest, 1)[0];
  RequireWellFormed((tag & kLongTagNumber) != kLongTagNumber);
  const size_t length = TakeLength(rest);
  const ByteView content = Take(rest, length);
  return {DerTag(tag), content, Take(rest_, rest_.size() - rest.size())};
}

TDerElement TDerReader::Read(DerTag tag) {
  RequireWellFormed(NextIs(tag));
  return ReadAny();
}

// Another tag or the end of the data gives nullopt and moves nothing. An element with the right
// tag but a bad length still raises.
std::optional<TDerElement> TDerReader::ReadOptional(DerTag tag) {
  if (!NextIs(tag)) return std::nullopt;
  return ReadAny();
}

// The depth passes to the inner reader, so the 33rd nested level raises. This bounds the recursion
// that nested input can cause.
TDerReader TDerReader::Enter(DerTag tag) {
  RequireWellFormed(depth_ < kMaxDepth);
  TDerReader inner(Read(tag).content);
  inner.depth_ = depth_ + 1;
  return inner;
}

// Only the outer reader is checked for its end. Whoever reads the members must call ExpectEnd on
// the inner one.
TDerReader TDerReader::EnterLast(DerTag tag) {
  const TDerReader inner = Enter(tag);
  ExpectEnd();
  return inner;
}

ByteView TDerReader::ReadUnsignedInteger() {
  const ByteView content = Read(DerTag::kInteger).content;
  RequireWellFormed(!content.empty());
  return WithoutLeadingZeros(content);
}

// FF FF 85 shrinks to 85, and 00 00 05 to 05.
ByteView TDerReader::ReadSignedInteger() {
  ByteView number = Read(DerTag::kInteger).content;
  RequireWellFormed(!number.empty());
  while (HasRedundantSignByte(number)) number = number.subspan(1);
  return number;
}

ByteView TDerReader::ReadCanonicalInteger() {
  const ByteView number = Read(DerTag::kInteger).content;
  RequireWellFormed(!number.empty());
  RequireWellFormed(!HasRedundantSignByte(number));
  return number;
}

// The sign is tested while a leading 00 is still there. For 00 FF FF FF FF the four digits alone
// would look negative.
size_t TDerReader::ReadSmallInteger() {
  const ByteView number = ReadSignedInteger();
  const ByteView digits = WithoutLeadingZeros(number);
  RequireWellFormed(!IsNegativeInteger(number) && digits.size() <= sizeof(uint32_t));
  return LoadBigEndianNumber(digits);
}

// A flag that is present must have one byte, and any value but zero means true.
bool TDerReader::ReadOptionalFlag(DerTag tag) {
  const std::optional<TDerElement> flag = ReadOptional(tag);
  if (!flag) return false;
  RequireWellFormed(flag->content.size() == 1);
  return flag->content[0] != 0;
}

// The first byte counts the unused bits at the end: 06 C0 holds 8 - 6 = 2 bits. Without data bytes
// that count must be 0.
TDerBitString TDerReader::ReadBitString() {
  ByteView bytes = Read(DerTag::kBitString).content;
  const size_t unused_bits = Take(bytes, 1)[0];
  RequireWellFormed(unused_bits < (bytes.empty() ? 1 : 8));
  return {bytes, 8 * bytes.size() - unused_bits};
}

bool TDerReader::NextIsTime() const {
  return NextIs(DerTag::kUtcTime) || NextIs(DerTag::kGeneralizedTime);
}

TDateTime TDerReader::ReadTime() {
  const bool has_century = NextIs(DerTag::kGeneralizedTime);
  ByteView text = Read(has_century ? DerTag::kGeneralizedTime : DerTag::kUtcTime).content;
  int year = TakeDecimal(text, has_century ? 4 : 2);
  // 49 becomes 2049 and 50 becomes 1950.
  if (!has_century) year += year < kFirstUtcTimeYear % 100 ? 2000 : 1900;
  // The braces matter: they evaluate the calls from left to right, in the order of the text.
  // Function arguments have no such guarantee.
  const TDateFields date = {year, TakeDecimal(text, 2), TakeDecimal(text, 2)};
  const TTimeFields time = {TakeDecimal(text, 2), TakeDecimal(text, 2), TakeDecimal(text, 2)};
  const std::optional<TDateTime> moment = TryEncodeDateTime(date, time);
  // Only "Z" may be left, which rules out fractions of a second and zone offsets.
  RequireWellFormed(moment && AsText(text) == "Z");
  return *moment;
}

std::string TDerReader::ReadObjectIdentifier() {
  ByteView content = Read(DerTag::kObjectIdentifier).content;
  const Arc first_two = TakeArc(content);
  // The first two arcs share one number, root * 40 + second. Under roots 0 and 1 the second stays
  // below 40, so whatever is 80 or more belongs to root 2: 43 is 1.3, and 1079 is 2.999.
  const Arc root = std::min<Arc>(first_two / 40, 2);
  std::string dotted = ArcText(root) + '.' + ArcText(first_two - root * 40);
  while (!content.empty()) dotted += '.' + ArcText(TakeArc(content));
  return dotted;
}

TBytes DerEncode(DerTag tag, ByteView content) {
  const size_t length = content.size();
  TBytes element = {ToUnderlying(tag)};
  if (length < kLongLength) {
    element.push_back(static_cast<uint8_t>(length));
  } else {
    // 300 needs 9 bits, hence (9 + 7) / 8 = 2 bytes, and is written as 82 01 2C.
    int digits = static_cast<int>(std::bit_width(length) + 7) / 8;
    element.push_back(static_cast<uint8_t>(kLongLength | digits));
    while (digits-- > 0) element.push_back(static_cast<uint8_t>(length >> 8 * digits));
  }
  Append(element, content);
  return element;
}

TBytes DerSequence(std::initializer_list<ByteView> members) {
  TBytes content;
  for (const ByteView member : members) Append(content, member);
  return DerEncode(DerTag::kSequence, content);
}

// A set top bit would read as negative, so a zero byte goes in front: 80 is stored as 00 80. Empty
// input is written as zero.
TBytes DerUnsignedInteger(ByteView big_endian) {
  const ByteView magnitude = WithoutLeadingZeros(big_endian);
  const bool needs_sign_byte = magnitude.empty() || magnitude[0] >= 0x80;
  TBytes content(needs_sign_byte ? 1 : 0);
  Append(content, magnitude);
  return DerEncode(DerTag::kInteger, content);
}

TBytes DerBitString(ByteView bytes) {
  TBytes content = {0};  // No bit is unused.
  Append(content, bytes);
  return DerEncode(DerTag::kBitString, content);
}

TBytes DerTime(TDateTime utc) {
  const TTimeStamp stamp = ToTimeStamp(utc);
  const TDateFields date = DecodeDate(stamp.Date);
  const TTimeFields time = DecodeTime(stamp.Time);
  const std::string text = Format("%.4d%.2d%.2d%.2d%.2d%.2dZ", date.Year, date.Month, date.Day,
                                  time.Hour, time.Minute, time.Second);
  // UTCTime has a two-digit year, so the century is cut off. The limits match ReadTime: 2049 is
  // still a UTCTime, 2050 a GeneralizedTime.
  if (date.Year >= kFirstUtcTimeYear && date.Year < kFirstUtcTimeYear + 100)
    return DerEncode(DerTag::kUtcTime, AsBytes(text).subspan(2));
  return DerEncode(DerTag::kGeneralizedTime, AsBytes(text));
}

TBytes DerObjectIdentifier(std::string_view dotted) {
  const std::vector<uint64_t> arcs = ParseArcs(dotted);
  // Without the limit of 40, 1.40 and 2.0 would both be written as 80.
  RequireWellFormed(arcs.size() >= 2 && (arcs[0] == 2 || (arcs[0] < 2 && arcs[1] < 40)));
  TBytes content;
  AppendArc(content, Arc{arcs[0]} * 40 + arcs[1]);
  for (size_t i = 2; i < arcs.size(); ++i) AppendArc(content, arcs[i]);
  return DerEncode(DerTag::kObjectIdentifier, content);
}

}  // namespace tazmir
