"""The cryptographic primitives beside `openssl speed`, in runs per second of processor time.

A run of a cipher or a hash covers 16 KiB. A figure is a row of FIGURES here and a row of the same
name in crypto.cpp.
"""

import subprocess
import sys
from pathlib import Path

SECONDS = "1"
ROUNDS = 3
RECORD_SIZE = 16384


def openssl_speed(*arguments):
    """The fields of the result line, which starts with "+F"."""
    command = ["openssl", "speed", "-mr", "-seconds", SECONDS, *arguments]
    output = subprocess.check_output(command, stderr=subprocess.DEVNULL, text=True)
    return next(line for line in output.splitlines() if line.startswith("+F")).split(":")


def records(algorithm):
    """The peer's figure for a cipher or a hash."""
    arguments = "-bytes", str(RECORD_SIZE), "-evp", algorithm
    return lambda: float(openssl_speed(*arguments)[-1]) / RECORD_SIZE


def operations(algorithm, verifying=False):
    """The peer's figure for a public-key algorithm: with the private key, or else verifying."""
    return lambda: float(openssl_speed(algorithm)[4 if verifying else 3])


FIGURES = {
    "aes-128-gcm": records("aes-128-gcm"),
    "chacha20-poly1305": records("chacha20-poly1305"),
    "sha256": records("sha256"),
    "x25519": operations("ecdhx25519"),
    "ecdsa-p256-sign": operations("ecdsap256"),
    "ecdsa-p256-verify": operations("ecdsap256", verifying=True),
    "rsa-2048-sign": operations("rsa2048"),
    "rsa-2048-verify": operations("rsa2048", verifying=True),
}


def main():
    program = Path(sys.argv[1]) / "bench_crypto"
    for name in sys.argv[2:] or FIGURES:
        # The two sides take turns, and each keeps its best round.
        ours = peer = 0.0
        for _ in range(ROUNDS):
            ours = max(ours, float(subprocess.check_output([program, name, SECONDS])))
            peer = max(peer, FIGURES[name]())
        print(f"{name} {ours:.0f} {peer:.0f} {ours / peer:.2f}", flush=True)


if __name__ == "__main__":
    main()
