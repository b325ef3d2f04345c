// Short names of the cipher classes, for the rows of the tables in this folder.
#pragma once

#include "security/crypto/cipher/blowfish.h"
#include "security/crypto/cipher/cast128.h"
#include "security/crypto/cipher/chacha20_poly1305.h"
#include "security/crypto/cipher/des.h"
#include "security/crypto/cipher/rc2.h"
#include "security/crypto/cipher/rc4.h"
#include "security/crypto/cipher/rijndael.h"

namespace tazmir::cipher_classes {

// Each constant is a function that makes a new cipher object when called, so a constexpr table row
// can hold it; CipherFactory sets the mode afterwards. Key length is no part of it: the rows for
// 16, 24 and 32 bytes share kAes.
inline constexpr TSymmetricAlgorithmClass kAes = NewCipher<TCipher_Rijndael>;
inline constexpr TSymmetricAlgorithmClass kBlowfish = NewCipher<TCipher_Blowfish>;
inline constexpr TSymmetricAlgorithmClass kCast128 = NewCipher<TCipher_Cast128>;
inline constexpr TSymmetricAlgorithmClass kChaCha20 = NewCipher<TCipher_Chacha20Poly1305>;
// Single DES; Triple DES has a class of its own.
inline constexpr TSymmetricAlgorithmClass kDes = NewCipher<TCipher_1DES>;
inline constexpr TSymmetricAlgorithmClass kRc2 = NewCipher<TCipher_RC2>;
inline constexpr TSymmetricAlgorithmClass kRc4 = NewCipher<TCipher_RC4>;
inline constexpr TSymmetricAlgorithmClass kTripleDes = NewCipher<TCipher_3DES>;

}  // namespace tazmir::cipher_classes
