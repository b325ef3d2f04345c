"""An identity provider for the sign-in tests, served over TLS on loopback.

    identity_provider.py CERTIFICATE KEY LOG [--deny] [--answer=KIND] [--token-delay=SECONDS]

It prints its port, then serves until it is killed. oauthlib checks every request. Each request is
appended to LOG as one JSON line. The answer of the token endpoint is oauthlib's, unless KIND is
"error" (200 with an error member), "empty" (200 without a body) or "form" (form text).
"""

import argparse
import http.server
import json
import ssl
import sys
import threading
import time
import urllib.parse
from types import SimpleNamespace

from oauthlib.oauth2 import RequestValidator, WebApplicationServer

CLIENT_ID = "7c3e9b20-4f6a-4d1e-9a85-02b7c6d4e913"
CLIENT_SECRET = "Hq7Zp~Wm3Nc9Lx2Rv.Tb8Ky4Fs.Jd6-Gw1Pe5Mzo"
CODE = "Co&de+/é="  # Takes every kind of escape on its way back.
REFRESH_TOKEN = "0.AB-c_d+e%2F,f/g:h\\é"


class Validator(RequestValidator):
    def __init__(self):
        self.codes = {}

    def validate_client_id(self, client_id, request, *args, **kwargs):
        return client_id == CLIENT_ID

    def validate_redirect_uri(self, client_id, redirect_uri, request, *args, **kwargs):
        return urllib.parse.urlsplit(redirect_uri).hostname == "localhost"

    def validate_response_type(self, client_id, response_type, client, request, *args, **kwargs):
        return response_type == "code"

    def validate_scopes(self, client_id, scopes, client, request, *args, **kwargs):
        return scopes[0] == "offline_access" and scopes[1].endswith("/user_impersonation")

    def save_authorization_code(self, client_id, code, request, *args, **kwargs):
        code["code"] = CODE
        self.codes[CODE] = (request.redirect_uri, request.scopes)

    def authenticate_client(self, request, *args, **kwargs):
        if (request.client_id, request.client_secret) != (CLIENT_ID, CLIENT_SECRET):
            return False
        request.client = SimpleNamespace(client_id=CLIENT_ID)
        return True

    def validate_code(self, client_id, code, client, request, *args, **kwargs):
        if code not in self.codes:
            return False
        request.scopes = self.codes[code][1]
        request.user = "user"
        return True

    def confirm_redirect_uri(self, client_id, code, redirect_uri, client, request, *a, **k):
        return self.codes[code][0] == redirect_uri

    def validate_grant_type(self, client_id, grant_type, client, request, *args, **kwargs):
        return grant_type == "authorization_code"

    def save_bearer_token(self, token, request, *args, **kwargs):
        pass

    def invalidate_authorization_code(self, client_id, code, request, *args, **kwargs):
        del self.codes[code]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("certificate")
    parser.add_argument("key")
    parser.add_argument("log")
    parser.add_argument("--deny", action="store_true")
    parser.add_argument("--answer", default="oauthlib")
    parser.add_argument("--token-delay", type=float, default=0)
    options = parser.parse_args()

    server = WebApplicationServer(Validator(), refresh_token_generator=lambda _: REFRESH_TOKEN)
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def record(self, body=""):
            with lock, open(options.log, "a", encoding="utf-8") as log:
                entry = {"method": self.command, "path": self.path, "body": body,
                         "headers": dict(self.headers)}
                log.write(json.dumps(entry) + "\n")

        def answer(self, status, headers, body):
            self.send_response(status)
            for name, value in headers.items():
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            self.record()
            uri = "https://localhost" + self.path
            if options.deny:
                query = urllib.parse.parse_qs(urllib.parse.urlsplit(uri).query)
                target = query["redirect_uri"][0] + "?error=access_denied&error_description="
                target += "User+declined%20consent&state=" + urllib.parse.quote(query["state"][0])
                return self.answer(302, {"Location": target}, b"")
            scopes, credentials = server.validate_authorization_request(uri)
            headers, body, status = server.create_authorization_response(
                uri, scopes=scopes, credentials=credentials)
            self.answer(status, headers, (body or "").encode())

        def do_POST(self):
            body = self.rfile.read(int(self.headers["Content-Length"])).decode()
            self.record(body)
            time.sleep(options.token_delay)
            if options.answer == "redirect" and self.server is httpd:
                location = f"http://127.0.0.1:{plain.server_address[1]}{self.path}"
                return self.answer(307, {"Location": location}, b"")
            headers, answer, status = server.create_token_response(
                "https://localhost" + self.path, "POST", body, dict(self.headers))
            if options.answer == "error":
                status, answer = 200, json.dumps({"error": "invalid_grant"})
            elif options.answer == "empty":
                status, answer = 200, ""
            elif options.answer == "form" and status == 200:
                token = json.loads(answer)["refresh_token"]
                answer = "token_type=Bearer&refresh_token=" + urllib.parse.quote_plus(token)
            elif status == 200:
                answer = answer.replace("/", "\\/")  # JSON may escape it; \u00e9 stays escaped.
            self.answer(status, headers, answer.encode())

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.certificate, options.key)
    httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    print(httpd.server_address[1], flush=True)
    httpd.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
