"""signin against an identity provider on oauthlib, with stand-ins for the browser and a proxy.

The sign-in keeps the interpreter lock while it waits, so every peer is a process of its own. Its
redirect ports are fixed: these tests must not run beside another sign-in. Connections of other
programs may hold any of the ports a while, as on a user's machine, so no test counts on one port.
"""

import contextlib
import errno
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

from support import DatabaseTest, db, hold_signin_ports

HERE = Path(__file__).parent / "signin"
sys.path.insert(0, str(HERE))
import identity_provider as provider  # noqa: E402

PORTS = (56150, 57448, 59317, 61466, 62204)
LOOPBACK = ("127.0.0.1", "::1")
FOLDER = tempfile.TemporaryDirectory()
PKI = Path(FOLDER.name)


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, capture_output=True)


def issue(name, host, authority):
    """A certificate for `host` signed by `authority`, and its key."""
    key, request, certificate = (PKI / f"{name}.{suffix}" for suffix in ("key", "csr", "pem"))
    extensions = PKI / f"{name}.ext"
    extensions.write_text(f"subjectAltName=DNS:{host}\nextendedKeyUsage=serverAuth\n")
    openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", key, "-out", request, "-subj", f"/CN={host}")
    openssl("x509", "-req", "-in", request, "-CA", PKI / f"{authority}.pem", "-CAkey",
            PKI / f"{authority}.key", "-CAcreateserial", "-days", "2", "-out", certificate,
            "-extfile", extensions)
    return certificate, key


def setUpModule():
    global PORTS_LOCK
    PORTS_LOCK = hold_signin_ports()
    for authority in "root", "rogue":
        openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                "-keyout", PKI / f"{authority}.key", "-out", PKI / f"{authority}.pem", "-days", "2",
                "-subj", f"/CN={authority}", "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign")
    global TRUSTED, WRONG_HOST, UNTRUSTED
    TRUSTED = issue("trusted", "localhost", "root")
    WRONG_HOST = issue("wrong-host", "elsewhere.example", "root")
    UNTRUSTED = issue("untrusted", "localhost", "rogue")
    # Read once, at the first TLS connection of the process.
    os.environ["SSL_CERT_FILE"] = str(PKI / "root.pem")
    os.environ["DYNAMICS365_LANDING_URL"] = "https://landing.example/"


def tearDownModule():
    FOLDER.cleanup()
    PORTS_LOCK.close()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def occupy(*ports, address="127.0.0.1"):
    sockets = []
    try:
        for port in ports:
            sockets.append(socket.socket(socket.AF_INET6 if ":" in address else socket.AF_INET))
            sockets[-1].setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # As the listener.
            sockets[-1].bind((address, port))
            sockets[-1].listen()
    except OSError:
        for taken in sockets:
            taken.close()
        raise
    return sockets


def first_free_port():
    """The port that a sign-in would take now: the first that both loopback addresses can bind."""
    for port in PORTS:
        try:
            for address in LOOPBACK:
                occupy(port, address=address)[0].close()
            return port
        except OSError as error:
            if error.errno != errno.EADDRINUSE:
                raise
    raise AssertionError("every sign-in port is held")


def own_sockets_on(ports):
    """The sockets of this process that listen on one of `ports` or hold a connection from one."""
    own = set()
    for descriptor in os.listdir("/proc/self/fd"):
        with contextlib.suppress(FileNotFoundError):  # The listing's own.
            target = os.readlink(f"/proc/self/fd/{descriptor}")
            own.update(re.findall(r"^socket:\[(\d+)\]$", target))
    found = []
    for table in "tcp", "tcp6":
        for line in Path(f"/proc/net/{table}").read_text().splitlines()[1:]:
            fields = line.split()
            port = int(fields[1].rpartition(":")[2], 16)
            if port in ports and fields[9] in own:
                found.append((table, port))
    return found


class SignInTest(DatabaseTest):
    def setUp(self):
        super().setUp()
        self.folder = self.temporary_folder()
        self.requests_log = self.folder / "requests.log"
        self.browser_log = self.folder / "browser.json"
        self.browse()
        os.environ["BROWSER"] = str(HERE / "browser.py")
        os.environ["DYNAMICS365_IDENTITY_HOST"] = "localhost:1"  # Until a provider starts.
        self.addCleanup(self.check_nothing_is_left, self.threads_and_sockets())

    def tearDown(self):
        for name in "BROWSER", "SIGNIN_BROWSER", "DYNAMICS365_IDENTITY_HOST":
            os.environ.pop(name, None)
        super().tearDown()

    # --- Peers

    def browse(self, **settings):
        settings = {"ca": str(PKI / "root.pem"), "log": str(self.browser_log), **settings}
        os.environ["SIGNIN_BROWSER"] = json.dumps(settings)

    def start_provider(self, *options, identity=None):
        certificate, key = identity or TRUSTED
        process = subprocess.Popen(
            ["/usr/bin/python3", HERE / "identity_provider.py", certificate, key,
             self.requests_log, *options], stdout=subprocess.PIPE, text=True)
        self.addCleanup(process.stdout.close)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        os.environ["DYNAMICS365_IDENTITY_HOST"] = f"localhost:{process.stdout.readline().strip()}"

    def start_proxy(self, user, password):
        port = free_port()
        log = self.folder / "proxy.log"
        configuration = self.folder / "tinyproxy.conf"
        configuration.write_text(
            f'Port {port}\nListen 127.0.0.1\nTimeout 30\nLogFile "{log}"\nLogLevel Connect\n'
            f"Allow 127.0.0.1\nBasicAuth {user} {password}\n")
        process = subprocess.Popen(["tinyproxy", "-d", "-c", configuration],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        for _ in range(100):
            with socket.socket() as probe:
                if probe.connect_ex(("127.0.0.1", port)) == 0:
                    return port, log
            time.sleep(0.05)
        self.fail("the proxy did not start")

    def requests(self):
        if not self.requests_log.exists():
            return []
        lines = self.requests_log.read_text(encoding="utf-8").splitlines()
        return [json.loads(line) for line in lines]

    def visits(self):
        """What the browser saw, once it has finished."""
        return json.loads(self.browser_page())

    def browser_page(self):
        for _ in range(200):
            if self.browser_log.exists():
                return self.browser_log.read_text(encoding="utf-8")
            time.sleep(0.05)
        self.fail("the browser did not finish")

    # --- Checks

    @staticmethod
    def threads_and_sockets():
        sockets = 0
        for descriptor in os.listdir("/proc/self/fd"):
            try:
                sockets += os.readlink(f"/proc/self/fd/{descriptor}").startswith("socket:")
            except FileNotFoundError:
                pass  # The listing's own.
        return len(os.listdir("/proc/self/task")), sockets

    def check_nothing_is_left(self, before):
        self.assertEqual(self.threads_and_sockets(), before)
        self.assertEqual(own_sockets_on(PORTS), [])

    def assert_keeps_secrets(self, error, *more):
        for text in str(error), repr(error):
            for secret in (provider.CLIENT_SECRET, provider.CODE, provider.REFRESH_TOKEN,
                           urllib.parse.quote(provider.CODE, safe=""), *more):
                self.assertNotIn(secret, text)

    def sign_in(self, error_class, message=None, *text, **keys):
        keys.setdefault("Server", "org.example")
        with self.raises(error_class, message) as caught:
            db.signin(*text, **keys)
        self.assert_keeps_secrets(caught.exception, keys.get("ProxyPassword", "\0"))
        return str(caught.exception)

    # --- The road

    def test_curl_as_browser_gets_the_exact_token_which_connect_hands_on(self):
        self.start_provider()
        script = self.folder / "curl-browser"
        descriptors = self.folder / "descriptors"
        script.write_text(
            f'#!/bin/sh\nls -l /proc/$$/fd > {descriptors}\n'
            f'exec curl -sSL --cacert "$SSL_CERT_FILE" -o {self.browser_log} "$1"\n')
        script.chmod(0o755)
        os.environ["BROWSER"] = str(script)

        token = db.signin("Timeout=20000", Server="https://org.example/main.aspx")
        self.assertEqual(token, {"Refresh Token": provider.REFRESH_TOKEN})

        authorize, exchange = self.requests()
        path, _, query = authorize["path"].partition("?")
        self.assertEqual(path, "/common/oauth2/v2.0/authorize")
        asked = dict(urllib.parse.parse_qsl(query, strict_parsing=True))
        self.assertEqual(len(asked.pop("state")), 22)
        # The first port, unless the system lent it to a connection meanwhile.
        redirect_uri = asked.pop("redirect_uri")
        self.assertIn(redirect_uri, [f"http://localhost:{port}" for port in PORTS])
        self.assertEqual(asked, {
            "response_type": "code", "prompt": "consent", "client_id": provider.CLIENT_ID,
            "scope": "offline_access https://org.example/user_impersonation"})
        self.assertEqual(exchange["path"], "/common/oauth2/v2.0/token")
        self.assertEqual(dict(urllib.parse.parse_qsl(exchange["body"], strict_parsing=True)), {
            "grant_type": "authorization_code", "client_id": provider.CLIENT_ID,
            "client_secret": provider.CLIENT_SECRET, "redirect_uri": redirect_uri,
            "code": provider.CODE})
        headers = exchange["headers"]
        self.assertEqual(headers["User-Agent"], "Tazmir Nerrivox for Dynamics 365")
        self.assertEqual(headers["Content-Type"], "application/x-www-form-urlencoded;charset=utf-8")

        self.assertIn("content='10;url=https://landing.example/'", self.browser_page())
        self.assertNotIn("socket:", descriptors.read_text())

        self.engine.start_log()
        db.connect(Authentication="OAuth", Server=self.path, **token).close()
        (text,) = self.engine.calls("SetConnectionString")
        sent = f"Authentication Type=RefreshToken;Refresh Token={provider.REFRESH_TOKEN};"
        self.assertIn(sent, text)

    def test_the_readme_example_signs_in_and_connects(self):
        readme = (Path(__file__).resolve().parents[2] / "README.md").read_text(encoding="utf-8")
        (example,) = [block for block in re.findall(r"^```python\n(.*?)^```$", readme,
                                                    re.MULTILINE | re.DOTALL) if "signin(" in block]
        self.start_provider()
        self.engine.start_log()
        names = {"dynamics365": db}
        exec(example.replace("https://myorg.crm.dynamics.com", str(self.path)), names)
        names["connection"].close()
        self.assertEqual(names["credentials"], {"Refresh Token": provider.REFRESH_TOKEN})
        (text,) = self.engine.calls("SetConnectionString")
        self.assertIn(f"Refresh Token={provider.REFRESH_TOKEN};", text)

    def test_visits_before_the_real_redirect_do_not_spoil_it(self):
        self.start_provider("--answer=form")
        decoys = ["head", "empty", "icon", "forged", "stateless", "refused-tls"]
        for tls in False, True:
            with self.subTest(tls=tls):
                self.browser_log.unlink(missing_ok=True)
                self.browse(before=decoys, tls=tls)
                self.assertEqual(db.signin(Server="org.example"),
                                 {"Refresh Token": provider.REFRESH_TOKEN})
                visits = self.visits()
                self.assertEqual([visit.get("url") for visit in visits][-2], "refused-tls")
                for visit in visits[1:]:
                    if "status" in visit:
                        self.assertEqual(visit["status"], 200)
                self.assertIn("Please return to the application.", visits[-1]["page"])

    def test_token_request_goes_through_the_proxy_or_not_at_all(self):
        self.start_provider()
        port, log = self.start_proxy("ann", "s3cret.proxy")
        proxy = {"ProxyServer": "127.0.0.1", "Proxy Port": port, "ProxyUser": "ann"}
        token = db.signin(Server="org.example", ProxyPassword="s3cret.proxy", **proxy)
        self.assertEqual(token, {"Refresh Token": provider.REFRESH_TOKEN})
        self.assertIn("Established connection to host \"localhost\"", log.read_text())

        self.visits()
        self.requests_log.unlink()
        self.browser_log.unlink()
        self.sign_in(db.ProgrammingError, None, ProxyPassword="wrong", **proxy)
        self.assertEqual([request["method"] for request in self.requests()], ["GET"])

        # A proxy that cannot be reached is not gone around either.
        self.visits()
        self.requests_log.unlink()
        self.browser_log.unlink()
        self.sign_in(db.ProgrammingError, None, **{**proxy, "Proxy Port": free_port()})
        self.assertEqual([request["method"] for request in self.requests()], ["GET"])

    def test_provider_that_cannot_be_trusted_gets_no_code_and_no_secret(self):
        self.browse(ca=None)
        for identity in UNTRUSTED, WRONG_HOST:
            with self.subTest(identity=identity[0].name):
                self.requests_log.unlink(missing_ok=True)
                self.start_provider(identity=identity)
                self.sign_in(db.ProgrammingError)
                self.assertEqual([request["method"] for request in self.requests()], ["GET"])

    def test_token_request_is_not_sent_on_elsewhere(self):
        self.start_provider("--answer=redirect")
        self.sign_in(db.ProgrammingError, "Temporary Redirect")
        self.assertEqual([request["method"] for request in self.requests()], ["GET", "POST"])

    def test_errors_of_the_provider(self):
        malformed = "Malformed authorization response"
        for options, environment, message in [
            (["--deny"], {}, "Aauthorization error: access denied\r\nUser declined consent"),
            ([], {"answer": "error=server_error&error_description=%E2%82%AC+a%20b&state={state}"},
             "Aauthorization error: server error\r\n\u20ac a b"),
            ([], {"answer": "error=x&state={state}"}, "Aauthorization error: \r\nx"),
            ([], {"answer": "error=bad%zz&state={state}"}, malformed),
            ([], {"answer": "error=x&error_description=%E&state={state}"}, malformed),
            ([], {"answer": "state={state}&code="}, malformed),
            (["--answer=error"], {}, "Aauthorization error: invalid_grant"),
            (["--answer=empty"], {}, malformed),
            ([], {"DYNAMICS365_CLIENT_SECRET": "not-the-secret"}, "Unauthorized"),
        ]:
            with self.subTest(options=options, environment=environment):
                self.browser_log.unlink(missing_ok=True)
                self.start_provider(*options)
                environment = dict(environment)
                answer = environment.pop("answer", None)
                self.browse(**({"answer": answer} if answer else {}))
                os.environ.update(environment)
                try:
                    self.sign_in(db.ProgrammingError, message)
                finally:
                    for name in environment:
                        del os.environ[name]

    # --- Ports and time

    def test_browser_comes_back_on_either_loopback_address(self):
        self.start_provider()
        for address in LOOPBACK:
            with self.subTest(address=address):
                self.browser_log.unlink(missing_ok=True)
                self.browse(listener=[address])
                self.assertEqual(db.signin(Server="org.example", Timeout=10000),
                                 {"Refresh Token": provider.REFRESH_TOKEN})
                self.visits()

    def test_taken_ports(self):
        self.start_provider()
        # The browser tries [::1] first, so a program that holds only that could take the code.
        for address in LOOPBACK:
            with self.subTest(held_on=address):
                self.requests_log.unlink(missing_ok=True)
                self.browser_log.unlink(missing_ok=True)
                held = first_free_port()
                (holder,) = occupy(held, address=address)
                try:
                    self.assertEqual(db.signin(Server="org.example", Timeout=10000),
                                     {"Refresh Token": provider.REFRESH_TOKEN})
                    self.visits()
                    holder.setblocking(False)
                    self.assertRaises(BlockingIOError, holder.accept)
                finally:
                    holder.close()
                query = urllib.parse.urlsplit(self.requests()[0]["path"]).query
                redirect_uri = urllib.parse.parse_qs(query)["redirect_uri"][0]
                later = PORTS[PORTS.index(held) + 1:]
                self.assertIn(redirect_uri, [f"http://localhost:{port}" for port in later])

        taken = []
        for port in PORTS:
            try:
                taken += occupy(port)
            except OSError as error:  # Unless another program holds it already.
                if error.errno != errno.EADDRINUSE:
                    raise
        started = time.monotonic()
        try:
            self.sign_in(db.OperationalError, "Cannot bind to address '127.0.0.1':\r\n"
                         "Address already in use.\r\nSocket Error Code: 98($62)")
        finally:
            for port in taken:
                port.close()
        self.assertLess(time.monotonic() - started, 1)

    def test_time_outs(self):
        os.environ["BROWSER"] = "true"
        started = time.monotonic()
        self.sign_in(db.OperationalError, "Server response timed out", Timeout=500)
        self.assertLess(time.monotonic() - started, 1.5)

        # The exchange is cut short, and its late report does not answer the next sign-in.
        self.start_provider("--token-delay=5")
        os.environ["BROWSER"] = str(HERE / "browser.py")
        started = time.monotonic()
        self.sign_in(db.OperationalError, "Server response timed out", Timeout=1500)
        self.assertLess(time.monotonic() - started, 4)
        self.visits()
        os.environ["BROWSER"] = "true"
        self.sign_in(db.OperationalError, "Server response timed out", Timeout=300)

        self.browser_log.unlink()
        self.start_provider()
        self.browse(delay=1.5)
        os.environ["BROWSER"] = str(HERE / "browser.py")
        self.assertEqual(db.signin(Server="org.example", Timeout=0),
                         {"Refresh Token": provider.REFRESH_TOKEN})
        self.visits()
