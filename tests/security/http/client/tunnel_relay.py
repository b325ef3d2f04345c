# A web script that carries TCP streams for the HTTP tunnel. Its first connect fails, and every
# answer comes in chunks of three bytes. Prints its port, then serves until its input closes.
import select
import socket
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

lock = threading.Lock()
state = {"connects": 0, "next_port": 5000}
tunnels = {}  # by id: [port, socket, closed event]
by_port = {}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for i in range(0, len(body), 3):
            piece = body[i : i + 3]
            self.wfile.write(b"%X\r\n%s\r\n" % (len(piece), piece))
            self.wfile.flush()
        self.wfile.write(b"0\r\n\r\n")

    def do_GET(self):
        self.serve(b"")

    def do_POST(self):
        self.serve(self.rfile.read(int(self.headers.get("Content-Length", "0"))))

    def serve(self, body):
        q = {k: v[0] for k, v in parse_qs(urlparse(self.path).query).items()}
        action = q["a"]
        if action == "c":
            with lock:
                state["connects"] += 1
                first = state["connects"] == 1
            if first:
                return self.answer(b"ER:the first attempt fails")
            target = socket.create_connection((q["s"], int(q["p"])))
            closed = threading.Event()
            with lock:
                port = state["next_port"]
                state["next_port"] += 1
                tunnels[q["id"]] = [port, target, closed]
                by_port[port] = tunnels[q["id"]]
            closed.wait(60)
            return self.answer(b"OK:")
        if action == "t":
            with lock:
                tunnel = tunnels.get(q["id"])
            if not tunnel:
                return self.answer(b"ER:not connected")
            return self.answer(b"OK:%d\n%d\n" % (tunnel[0], 20))
        with lock:
            tunnel = by_port.get(int(q["port"]))
        if not tunnel:
            return self.answer(b"ER:no such tunnel")
        target = tunnel[1]
        if action == "w":
            target.sendall(body)
            return self.answer(b"OK:")
        if action == "r":
            return self.answer(b"OK:" + target.recv(65536))
        if action == "s":
            ready = select.select([target], [], [], 1)[0]
            return self.answer(b"OK:" if ready else b"ER:nothing yet")
        if action == "l":
            return self.answer(b"OK:")
        if action == "x":
            target.close()
            tunnel[2].set()
            return self.answer(b"OK:")
        self.answer(b"ER:unknown action")


class Server(ThreadingHTTPServer):
    daemon_threads = True

    # The tunnel gives up its long connect request when it closes.
    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


server = Server(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
print(state["connects"], flush=True)
