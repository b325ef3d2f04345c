"""TLS 1.3 over loopback beside Python's ssl, each side a client and a server of its own.

Both sides use X25519 and a P-256 certificate that a root of the run issued. "bulk" is megabytes a
second that a client sends with AES-128-GCM; "handshakes" is full handshakes a second, each on a
new connection with one byte each way. Both are measured on the wall clock, with the server in
another thread (ours) or another process (the peer's).
"""

import os
import socket
import ssl
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SECONDS = "2"
ROUNDS = 3
CHUNK = 1 << 20

# OpenSSL picks the TLS 1.3 suite from its configuration alone.
OPENSSL_CONFIGURATION = """
openssl_conf = start
[start]
ssl_conf = ssl
[ssl]
system_default = defaults
[defaults]
Ciphersuites = TLS_AES_128_GCM_SHA256
Groups = X25519
"""


def make_pki(folder):
    """A root, and a P-256 leaf for localhost that it issued: the leaf, its key and the root."""

    def run(*arguments):
        subprocess.run(["openssl", *arguments], cwd=folder, check=True, capture_output=True)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "root.key", "-out", "root.pem", "-subj", "/CN=Root")
    run("req", *ec, "-keyout", "leaf.key", "-out", "leaf.csr", "-subj", "/CN=localhost")
    (folder / "leaf.ext").write_text(
        "subjectAltName=DNS:localhost\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n"
    )
    run("x509", "-req", "-in", "leaf.csr", "-CA", "root.pem", "-CAkey", "root.key",
        "-CAcreateserial", "-days", "2", "-extfile", "leaf.ext", "-out", "leaf.pem")
    return [str(folder / name) for name in ("leaf.pem", "leaf.key", "root.pem")]


def serve(figure, certificate, key):
    """The peer's server: prints its port, then serves clients until its input closes."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_3
    context.load_cert_chain(certificate, key)
    context.num_tickets = 0
    listener = socket.create_server(("127.0.0.1", 0))
    print(listener.getsockname()[1], flush=True)
    buffer = bytearray(CHUNK)
    while True:
        connection, _ = listener.accept()
        connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with context.wrap_socket(connection, server_side=True) as tls:
            while True:
                count = tls.recv_into(buffer)
                if count == 0 or buffer[count - 1] == 0:
                    break
            tls.sendall(b"\0")


def measure(figure, seconds, certificate, key, root):
    """The peer's figure, against a server in another process."""
    server = subprocess.Popen(
        [sys.executable, "-I", __file__, "serve", figure, certificate, key],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
    )
    try:
        port = int(server.stdout.readline())
        context = ssl.create_default_context(cafile=root)
        context.minimum_version = ssl.TLSVersion.TLSv1_3

        def connect():
            plain = socket.create_connection(("127.0.0.1", port))
            plain.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            tls = context.wrap_socket(plain, server_hostname="localhost")
            assert tls.cipher()[0] == "TLS_AES_128_GCM_SHA256", tls.cipher()
            return tls

        if figure == "bulk":
            chunk = b"\x5a" * CHUNK
            with connect() as tls:
                tls.sendall(chunk)
                start, sent = time.monotonic(), 0
                while time.monotonic() - start < seconds:
                    tls.sendall(chunk)
                    sent += len(chunk)
                tls.sendall(b"\0")
                assert tls.recv(1) == b"\0"
                return (sent + 1) / (time.monotonic() - start)
        start, count = time.monotonic(), 0
        while time.monotonic() - start < seconds:
            with connect() as tls:
                tls.sendall(b"\0")
                assert tls.recv(1) == b"\0"
            count += 1
        return count / (time.monotonic() - start)
    finally:
        server.kill()
        server.wait()


FIGURES = {"bulk": 1e6, "handshakes": 1}  # And the unit each is shown in.


def main():
    if sys.argv[1] == "serve":
        return serve(*sys.argv[2:])
    if sys.argv[1] == "peer":
        return print(measure(sys.argv[2], float(SECONDS), *sys.argv[3:]))

    program = Path(sys.argv[1]) / "bench_tls"
    with tempfile.TemporaryDirectory() as folder:
        files = make_pki(Path(folder))
        configuration = Path(folder) / "openssl.cnf"
        configuration.write_text(OPENSSL_CONFIGURATION)
        environment = {**os.environ, "OPENSSL_CONF": str(configuration)}
        peer = [sys.executable, "-I", __file__, "peer"]
        for name in sys.argv[2:] or FIGURES:
            # The two sides take turns, and each keeps its best round.
            ours = theirs = 0.0
            for _ in range(ROUNDS):
                ours = max(ours, float(subprocess.check_output([program, name, SECONDS, *files])))
                output = subprocess.check_output([*peer, name, *files], env=environment)
                theirs = max(theirs, float(output))
            unit = FIGURES[name]
            print(f"{name} {ours / unit:.0f} {theirs / unit:.0f} {ours / theirs:.2f}", flush=True)


if __name__ == "__main__":
    main()
