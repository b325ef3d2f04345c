/*
 * Carries out one end of a Diffie-Hellman exchange: a constructor settles the group and draws the
 * key pair, and SharedSecret then tests the peer's value and combines it with the private key.
 * curve_ tells the two kinds apart. If it is set, the curve's engine does the arithmetic; if it is
 * null, the work is modular powers under prime_, with a number as the private key.
 */
#include "security/tls/keys/key_exchange.h"

#include <algorithm>

#include "security/crypto/bytes/byte_helpers.h"
#include "security/crypto/ec/named_engines.h"
#include "security/tls/wire/alert.h"
#include "security/tls/wire/named_groups.h"

namespace tazmir {
namespace {

// The field could hold a prime that keeps a client computing for hours.
constexpr size_t kMaxPrimeBits = 16384;

[[noreturn]] void RaiseIllegalShare() {
  RaiseIllegalParameter(TVxErrorCode::seIllegalKeyShareParameters);
}

}  // namespace

TKeyExchange::TKeyExchange(TVxKExNamedGroupType group) : group_(group) {
  if (IsFiniteField(group)) {
    prime_ = PrimeOf(group);
    GenerateExponent(FFDHEGenerator);
    return;
  }
  curve_ = &NamedCurveEngine(CurveOf(group));
  TVxECKeyData key{CurveOf(group), curve_};
  curve_->GenerateKeyPair(key);
  private_key_ = std::move(*key.PrivateKey);
  public_value_ = curve_->EncodePoint(key.PublicPoint);
}

TKeyExchange::TKeyExchange(TBigInteger prime, const TBigInteger& generator)
    : prime_(std::move(prime)) {
  // Tested before any power is computed, since the limit on the size is there to bound that work.
  if (!prime_.IsOdd() || prime_.BitCount() > kMaxPrimeBits ||
      !IsUsableGroupElement(generator, prime_)) {
    RaiseIllegalShare();
  }
  prime_.PrepareBarrett();
  GenerateExponent(generator);
}

void TKeyExchange::GenerateExponent(const TBigInteger& generator) {
  TSecureBytes random(prime_.BitCount() < 2048 ? 64 : 128);
  DefaultRandom().GetBytes(random);
  // Brings the first byte into 1 to 127, so the exponent can't be zero: 0x80 becomes 1, and 0xFF
  // becomes 0x7F.
  random[0] = std::max(random[0] & 0x7F, 1);
  TBigInteger exponent = TBigInteger::CreateFromBytes(random);

  public_value_ = generator.ModPow(exponent, prime_).GetBytesPadded((prime_.BitCount() + 7) / 8);
  private_key_ = std::move(exponent);
}

TSecureBytes TKeyExchange::SharedSecret(ByteView peer_value, TVxSSLProtocol protocol) const {
  if (curve_) return CurveSecret(peer_value);

  const TBigInteger peer = TBigInteger::CreateFromBytes(peer_value);
  if (!IsUsableGroupElement(peer, prime_)) RaiseIllegalShare();
  const TBigInteger shared = peer.ModPow(std::get<TBigInteger>(private_key_), prime_);
  if (shared.IsZero()) RaiseIllegalShare();  // So the prime was none.

  // Only TLS 1.3 keeps the leading zeros.
  const TBigInteger& measure = protocol == TVxSSLProtocol::spTls13 ? prime_ : shared;
  // With a prime of 2048 bits and a shared value of 2040, TLS 1.3 gets 256 bytes, the first of
  // them zero, and older versions get 255.
  TSecureBytes secret((measure.BitCount() + 7) / 8);
  shared.PutBytesPadded(secret);
  return secret;
}

TSecureBytes TKeyExchange::CurveSecret(ByteView peer_point) const {
  // Both ends encode points of the same curve alike, so the own public value gives the length to
  // expect.
  if (peer_point.size() != public_value_.size()) RaiseDecodeError();
  TSecureBytes secret;
  // The engine's errors know nothing of TLS. Rethrown as an alert error, they tell the peer that
  // its point was at fault.
  try {
    secret = curve_->SharedSecret(curve_->DecodePoint(peer_point), private_key_);
  } catch (const EVxError& error) {
    throw EVxAlertError(TVxAlertDescription::adIllegalParameter, error);
  }
  // The comparison gives 0 for equal. On some curves a point of small order leads to an all-zero
  // secret whatever the private key is, so such a result is refused.
  if (ConstantTimeCompare(secret, TBytes(secret.size())) == 0) RaiseIllegalShare();
  return secret;
}

}  // namespace tazmir
