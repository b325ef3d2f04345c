"""The stored form of an encrypted value, on hashlib and the cryptography package.

Reads lines of "cipher digest envelope"; prints the value in each, and a new envelope of that value.
"""

import hashlib
import os
import struct
import sys
import warnings

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

warnings.simplefilter("ignore")
DIGESTS = ["sha1", "md5", "sha256", "sha512"]
KEY = b"".join(hashlib.new(name, "pässword".encode("utf-16-le")).digest() for name in DIGESTS)
CIPHERS = [
    algorithms.TripleDES(KEY[:24]),
    algorithms.Blowfish(KEY[:32]),
    algorithms.AES(KEY[:16]),
    algorithms.AES(KEY[:24]),
    algorithms.AES(KEY[:32]),
    algorithms.CAST5(KEY[:16]),
    algorithms.ARC4(KEY[:32]),
]


def xor(a, b):
    return bytes(x ^ y for x, y in zip(a, b))


def block_size(algorithm):
    return getattr(algorithm, "block_size", 256) // 8


def cbc(algorithm, iv, data, encrypt):
    """CBC in which a short last block is XORed with the encrypted chaining value."""
    size = block_size(algorithm)
    if isinstance(algorithm, algorithms.ARC4):
        forward = backward = Cipher(algorithm, None).encryptor()
    else:
        cipher = Cipher(algorithm, modes.ECB())
        forward, backward = cipher.encryptor(), cipher.decryptor()
    chain, result = iv.ljust(size, b"\0"), b""
    for block in (data[i : i + size] for i in range(0, len(data), size)):
        if len(block) < size:
            result += xor(block, forward.update(chain))
        elif encrypt:
            chain = forward.update(xor(block, chain))
            result += chain
        else:
            result += xor(backward.update(block), chain)
            chain = block
    return result


for line in sys.stdin:
    cipher, digest, envelope = line.split()
    algorithm, envelope = CIPHERS[int(cipher)], bytes.fromhex(envelope)
    digest_of = lambda data: hashlib.new(DIGESTS[int(digest)], data).digest()
    digest_size = len(digest_of(b""))

    body = cbc(algorithm, envelope[16:24], envelope[24:-digest_size], encrypt=False)
    value = body[8 : 8 + struct.unpack_from("<I", body, 4)[0]]
    assert digest_of(value) == envelope[-digest_size:]

    iv = os.urandom(8)
    fill = block_size(algorithm) - (8 + len(value) + digest_size) % block_size(algorithm)
    body = struct.pack("<II", 0, len(value)) + value + os.urandom(fill)
    sealed = envelope[:16] + iv + cbc(algorithm, iv, body, encrypt=True) + digest_of(value)
    assert len(sealed) == len(envelope)
    print(value.decode(), sealed.hex())
