/*
 * Turns fragments into protected records and back, in one of three ways that Create chooses by the
 * cipher's mode. Outgoing, Lay appends the header, the fragment and room around it, and the
 * protector fills that room and encrypts inside the output. Incoming, the record is decrypted
 * where it lies, and the fragment returned is a view of it. The sequence number goes into the MAC
 * or the nonce and rises by one per record, so both ends must handle the same records in the same
 * order, with a separate object for each direction.
 */
#include "security/tls/record/protector.h"

#include <algorithm>
#include <bit>

#include "runtime/utility.h"
#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/bytes/random.h"
#include "security/tls/keys/ssl3_record_mac.h"
#include "security/tls/wire/alert.h"

namespace tazmir {
namespace {

using enum TVxSSLProtocol;

// All ones if `a < b`, else zero, for values below 2^63. The barrier keeps the compiler from
// turning the mask back into a branch.
size_t MaskIfLess(size_t a, size_t b) {
  // If a is less than b, the subtraction wraps and sets the top bit: 3 - 5 gives 2^64 - 2, the
  // shift leaves 1, and 0 - 1 is all ones. For 5 - 3 the top bit is clear and the mask is zero.
  size_t mask = 0 - ((a - b) >> (8 * sizeof(size_t) - 1));
  asm("" : "+r"(mask));
  return mask;
}
// The XOR is zero only for equal values, and zero is the only value less than 1.
size_t MaskIfEqual(size_t a, size_t b) { return MaskIfLess(a ^ b, 1); }

// What the two protectors that put a MAC behind the fragment share.
class TMacProtector : public TRecordProtector {
 public:
  TMacProtector(TVxSSLProtocol protocol, TCipherSuite::Direction keys)
      : TRecordProtector(protocol, std::move(keys)), mac_size_(keys_.mac->HashSize()) {}

 protected:
  // Uses the sequence number up.
  TDigest NextMac(TRecordHeader header, ByteView fragment) {
    // A received header tells the length on the wire, with MAC and padding, but the MAC covers the
    // length of the bare fragment.
    header.length = fragment.size();
    const auto pseudo_header = PseudoHeader(header);
    const ByteView prefix = pseudo_header;
    ++sequence_;

    // SSL 3.0 leaves the version out.
    keys_.mac->TransformBlock(prefix.first(sizeof sequence_ + 1));
    // Of the 13 bytes, the sequence number and the type, nine in all, have gone in. Left are
    // version and length, or for SSL 3.0 the length alone.
    keys_.mac->TransformBlock(prefix.last(protocol_ == spSsl3 ? 2 : 4));
    return keys_.mac->ComputeHash(fragment);
  }

  const size_t mac_size_;
};

// Nothing here sets the cipher back between records, so its keystream runs on from one to the
// next, and a lost record would garble those after it.
class TStreamProtector final : public TMacProtector {
 public:
  using TMacProtector::TMacProtector;

  void Protect(TRecord plain, TBytes& output) override {
    const ByteSpan body = Lay(plain, 0, mac_size_, output);
    CopyBytes(NextMac(Header(plain.type, 0), plain.fragment), body.last(mac_size_).data());
    keys_.cipher->EncryptInPlace(body);
  }

  TRecord Unprotect(ByteSpan record) override {
    const TRecordHeader header = TRecordHeader::Read(record);
    const ByteSpan body = record.subspan(kRecordHeaderSize);
    // Without this check the size of the fragment below would wrap around.
    if (body.size() < mac_size_) RaiseBadLength();

    keys_.cipher->DecryptInPlace(body);
    const ByteView fragment = body.first(body.size() - mac_size_);
    if (ConstantTimeCompare(NextMac(header, fragment), body.last(mac_size_)) != 0) RaiseCorrupt();
    return {header.type, fragment};
  }
};

// The padding is not authenticated, and whoever can tell a bad one from a bad MAC can decrypt. So
// nothing here branches on decrypted bytes until the one verdict.
class TCbcProtector final : public TMacProtector {
 public:
  using TMacProtector::TMacProtector;

  void Protect(TRecord plain, TBytes& output) override {
    // The padding is never empty, as its last byte tells its length. With 16-byte blocks, a
    // fragment of 10 and a MAC of 20 make 30, so two bytes of value 1 follow; a sum of 32 gets a
    // full block of value 15.
    const size_t padding_size = block_size_ - (plain.fragment.size() + mac_size_) % block_size_;
    const ByteSpan body = Lay(plain, iv_size_, mac_size_ + padding_size, output);
    if (iv_size_ > 0) DefaultRandom().GetBytes(body.first(iv_size_));
    // The MAC has to be in place before encryption, which covers fragment, MAC and padding
    // together.
    CopyBytes(NextMac(Header(plain.type, 0), plain.fragment),
              body.last(mac_size_ + padding_size).data());
    std::ranges::fill(body.last(padding_size), padding_size - 1);

    keys_.cipher->SetIVBytes(body.first(iv_size_));
    keys_.cipher->EncryptInPlace(body.subspan(iv_size_));
  }

  TRecord Unprotect(ByteSpan record) override {
    const TRecordHeader header = TRecordHeader::Read(record);
    const ByteSpan body = record.subspan(kRecordHeaderSize);
    // These sizes are visible on the wire, so branching on them gives nothing away. At least one
    // byte must remain for the padding, which also keeps `longest` from wrapping.
    if (body.size() % block_size_ != 0 || body.size() <= iv_size_ + mac_size_) RaiseBadLength();

    const ByteSpan data = body.subspan(iv_size_);
    keys_.cipher->SetIVBytes(body.first(iv_size_));
    keys_.cipher->DecryptInPlace(data);

    // A bad padding is taken for the shortest, and the MAC is computed all the same.
    const size_t good = MaskIfPaddingIsGood(data);
    // For 48 bytes of data and a MAC of 20, the longest fragment is 27. A good last byte of 5
    // makes it 22, and a bad one is masked to zero and leaves 27.
    const size_t longest = data.size() - mac_size_ - 1;
    const ByteView fragment = data.first(longest - (data.back() & good));
    const TDigest mac = NextMac(header, fragment);
    // A shorter fragment takes fewer hash blocks, and the time would tell the padding's length.
    // The missing blocks are hashed here.
    HashInVain(MacBlocks(longest) - MacBlocks(fragment.size()));

    const size_t difference = ConstantTimeCompare(mac, ExtractMac(data, fragment.size()));
    // Bad padding and a bad MAC meet in one test and leave by one exit.
    if ((difference | ~good) != 0) RaiseCorrupt();
    return {header.type, fragment};
  }

 private:
  static constexpr size_t kMaxPaddingSize = 256;  // With the byte that tells its length.

  size_t MaskIfPaddingIsGood(ByteView data) const {
    const size_t last = data.back();
    // The padding, its length byte and the MAC must all fit into the data.
    size_t good = MaskIfLess(last + mac_size_, data.size());
    // SSL 3.0 leaves the content of the padding open, so only its length can be judged.
    if (protocol_ == spSsl3) return good & MaskIfLess(last, block_size_);

    // The number of rounds depends on the size of the data, not on the padding. With a last byte
    // of 3, places 0 to 3 from the end must hold 3, and the first mask excuses the rest.
    for (size_t i = 0; i < std::min(kMaxPaddingSize, data.size()); ++i) {
      good &= MaskIfLess(last, i) | MaskIfEqual(data[data.size() - 1 - i], last);
    }
    return good;
  }

  // Reads every place where the MAC could be.
  TDigest ExtractMac(ByteView data, size_t position) const {
    std::array<uint8_t, TDigest::kMaxSize> mac{};
    const size_t end = data.size() - mac_size_;
    // The MAC can start at most 255 bytes before its last possible place, which is `end - 1`. Each
    // candidate is read in full, and the mask lets only the one at `position` through.
    for (size_t start = end - std::min(end, kMaxPaddingSize); start < end; ++start) {
      const auto mask = static_cast<uint8_t>(MaskIfEqual(start, position));
      for (size_t i = 0; i < mac_size_; ++i) mac[i] |= data[start + i] & mask;
    }
    return TDigest(ByteView(mac).first(mac_size_));
  }

  // How many blocks the inner hash of the MAC compresses for a fragment of this size.
  size_t MacBlocks(size_t fragment_size) const {
    const size_t block = keys_.mac->BlockSize();
    // The SSL 3.0 MAC hashes the secret and the pad first, and no version. The cast relies on SSL
    // 3.0 keys coming with a TSsl3RecordMAC.
    const size_t prefix = protocol_ == spSsl3
                              ? static_cast<const TSsl3RecordMAC&>(*keys_.mac).PrefixSize() +
                                    kPseudoHeaderSize - sizeof(uint16_t)
                              : kPseudoHeaderSize;
    const size_t length_field = block / 8;
    // Adding a whole block, not one less, makes room for the byte that opens the hash's own
    // padding. With 64-byte blocks and a prefix of 13, a fragment of 42 takes one block and 43
    // takes two. The shift needs a block size that is a power of two.
    return (prefix + fragment_size + length_field + block) >> std::countr_zero(block);
  }

  void HashInVain(size_t blocks) {
    static constexpr std::array<uint8_t, 2 * kMaxPaddingSize> kZeros{};
    keys_.mac->TransformBlock(ByteView(kZeros).first(blocks * keys_.mac->BlockSize()));
    // Drops the zeros, which would otherwise count towards the next record's MAC.
    keys_.mac->Initialize();
  }

  const size_t block_size_ = keys_.cipher->BlockSize();
  const size_t iv_size_ = protocol_ >= spTls11 ? block_size_ : 0;
};

// AES-GCM in TLS 1.2 sends the last eight bytes of each nonce. All else derives the nonce from the
// sequence number.
class TAeadProtector final : public TRecordProtector {
 public:
  TAeadProtector(TVxSSLProtocol protocol, TCipherSuite::Direction keys)
      : TRecordProtector(protocol, std::move(keys)),
        explicit_size_(kNonceSize - keys_.nonce.size()) {
    // The keys bring either 4 bytes of nonce, with 8 sent in each record, or all 12 and none sent.
    TAZMIR_CHECK(explicit_size_ == 0 || explicit_size_ == sizeof sequence_);
    keys_.nonce.resize(kNonceSize);
    if (explicit_size_ > 0) DefaultRandom().GetBytes(ByteSpan(keys_.nonce).last(explicit_size_));
  }

  void Protect(TRecord plain, TBytes& output) override {
    const bool hides_type = protocol_ == spTls13;
    const TVxContentType outer_type = hides_type ? TVxContentType::ctApplicationData : plain.type;
    // In TLS 1.3, Lay leaves one byte behind the fragment for the real type, so 100 bytes make a
    // body of 100 + 1 + 16 = 117.
    const ByteSpan body =
        Lay({outer_type, plain.fragment}, explicit_size_, hides_type + kTagSize, output);
    const ByteSpan data = body.first(body.size() - kTagSize).subspan(explicit_size_);
    if (hides_type) data.back() = ToUnderlying(plain.type);

    const TNonce nonce = Nonce();
    CopyBytes(ByteView(nonce).last(explicit_size_), body.data());
    Begin(nonce, Header(outer_type, body.size()));
    keys_.cipher->EncryptInPlace(data);
    CopyBytes(keys_.cipher->GetTag(), body.last(kTagSize).data());
  }

  TRecord Unprotect(ByteSpan record) override {
    const TRecordHeader header = TRecordHeader::Read(record);
    const ByteSpan body = record.subspan(kRecordHeaderSize);
    if (body.size() < explicit_size_ + kTagSize) RaiseBadLength();
    const ByteSpan data = body.first(body.size() - kTagSize).subspan(explicit_size_);

    TNonce nonce = Nonce();
    // The sender's part replaces the one computed here, so the peer is free in how it counts.
    CopyBytes(body.first(explicit_size_), ByteSpan(nonce).last(explicit_size_).data());
    Begin(nonce, header);
    keys_.cipher->SetExpectedTag(body.last(kTagSize));
    try {
      keys_.cipher->DecryptInPlace(data);
    } catch (const Exception&) {
      RaiseCorrupt();
    }
    return protocol_ == spTls13 ? Unwrap(data) : TRecord{header.type, data};
  }

 private:
  static constexpr size_t kNonceSize = 12;
  static constexpr size_t kTagSize = sizeof(TAuthenticationTag);
  using TNonce = std::array<uint8_t, kNonceSize>;

  TNonce Nonce() const {
    constexpr size_t kCounterAt = kNonceSize - sizeof sequence_;
    TNonce nonce;
    CopyBytes(keys_.nonce, nonce.data());
    const uint64_t start = GetBigEndian64(nonce, kCounterAt);
    // Adding to the random start gives a new value for each sequence number, even past the wrap.
    // The derived nonce is XORed instead, so record 0 uses it unchanged.
    PutBigEndian64(explicit_size_ > 0 ? start + sequence_ : start ^ sequence_, nonce, kCounterAt);
    return nonce;
  }

  // Uses the sequence number up.
  void Begin(const TNonce& nonce, TRecordHeader header) {
    keys_.cipher->SetIV(nonce);
    if (protocol_ == spTls13) {
      keys_.cipher->SetAssociatedData(header.Bytes());
    } else {
      // TLS 1.2 authenticates the length of the content: a body of 124 with 8 bytes of nonce and a
      // 16-byte tag is entered as 100. TLS 1.3 takes the outer header as sent.
      header.length -= explicit_size_ + kTagSize;
      keys_.cipher->SetAssociatedData(PseudoHeader(header));
    }
    ++sequence_;
  }

  // The content is followed by its type and any number of zeros.
  static TRecord Unwrap(ByteView data) {
    size_t size = data.size();
    while (size > 0 && data[size - 1] == 0) --size;
    // Zeros alone hold no content type.
    if (size == 0) RaiseCorrupt();
    const TVxContentType type = TVxLayersHelper::ContentTypeFromByte(data[size - 1]);
    if (type == TVxContentType::ctChangeCipherSpec) RaiseCorrupt();
    return {type, data.first(size - 1)};
  }

  const size_t explicit_size_;
};

}  // namespace

std::unique_ptr<TRecordProtector> TRecordProtector::Create(TVxSSLProtocol protocol,
                                                           TCipherSuite::Direction keys) {
  // Has to be read before `keys` is moved from.
  const TCipherMode mode = keys.cipher->GetMode();
  if (mode == TCipherMode::cmGCM)
    return std::make_unique<TAeadProtector>(protocol, std::move(keys));
  if (mode == TCipherMode::cmCBC) return std::make_unique<TCbcProtector>(protocol, std::move(keys));
  return std::make_unique<TStreamProtector>(protocol, std::move(keys));
}

ByteSpan TRecordProtector::Lay(TRecord plain, size_t before, size_t after, TBytes& output) const {
  const size_t length = before + plain.fragment.size() + after;
  Append(output, Header(plain.type, length).Bytes());
  output.resize(output.size() + before);
  Append(output, plain.fragment);
  output.resize(output.size() + after);
  // Taken last, because growing the output can move it. For the same reason the fragment must not
  // lie in `output`.
  return ByteSpan(output).last(length);
}

auto TRecordProtector::PseudoHeader(TRecordHeader header) const
    -> std::array<uint8_t, kPseudoHeaderSize> {
  std::array<uint8_t, kPseudoHeaderSize> bytes;
  StoreBigEndian(bytes.data(), sequence_);
  CopyBytes(header.Bytes(), &bytes[sizeof sequence_]);
  return bytes;
}

// The peer gets the same alert as from RaiseCorrupt; only the local error code differs.
void TRecordProtector::RaiseBadLength() {
  RaiseAlert(TVxAlertDescription::adBadRecordMac, TVxErrorCode::seInvalidMessageLength);
}

void TRecordProtector::RaiseCorrupt() {
  RaiseAlert(TVxAlertDescription::adBadRecordMac, TVxErrorCode::seCorruptMessage);
}

}  // namespace tazmir
