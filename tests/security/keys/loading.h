// The files of the tests, as objects.
#pragma once

#include <string>

#include "security/asn1/pem.h"
#include "security/keys/certificate.h"
#include "support/pki.h"
#include "support/process.h"

namespace tazmir::test {

inline TBytes BytesOf(const std::string& path) { return ToBytes(ReadFile(path)); }

// Of the first block of a PEM file.
inline TBytes DerOf(const std::string& path) {
  const TBytes text = BytesOf(path);
  return ToBytes(TPemReader(text).Next().value().Decode());
}

inline TVxKey LoadKey(ByteView data) {
  TVxKey key;
  key.Load(data);
  return key;
}

inline TVxCertificatePtr LoadCertificate(const std::string& path) {
  auto certificate = std::make_shared<TVxCertificate>();
  certificate->Load(BytesOf(path));
  return certificate;
}

inline TVxCertificateArray LoadChain(const std::vector<Identity>& identities) {
  TVxCertificateArray chain;
  for (const Identity& identity : identities)
    chain.push_back(LoadCertificate(identity.certificate));
  return chain;
}

// The output of `openssl`, with the words of `options` as further arguments.
inline TBytes OpenSsl(Command command, std::string_view options, ByteView input = {}) {
  command.insert(command.begin(), "openssl");
  for (const std::string& word : Split(options, ' ')) command.push_back(word);
  return ToBytes(RunProgram(command, AsText(input), Process::Stderr::kDiscard));
}

// Calls `check` with each proper start of `der`, and with one bit of each of its bytes flipped.
template <class Check>
void ForEachDamage(const TBytes& der, Check check) {
  for (size_t i = 0; i < der.size(); ++i) {
    check(TBytes(der.begin(), der.begin() + i));
    TBytes flipped = der;
    flipped[i] ^= 1 << i % 8;
    check(flipped);
  }
}

}  // namespace tazmir::test
