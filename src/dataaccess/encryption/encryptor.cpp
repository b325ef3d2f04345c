#include "dataaccess/encryption/encryptor.h"

#include <algorithm>
#include <array>

#include "foundation/text/encoding.h"
#include "foundation/text/hex.h"
#include "runtime/format.h"
#include "runtime/utf.h"
#include "runtime/utility.h"
#include "security/crypto/bytes/random.h"
#include "security/crypto/cipher/blowfish.h"
#include "security/crypto/cipher/cast128.h"
#include "security/crypto/cipher/des.h"
#include "security/crypto/cipher/rc4.h"
#include "security/crypto/cipher/rijndael.h"
#include "security/crypto/hash/md4_family.h"
#include "security/crypto/hash/sha2.h"

namespace tazmir {
namespace {

// Stored data depends on these two.
constexpr std::array<uint8_t, 16> kTag = {0x9D, 0x54, 0x7A, 0xC3, 0x1E, 0x6D, 0xB8, 0x72,
                                          0x45, 0xE1, 0x6E, 0x0B, 0x63, 0xF7, 0x2A, 0x91};
constexpr uint32_t kMarker = 0x5A3C96E1;

constexpr size_t kIVSize = 8;
constexpr size_t kBodyOffset = kTag.size() + kIVSize;
constexpr size_t kLengthOffset = sizeof kMarker;  // In the body.
constexpr size_t kValueOffset = kLengthOffset + sizeof(uint32_t);

struct TCipherChoice {
  TSymmetricAlgorithmClass cipher_class;
  size_t key_size;  // Of a key made from a password.
};

// By TCREncryptionAlgorithm.
constexpr TCipherChoice kCiphers[] = {
    {NewCipher<TCipher_3DES>, 24},     {NewCipher<TCipher_Blowfish>, 32},
    {NewCipher<TCipher_Rijndael>, 16}, {NewCipher<TCipher_Rijndael>, 24},
    {NewCipher<TCipher_Rijndael>, 32}, {NewCipher<TCipher_Cast128>, 16},
    {NewCipher<TCipher_RC4>, 32}};

// By TCRHashAlgorithm.
constexpr THashAlgorithmClass kHashes[] = {NewHash<THash_SHA1>, NewHash<THash_MD5>,
                                           NewHash<THash_SHA2_256>, NewHash<THash_SHA2_512>};

[[noreturn]] void RaiseNotEncryptable(TDataType kind) {
  throw Exception(Format("Data type can't be encrypted: %d", ToUnderlying(kind)));
}

[[noreturn]] void RaiseInvalidSize() { throw Exception("Invalid encrypted data size"); }

TBytes Inverted(TBytes bytes) {
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(~byte);
  return bytes;
}

// The bytes that a stored value stands for, as far as they could be read.
struct TStoredBytes {
  TSecureBytes bytes;
  bool complete = true;
};

TStoredBytes FromHexText(std::string_view text) {
  TSecureBytes bytes(text.size() / 2);
  bytes.resize(HexToBytesA(text, bytes));
  const bool complete = bytes.size() == text.size() / 2;
  return {std::move(bytes), complete};
}

TStoredBytes Decode(ByteView value, TDataType kind) {
  switch (kind) {
    case dtBytes:
    case dtBlob:
      return {{value.begin(), value.end()}};
    case dtAnsiString:
    case dtMemo:
      return FromHexText(AsText(value));
    case dtWideString:
    case dtWideMemo:
      return FromHexText(Encoding::Unicode().GetString(value));
    default:
      RaiseNotEncryptable(kind);
  }
}

TDecryptedValue Deliver(ByteView clear, ByteSpan dest) {
  CopyBytes(clear, dest.data());
  return {TCRDecryptedDataType::ddtDecrypted, clear.size()};
}

}  // namespace

TCREncryptor::TCREncryptor() = default;
TCREncryptor::~TCREncryptor() = default;

void TCREncryptor::SetEncryptionAlgorithm(TCREncryptionAlgorithm algorithm) {
  if (std::exchange(algorithm_, algorithm) != algorithm) cipher_.reset();
}

void TCREncryptor::SetPassword(std::string_view password) {
  if (password == AsText(password_)) return;
  password_ = TSecureBytes(password.begin(), password.end());
  key_ = TSecureBytes();
  cipher_.reset();
  CheckCipher();
}

void TCREncryptor::SetKey(ByteView key) {
  key_ = TSecureBytes(key.begin(), key.end());
  password_ = TSecureBytes();
  cipher_.reset();
  CheckCipher();
}

std::string TCREncryptor::EncryptedPassword() const {
  return BytesToUpperHex(Inverted(Encoding::Unicode().GetBytes(AsText(password_))));
}

void TCREncryptor::SetEncryptedPassword(std::string_view text) {
  SetPassword(Encoding::Unicode().GetString(Inverted(HexToBytes(text))));
}

TSecureBytes TCREncryptor::KeyFromPassword() const {
  if (password_.empty()) throw Exception("Key is invalid. Set Key or Password first");
  TBytes password = Encoding::Unicode().GetBytes(AsText(password_));
  const ScopeExit wipe([&] { SecureZero(password.data(), password.size()); });

  TSecureBytes key;
  for (const THashAlgorithmClass hash : kHashes) Append(key, hash()->ComputeHash(password));
  key.resize(kCiphers[ToUnderlying(algorithm_)].key_size);
  return key;
}

void TCREncryptor::CheckCipher() {
  // RC4 has a key stream, which must start afresh for every value.
  if (!cipher_ || algorithm_ == TCREncryptionAlgorithm::eaRC4) {
    auto cipher = kCiphers[ToUnderlying(algorithm_)].cipher_class();
    cipher->SetMode(TCipherMode::cmCBC);
    cipher->SetKey(key_.empty() ? KeyFromPassword() : key_);
    cipher_ = std::move(cipher);
  }
  cipher_->ClearVectors();
}

TDigest TCREncryptor::DigestOf(ByteView value) const {
  if (DataHeader != TCREncDataHeader::ehTagAndHash) return {};
  return kHashes[ToUnderlying(HashAlgorithm)]()->ComputeHash(value);
}

size_t TCREncryptor::DigestSize() const { return DigestOf({}).size(); }

TBytes TCREncryptor::EncryptBuffer(ByteView value) {
  CheckCipher();
  if (DataHeader == TCREncDataHeader::ehNone) {
    TBytes encrypted(value.size());
    cipher_->EncryptBuffer(value, encrypted);
    return encrypted;
  }
  if (!std::in_range<uint32_t>(value.size())) RaiseInvalidSize();

  const TDigest digest = DigestOf(value);
  const size_t block = cipher_->BlockSize();
  TBytes envelope(kBodyOffset +
                  ((kValueOffset + value.size() + digest.size()) / block + 1) * block);
  const ByteSpan iv = ByteSpan(envelope).subspan(kTag.size(), kIVSize);
  const ByteSpan body =
      ByteSpan(envelope).first(envelope.size() - digest.size()).subspan(kBodyOffset);

  CopyBytes(kTag, envelope.data());
  DefaultRandom().GetBytes(iv);
  StoreLittleEndian(body.data(), kMarker);
  StoreLittleEndian(&body[kLengthOffset], static_cast<uint32_t>(value.size()));
  CopyBytes(value, &body[kValueOffset]);
  DefaultRandom().GetBytes(body.subspan(kValueOffset + value.size()));
  CopyBytes(digest, body.data() + body.size());

  cipher_->SetIV(iv);
  cipher_->EncryptInPlace(body);
  return envelope;
}

Variant TCREncryptor::EncryptValue(ByteView value, TDataType kind) {
  const auto hex = [&] { return BytesToUpperHex(EncryptBuffer(value)); };
  switch (kind) {
    case dtBytes:
      return EncryptBuffer(value);
    case dtAnsiString:
      return hex();
    case dtWideString:
      return ToUtf16(hex());
    case dtMemo:
      return ToBytes(hex());
    case dtWideMemo:
      return Encoding::Unicode().GetBytes(hex());
    default:
      RaiseNotEncryptable(kind);
  }
}

TDecryptedValue TCREncryptor::DecryptValue(ByteSpan value, TDataType kind) {
  TStoredBytes stored = Decode(value, kind);
  const bool has_envelope = DataHeader != TCREncDataHeader::ehNone;
  if (has_envelope && !AsText(stored.bytes).starts_with(AsText(kTag))) {
    return {TCRDecryptedDataType::ddtNonEncrypted, value.size()};
  }
  if (!stored.complete) throw EInvalidEncData();

  CheckCipher();
  if (has_envelope) return OpenEnvelope(std::move(stored.bytes), kind == dtBytes, value);
  cipher_->DecryptInPlace(stored.bytes);
  return Deliver(stored.bytes, value);
}

TDecryptedValue TCREncryptor::OpenEnvelope(TSecureBytes envelope, bool zero_filled, ByteSpan dest) {
  const size_t block = cipher_->BlockSize();
  const size_t digest_size = DigestSize();
  const size_t least_size = kBodyOffset + kValueOffset + digest_size;
  if (envelope.size() < least_size) RaiseInvalidSize();

  // A column of fixed width adds zeros, and a server may have trimmed the envelope's own.
  if (zero_filled) {
    while (envelope.size() > kBodyOffset + block && envelope.back() == 0) envelope.pop_back();
    while ((envelope.size() - kBodyOffset) % block != 0) envelope.push_back(0);
  }
  if (envelope.size() < least_size || (envelope.size() - kBodyOffset) % block != 0)
    RaiseInvalidSize();

  const ByteSpan body =
      ByteSpan(envelope).first(envelope.size() - digest_size).subspan(kBodyOffset);
  cipher_->SetIV(ByteView(envelope).subspan(kTag.size(), kIVSize));
  cipher_->DecryptInPlace(body);
  const auto length = LoadLittleEndian<uint32_t>(&body[kLengthOffset]);
  if (length > body.size() - kValueOffset || length > dest.size()) throw EInvalidEncData();

  const ByteView clear = body.subspan(kValueOffset, length);
  if (!std::ranges::equal(DigestOf(clear), ByteView(envelope).last(digest_size))) {
    if (InvalidHashAction == TCRInvalidHashAction::ihFail) throw EInvalidHash();
    if (InvalidHashAction == TCRInvalidHashAction::ihSkipData)
      return {TCRDecryptedDataType::ddtError, 0};
  }
  return Deliver(clear, dest);
}

}  // namespace tazmir
