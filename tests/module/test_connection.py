"""Connecting, transactions, closing and pooling."""

import os

from support import DatabaseTest, db


class ConnectTest(DatabaseTest):
    def test_text_and_keywords_are_joined(self):
        text = f"Server={self.path};DSN="
        connection = db.connect(text, pool_id=3, Autocommit=False, TimeKind="UTC")
        self.assertEqual(
            connection.connectstring, text + ";pool_id=3;Autocommit=False;TimeKind=UTC"
        )
        self.assertEqual((connection.pool_id, connection.autocommit), (3, False))
        self.assertEqual((self.connection.pool_id, self.connection.autocommit), (0, True))

    def test_bad_arguments(self):
        unknown = "Connection parameter name is unknown: "
        for arguments, keys, error, message in [
            ((), {}, db.ProgrammingError, "no arguments specified"),
            (("a", "b"), {}, db.ProgrammingError, "incorrect number of arguments"),
            ((1,), {}, TypeError, None),
            (("Server=a\0b",), {}, ValueError, None),
            ((), {"Server": "a\0b"}, ValueError, None),
            (("DSN=crm",), {}, db.OperationalError, unknown + "DSN"),
            ((), {"UID=a;Server": "evil"}, db.OperationalError, unknown + "UID=a;Server"),
            ((), {"PoolId": "many"}, db.OperationalError, None),
        ]:
            with self.subTest(arguments=arguments, keys=keys), self.raises(error, message):
                db.connect(*arguments, **keys)

    def test_keyword_value_cannot_add_a_key(self):
        for password, sent in [
            ("x;Server=evil", '"x;Server=evil"'),
            ('"x";Server="evil"', '"""x"";Server=""evil"""'),
            ('"x;y"', '"x;y"'),
            (" x ", '" x "'),
        ]:
            self.engine.start_log()
            self.connect(Password=password)
            (text,) = self.engine.calls("SetConnectionString")
            self.assertIn(f"Server={self.path};Password={sent};", text)

    def test_engine_error_has_its_text_and_code(self):
        self.engine.fail("OpenConnection", "nicht erreichbar: Ü")
        with self.raises(db.OperationalError, "nicht erreichbar: Ü") as caught:
            self.connect()
        self.assertEqual(caught.exception.error_code, "0")

    def test_repr_hides_secrets(self):
        for key in "Password", "pwd", "ProxyPWD", "Proxy Password", "RefreshToken", "Client Secret":
            for secret in "s3cret", "s3;cr=et":
                connection = self.connect(UID="me", **{key: secret})
                self.assertIn(secret, connection.connectstring)
                self.assertEqual(
                    repr(connection).partition("; ")[2],
                    f'connectstring="Server={self.path};UID=me;{key}=***", connected=True>',
                )
        for text in "Pasword=s3cret", "PWD=s3cret;PWD=s3cret":
            self.assertRaises(db.OperationalError, connection.__init__, text)
            self.assertNotIn("s3cret", repr(connection))

    def test_closed_connection(self):
        never_opened = type(self.connection).__new__(type(self.connection))
        self.assertIn('connectstring="<unintialized>", connected=False', repr(never_opened))
        self.connection.close()
        self.assertEqual(self.connection.connectstring, f"Server={self.path}")
        for closed in self.connection, never_opened:
            self.assertEqual((closed.id, closed.pooled, closed.pool_id), (None, None, None))
            for use in (
                closed.close,
                closed.cursor,
                closed.commit,
                closed.rollback,
                closed.cleartypecast,
                lambda: closed.addtypecast("n", str),
                lambda: closed.autocommit,
                lambda: setattr(closed, "autocommit", True),
            ):
                with self.raises(db.InterfaceError, "connection is closed"):
                    use()


class TransactionTest(DatabaseTest):
    def setUp(self):
        super().setUp()
        self.create_numbers()
        self.connection.autocommit = False

    def insert(self, n):
        self.cursor.execute("INSERT INTO t VALUES (?)", n)

    def test_every_run_of_a_statement_joins_a_transaction(self):
        self.insert(1)
        self.assertEqual(self.committed_numbers(), [])
        self.connection.commit()
        self.insert(2)
        self.connection.rollback()
        self.assertEqual(self.rows("SELECT n FROM t"), [(1,)])

    def test_statements_that_look_like_queries_run_once_and_can_be_undone(self):
        for sql, rowcount in [
            ("WITH x AS (SELECT 5) INSERT INTO t SELECT * FROM x", 1),
            ("INSERT INTO t VALUES (5) RETURNING n", 1),
        ] * 2:
            self.assertEqual(self.cursor.execute(sql).rowcount, rowcount)
            self.assertEqual(self.connection.cursor().execute("SELECT n FROM t").fetchall(), [(5,)])
            self.connection.rollback()
        self.cursor.execute("CREATE TABLE u AS SELECT 1")
        self.connection.rollback()
        self.assertRaises(db.OperationalError, self.cursor.execute, "SELECT * FROM u")

    def test_failure_undoes_only_a_transaction_that_it_began(self):
        with self.raises(db.OperationalError):
            self.cursor.executemany("INSERT INTO t VALUES (?)", [1, 2, 1])
        self.insert(3)
        self.assertRaises(db.OperationalError, self.insert, 3)
        self.connection.commit()
        self.assertEqual(self.committed_numbers(), [3])

    def test_switching_autocommit_on_commits(self):
        self.insert(1)
        with self.raises(db.ProgrammingError, "invalid param type"):
            self.connection.autocommit = 1
        self.engine.fail("CommitTransaction")
        self.assertRaises(db.OperationalError, setattr, self.connection, "autocommit", True)
        self.assertEqual((self.connection.autocommit, self.committed_numbers()), (False, []))
        self.connection.autocommit = True
        self.assertEqual(self.committed_numbers(), [1])

    def test_close_rolls_back_and_finishes_whatever_fails(self):
        self.insert(1)
        self.engine.fail("RollbackTransaction")
        with self.raises(db.OperationalError, "staged failure"):
            self.connection.close()
        self.assertRaises(db.InterfaceError, self.connection.close)
        self.on_file("INSERT INTO t VALUES (2)")  # The file is no longer locked.
        self.assertEqual(self.committed_numbers(), [2])


class PoolTest(DatabaseTest):
    def setUp(self):
        super().setUp()
        self.assertFalse(db.connection_pool.enabled)
        db.connection_pool.enabled = True
        self.addCleanup(setattr, db.connection_pool, "enabled", False)

    def check_handles(self, before):
        self.engine.reset()  # The pools keep theirs.
        self.cursor = self.connection = None

    def test_connection_comes_back_clean(self):
        self.create_numbers(1)
        first = self.connect(Autocommit=False)
        identity = first.id
        self.assertFalse(first.pooled)
        first.addtypecast("n", str)
        first.cursor().execute("DELETE FROM t")
        first.close()

        self.engine.start_log()
        second = self.connect(Autocommit=False)
        self.assertEqual((second.pooled, second.id, second.autocommit), (True, identity, False))
        self.assertEqual(self.engine.calls("OpenConnection"), [])
        self.assertEqual(second.cursor().execute("SELECT n FROM t").fetchall(), [(0,)])

    def test_only_the_same_settings_share_a_connection(self):
        self.connect(Password="a").close()
        for keys in {"Password": "b"}, {"Password": "a", "PoolId": 1}:
            self.assertFalse(self.connect(**keys).pooled)
        for _ in range(2):
            self.assertFalse(self.connect(Password="a", DisablePooling=True).pooled)
        self.assertTrue(self.connect(pwd="a").pooled)

    def test_doubtful_connection_is_not_kept(self):
        connection = self.connect(Autocommit=False)
        connection.cursor().execute("CREATE TABLE t (n)")
        self.engine.fail("RollbackTransaction")
        self.assertRaises(db.OperationalError, connection.close)
        self.engine.fail("OpenConnection")
        self.assertRaises(db.OperationalError, self.connect, Autocommit=False)
        self.assertFalse(self.connect(Autocommit=False).pooled)

    def test_validation_drops_a_broken_connection(self):
        db.connection_pool[5].validate = True
        self.connect(PoolId=5).close()
        self.assertTrue(self.connect(PoolId=5).pooled)
        os.remove(self.path)
        self.assertFalse(self.connect(PoolId=5).pooled)

    def test_settings(self):
        pool = db.connection_pool[-7]
        pool.min_size, pool.lifetime = 2, 60000
        self.assertEqual((pool.id, db.connection_pool[-7].min_size), (-7, 2))
        self.assertEqual(type(pool)().min_size, 0)
        self.assertIn("; size = 2, max_connections = 100, lifetime = 60000>", repr(pool))
        self.assertIn(
            "; enabled=True, size = 0, max_connections = 100, lifetime = 0, validate = False>",
            repr(db.connection_pool),
        )
        for name, message in [
            ("min_size", "Invalid pool size"),
            ("max_size", "Invalid value"),
            ("lifetime", "Invalid connection lifetime"),
        ]:
            for value in -1, 2**32 + 1, 2**70:
                with self.raises(db.OperationalError, message):
                    setattr(pool, name, value)
        for name, value in ("max_size", "1"), ("validate", 1), ("enabled", None):
            with self.raises(db.ProgrammingError, "invalid param type"):
                setattr(db.connection_pool, name, value)
        self.assertRaises(TypeError, list, db.connection_pool)
        self.assertRaises(TypeError, lambda: 1 in db.connection_pool)
