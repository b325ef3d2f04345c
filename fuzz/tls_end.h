// One end of TLS that takes whatever its peer sends, for the fuzz targets of both ends.
//
// The first byte of the input chooses the versions and the identity, and the rest arrives as the
// peer's records. The identities are fixed, so that a finding replays; the randomness of hellos and
// key shares is the process's own.
#pragma once

#include <array>
#include <string_view>

#include "refusal.h"
#include "security/keys/certificate.h"
#include "security/tls/connection/protocol_engine.h"
#include "security/tls/wire/suite_list.h"

namespace tazmir::fuzz {

// Made for these targets alone, and self-signed for "localhost": a P-256 key, and an RSA key of
// 1024 bits.
inline constexpr std::array<std::array<std::string_view, 2>, 2> kIdentities = {{
    {R"(-----BEGIN CERTIFICATE-----
MIIBlDCCATugAwIBAgIUG86XZEHBID1JOwKswRNYZeGR2vgwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTIyODIwMzI1NVoYDzIxMjYxMjA0
MjAzMjU1WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASjrrDNTFLmOE1CW6kMdR0FdiBLoH5s2neLuX3pKkiRA8LSLk8Uu/2D
REutCSJ73NVXmzSLQ+IvlyTy21Bmm7Xmo2kwZzAdBgNVHQ4EFgQU0c791BM92Vty
Y9VJShJJupKi42wwHwYDVR0jBBgwFoAU0c791BM92VtyY9VJShJJupKi42wwDwYD
VR0TAQH/BAUwAwEB/zAUBgNVHREEDTALgglsb2NhbGhvc3QwCgYIKoZIzj0EAwID
RwAwRAIgYaemGImLNS6w+RpxnXWpBW5IgqAAS/x1EJ2SEi//92ICIEvKq8SIqGF2
1Z0TdJ74/3q+eldiunsTRY7sQpcSG1zM
-----END CERTIFICATE-----)",
     R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgbpWUv7JB53l/zbX4
DTJtSN0lE6yrIOe5OCCzc+eF2OahRANCAASjrrDNTFLmOE1CW6kMdR0FdiBLoH5s
2neLuX3pKkiRA8LSLk8Uu/2DREutCSJ73NVXmzSLQ+IvlyTy21Bmm7Xm
-----END PRIVATE KEY-----)"},
    {R"(-----BEGIN CERTIFICATE-----
MIICHDCCAYWgAwIBAgIUBS6SpZT/bNeRZx1F4RJyUTVGstYwDQYJKoZIhvcNAQEL
BQAwFDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTIyODIwMzI1NVoYDzIxMjYx
MjA0MjAzMjU1WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwgZ8wDQYJKoZIhvcNAQEB
BQADgY0AMIGJAoGBALG64Br/WI9wd5GG7yyCEnDp97Z9uXE1daC3SDPvRUhZVjkY
57jSkZQ34vaHUawqXmhNwvlJiWfFSMmSkMC0JQ6uSG+voxm7Kqr8Z0DQpN88iGxU
U2fjDGn0FsouT1IBOODeG4/ocPKbWBxGHV4WQMHWVMQ1syeNrWcYG3wPPV8nAgMB
AAGjaTBnMB0GA1UdDgQWBBQheGMkmFwiR0cv1Uv6e8OloDpIpjAfBgNVHSMEGDAW
gBQheGMkmFwiR0cv1Uv6e8OloDpIpjAPBgNVHRMBAf8EBTADAQH/MBQGA1UdEQQN
MAuCCWxvY2FsaG9zdDANBgkqhkiG9w0BAQsFAAOBgQCkG34KFsM6jyCfuX4w3/f7
+uPVLDBEJTy4Wed06i5VUCwHbGnjjGDSZFc3+En1ylulv9iw8PL1jItGmYZAab/Y
pUZT39S0S+MVd79Ka/DPMM+K7xpuocwXoRdZsC3645nM9nHeOhTT4Icsil8p2AYM
fZXC0wWk2vwjGaGMpOVmvg==
-----END CERTIFICATE-----)",
     R"(-----BEGIN PRIVATE KEY-----
MIICdwIBADANBgkqhkiG9w0BAQEFAASCAmEwggJdAgEAAoGBALG64Br/WI9wd5GG
7yyCEnDp97Z9uXE1daC3SDPvRUhZVjkY57jSkZQ34vaHUawqXmhNwvlJiWfFSMmS
kMC0JQ6uSG+voxm7Kqr8Z0DQpN88iGxUU2fjDGn0FsouT1IBOODeG4/ocPKbWBxG
HV4WQMHWVMQ1syeNrWcYG3wPPV8nAgMBAAECgYEAhLOYgu/nCuqZjEIosJ3J8R7w
gwSqgpm84ywWMBjWLSfvFiC/W6N1aSq1PwdYdukHpm9xRbqfaqjGKSNTC182TtpQ
WDWKx8+bccRBC4oUMyIijLl9q3cPKmk7lPAEa/tjdsg2vhj59J/i6hDs3xl/ffWY
50MSQ/rCMGft6fywrjECQQDVT3fsitcPUUtGkvcy7QpGRJvIEMs86f+x6ClPh90f
8GRnCtHs0TRHbmlRSnX7OFWtLX+Bq0DLQMPj4GTOrRMvAkEA1UyDsYWQNRrspads
DNQ/wkz3LENBcSEde2k/gZdaAuOOcqxdvjmjux6zeaEjThCCG2ZuRM8AdQl54O+n
/NjViQJBALx0FRNaJl5WCBc1yEepvCYQf0Dl9Wi/ozNeVQD6m5WYIFwY5xY+Td29
4jX7fviP8MGrLLc2wWvQsEAnA2jE5+kCQCoG7nfe+kAMcw5cw6RvebSeF6GoCs/w
l2+GmFW/baPeFGYx4jKmBsXK0dAoWN170Tb24sk6BDwLRvF0JyRh0QkCQDYAW0XM
7TFMMYVPCpLVOy02TRkrLAiNMIr8l029/g4U/to9lAhqTVQs86WL04Bt4kZkG1wi
OuLuHtlNTEH64+M=
-----END PRIVATE KEY-----)"},
}};

// Each is read once; none is changed after.
[[nodiscard]] inline TVxCertificatePtr Identity(size_t index) {
  static const std::array<TVxCertificatePtr, kIdentities.size()> identities = [] {
    std::array<TVxCertificatePtr, kIdentities.size()> loaded;
    for (size_t i = 0; i < loaded.size(); ++i) {
      const auto& [certificate_pem, key_pem] = kIdentities[i];
      loaded[i] = std::make_shared<TVxCertificate>();
      loaded[i]->Load(AsBytes(certificate_pem));
      TVxKey key;
      key.Load(AsBytes(key_pem));
      loaded[i]->GetKey().Assign(key);
    }
    return loaded;
  }();
  return identities[index % identities.size()];
}

using enum TVxSSLProtocol;
inline constexpr std::array<TVxSSLProtocols, 8> kProtocolChoices = {{
    {spSsl3, spTls1, spTls11, spTls12, spTls13},
    {spTls13},
    {spTls12},
    {spTls12, spTls13},
    {spTls1, spTls11},
    {spSsl3},
    {spTls11, spTls12},
    {spSsl3, spTls1},
}};

// Options of every end: all versions of the choice, and every suite.
[[nodiscard]] inline TVxSecurityOptions BaseOptions(TVxSSLConnectionEnd end, uint8_t choice) {
  TVxSecurityOptions options;
  options.ConnectionEnd = end;
  options.Protocols = kProtocolChoices[choice % kProtocolChoices.size()];
  options.CipherSuites = DefaultCipherSuites(false).GetCipherAlgorithms();
  return options;
}

// Starts the handshake, hands over the peer's bytes and processes every record that they hold.
// Once the handshake is over, sends data and shuts down. Only the library's refusals may end it.
inline void Play(TVxSecurityOptions options, ByteView peer_bytes) {
  AllowRefusal([&] {
    TProtocolEngine engine(std::move(options));
    TBytes output;
    engine.StartHandshake();
    engine.TakeOutput(output);

    TRecordMessage input;
    input.Append(peer_bytes);
    for (;;) {
      const TProtocolEngine::TResult result = engine.ProcessRecord(input);
      engine.TakeOutput(output);
      if (result.status != TVxSSLStatus::ssOK) break;
    }
    if (engine.Handshake().IsHandshaking()) return;
    engine.Send(AsBytes(std::string_view("ping")));
    engine.Shutdown();
    engine.TakeOutput(output);
  });
}

}  // namespace tazmir::fuzz
