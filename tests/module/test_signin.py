"""What signin does before it needs a browser, and when none comes."""

import os
import tempfile

from support import TestCase, db, hold_signin_ports


def setUpModule():
    global PORTS_LOCK
    PORTS_LOCK = hold_signin_ports()


def tearDownModule():
    PORTS_LOCK.close()


class SignInArgumentsTest(TestCase):
    def setUp(self):
        self.addCleanup(os.environ.pop, "BROWSER", None)
        os.environ["BROWSER"] = "true"

    def test_arguments(self):
        for text, keys, error_class, message in [
            ((), {}, db.ProgrammingError, "Please specify Server before Sign in"),
            (("Server= ",), {}, db.ProgrammingError, "Please specify Server before Sign in"),
            (("Host=org",), {"Timeout": 50}, db.OperationalError, "Server response timed out"),
            ((), {"DataSource": "org", "OAuth2 Timeout": 50}, db.OperationalError,
             "Server response timed out"),
            ((1,), {}, db.ProgrammingError, "Invalid parametr type"),
            (("a", "b"), {}, db.ProgrammingError, "Invalid parametr type"),
            ((), {"Bogus": 1}, db.OperationalError, "Connection parameter name is unknown: Bogus"),
            ((), {"Timeout": "soon"}, db.OperationalError, None),
        ]:
            with self.subTest(text=text, keys=keys), self.raises(error_class, message):
                db.signin(*text, **keys)

    def test_browser_that_cannot_start(self):
        os.environ["BROWSER"] = os.path.join(tempfile.gettempdir(), "no", "such", "browser")
        with self.raises(db.OperationalError, "Cannot start a web browser to sign in"):
            db.signin(Server="org")

    def test_docstring(self):
        self.assertEqual(
            db.signin.__doc__,
            "Authenticates your application to Dynamics 365 using OAuth 2.0.\r\n\r\nSYNTAX\r\n\r\n"
            "    signin()\r\n\r\nARGUMENTS\r\n\r\n    `Server`\r\n        The URL of your Dynamics "
            "365 account\r\n\r\nRETURN VALUE\r\n\r\n    Returns a dictionary with OAuth2 "
            "credentials that can be used\r\n    in the `connect` method.")
