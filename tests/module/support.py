"""What the module's tests share. They must run on every interpreter from 3.7 on."""

import contextlib
import ctypes
import fcntl
import gc
import itertools
import os
import sqlite3
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

from tazmir import dynamics365 as db

PACKAGE = Path(db.__file__).parent
BUILD = PACKAGE.parents[2]


class StandIn:
    """Watches and disturbs the engine that the module has loaded; see standin/exports.h."""

    def __init__(self):
        path = PACKAGE / "Dynamics365/x86_64/Tazmir.Python.DynamicsEngine.dll"
        self._library = ctypes.CDLL(str(path))
        self._library.standin_logged_call.restype = ctypes.c_char_p

    def owned_handles(self):
        return self._library.standin_live_handles() - self._library.standin_live_factories()

    def start_log(self):
        self._library.standin_log_calls(1)

    def calls(self, entry):
        """What stood in the brackets of each call of the entry since start_log()."""
        log = itertools.takewhile(bool, map(self._library.standin_logged_call, itertools.count()))
        calls = (call.decode().partition("(") for call in log)
        return [arguments[:-1] for name, _, arguments in calls if name == entry]

    def fail(self, entry, message="staged failure", spared=0):
        self._library.standin_fail_entry(entry.encode(), spared, -1, message.encode())

    def reset(self):
        self._library.standin_reset()


def hold_signin_ports():
    """Keeps other runs of the sign-in tests on this machine, which want the same ports, waiting
    until the returned file is closed."""
    lock = open(Path(tempfile.gettempdir()) / "dynamics365-signin-ports.lock", "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    return lock


class TestCase(unittest.TestCase):
    @contextlib.contextmanager
    def raises(self, error_class, message=None):
        """Exactly that class, and exactly that message if one is given."""
        with self.assertRaises(error_class) as caught:
            yield caught
        self.assertIs(type(caught.exception), error_class)
        if message is not None:
            self.assertEqual(str(caught.exception), message)

    def assertSame(self, actual, expected):
        """Tells 1 from 1.0 and True, and bytes from binary."""
        self.assertEqual((type(actual), actual), (type(expected), expected))

    def temporary_folder(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        return Path(folder.name)

    def run_python(self, program, *arguments, path=BUILD / "python", **environment):
        """The output of a new interpreter, which must end well and without a complaint."""
        done = subprocess.run(
            [sys.executable, "-c", textwrap.dedent(program), *map(str, arguments)],
            env=dict(os.environ, PYTHONPATH=str(path), **environment),
            capture_output=True,
            encoding="utf-8",
        )
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        return done.stdout.strip()


class DatabaseTest(TestCase):
    """Has a database file, a connection and a cursor. It fails if it leaves a handle behind."""

    engine = StandIn()

    def setUp(self):
        self.path = str(self.temporary_folder() / "test.db")
        self.addCleanup(self.check_handles, self.engine.owned_handles())
        self.connection = self.connect()
        self.cursor = self.connection.cursor()
        self.cursor.execute("PRAGMA synchronous = OFF")

    def check_handles(self, before):
        self.engine.reset()
        self.cursor = self.connection = None
        gc.collect()
        self.assertEqual(self.engine.owned_handles(), before)

    def connect(self, **keys):
        return db.connect(Server=self.path, **keys)

    def rows(self, *statement):
        return self.cursor.execute(*statement).fetchall()

    def value(self, *statement):
        ((value,),) = self.rows(*statement)
        return value

    def create_numbers(self, count=0):
        """The table t, whose column n counts from 0."""
        self.cursor.execute("CREATE TABLE t (n INTEGER UNIQUE)")
        self.cursor.executemany("INSERT INTO t VALUES (?)", iter(range(count)))

    def on_file(self, sql):
        """The rows that sqlite3 finds, which are the committed ones."""
        with contextlib.closing(sqlite3.connect(self.path)) as peer, peer:
            return peer.execute(sql).fetchall()

    def committed_numbers(self):
        return [n for (n,) in self.on_file("SELECT n FROM t ORDER BY n")]
