# A hand-made WebSocket server on loopback, for what a well-behaved one never does. It answers one
# handshake with `head` ("{accept}" stands for the right value) followed by the bytes of `frames` in
# hex, in one write. With "stay" it then prints each frame that the client sends, as
# "opcode payload-in-hex", and echoes a close frame, until the client closes; with "leave" it closes
# at once; "later" holds `frames` back until the client's first frame, and then stays. With a
# certificate and its key it speaks TLS.
# Arguments: port head frames [stay|leave|later [certificate key]].
import base64
import hashlib
import socket
import ssl
import sys

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


def read_exactly(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def print_frames(conn, held_back):
    try:
        while True:
            first, second = read_exactly(conn, 2)
            length = second & 0x7F
            if length == 126:
                length = int.from_bytes(read_exactly(conn, 2), "big")
            elif length == 127:
                length = int.from_bytes(read_exactly(conn, 8), "big")
            key = read_exactly(conn, 4) if second & 0x80 else b"\0\0\0\0"
            payload = bytes(b ^ key[i % 4] for i, b in enumerate(read_exactly(conn, length)))
            print(first & 0x0F, payload.hex(), flush=True)
            conn.sendall(held_back)
            held_back = b""
            if first & 0x0F == 8:
                conn.sendall(bytes([0x88, len(payload)]) + payload)
    except (EOFError, ConnectionError):
        print("end", flush=True)


listener = socket.create_server(("127.0.0.1", int(sys.argv[1])))
print("ready", flush=True)
conn, _ = listener.accept()
if len(sys.argv) > 6:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[5], sys.argv[6])
    conn = context.wrap_socket(conn, server_side=True)
request = b""
while b"\r\n\r\n" not in request:
    request += conn.recv(4096)
key = next(line.split(b":", 1)[1].strip() for line in request.split(b"\r\n")
           if line.lower().startswith(b"sec-websocket-key:"))
accept = base64.b64encode(hashlib.sha1(key + GUID).digest()).decode()
head = sys.argv[2].replace("{accept}", accept).replace("\\r\\n", "\r\n")
mode = sys.argv[4] if len(sys.argv) > 4 else "leave"
frames = bytes.fromhex(sys.argv[3])
conn.sendall(head.encode() + (b"" if mode == "later" else frames))
if mode != "leave":
    print_frames(conn, frames if mode == "later" else b"")
conn.close()
