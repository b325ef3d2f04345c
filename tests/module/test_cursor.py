"""Statements, parameters and the ways to fetch."""

import array
import contextlib
import operator
import sqlite3
import uuid

from support import DatabaseTest, db

NOT_EXECUTED = "cannot fetch from a cursor which is not executed yet"


def column_names(cursor):
    return [column[0] for column in cursor.description]


class TwinTest(DatabaseTest):
    def test_agrees_with_sqlite3(self):
        people = [(i, f"näme {i % 7}", i / 4 if i % 5 else None) for i in range(60)]
        script = [
            ("execute", "CREATE TABLE p (id INTEGER PRIMARY KEY, name VARCHAR(20), score DOUBLE)"),
            ("executemany", "INSERT INTO p VALUES (?, ?, ?)", people),
            ("commit",),
            ("execute", "UPDATE p SET score = :s WHERE id < :s * 2", {"s": 4.5}),
            ("execute", "SELECT name, COUNT(*), MAX(score) FROM p GROUP BY name"),
            ("execute", "DELETE FROM p WHERE name = ?", ("näme 3",)),
            ("execute", "SELECT * FROM p WHERE name <> ':x ?' AND id >= ? -- :y", [20]),
            ("rollback",),
            ("execute", "UPDATE p SET score = 0 WHERE id < 0"),
            ("executemany", "DELETE FROM p WHERE id % 10 = :r", [{"r": 1}, {"r": 2}]),
            ("execute", "INSERT INTO p SELECT id + 100, name, score FROM p"),
            ("commit",),
            ("execute", "SELECT * FROM p WHERE id < 0"),
            ("execute", "SELECT * FROM p"),
        ]
        peer = sqlite3.connect(self.path + ".twin")
        self.addCleanup(peer.close)
        self.connection.autocommit = False
        for method, *arguments in script:
            if not arguments:
                getattr(self.connection, method)()
                getattr(peer, method)()
                self.assertEqual(
                    self.on_file("SELECT * FROM p"), peer.execute("SELECT * FROM p").fetchall()
                )
                continue
            ours = getattr(self.cursor, method)(*arguments)
            theirs = getattr(peer, method)(*arguments)
            if theirs.description:
                self.assertEqual(column_names(ours), column_names(theirs))
                self.assertEqual(ours.fetchall(), theirs.fetchall(), arguments)
            elif theirs.rowcount >= 0:
                self.assertEqual((ours.rowcount, ours.description), (theirs.rowcount, None))


class ChangedTablesTest(DatabaseTest):
    def test_a_text_run_again_sees_the_tables_as_they_are_now(self):
        other = str(self.temporary_folder() / "u.db")

        def run_on(path, script):
            with contextlib.closing(sqlite3.connect(path)) as peer:
                peer.executescript(script)

        run_on(other, "CREATE TABLE u (a INT, b INT, c INT); INSERT INTO u VALUES (1, 2, 3)")
        self.cursor.execute("CREATE TABLE t (a INT)")
        self.cursor.execute("INSERT INTO t VALUES (1)")
        self.cursor.execute("ATTACH DATABASE ? AS aux", other)

        def change_and_roll_back(sql):
            self.connection.autocommit = False
            self.cursor.execute(sql)
            self.assertEqual(column_names(self.cursor.execute("SELECT * FROM t")), ["c", "d"])
            self.connection.rollback()
            self.connection.autocommit = True

        for change, query, names, rows in [
            (
                lambda: run_on(self.path, "ALTER TABLE t ADD COLUMN b TEXT DEFAULT 'x'"),
                "SELECT * FROM t",
                ["a", "b"],
                [(1, "x")],
            ),
            (
                lambda: run_on(
                    self.path, "DROP TABLE t; CREATE TABLE t (c DOUBLE); INSERT INTO t VALUES (2.5)"
                ),
                "SELECT * FROM t",
                ["c"],
                [(2.5,)],
            ),
            (
                lambda: change_and_roll_back("ALTER TABLE t ADD COLUMN d INT"),
                "SELECT * FROM t",
                ["c"],
                [(2.5,)],
            ),
            (
                lambda: run_on(
                    other, "DROP TABLE u; CREATE TABLE u (p TEXT); INSERT INTO u VALUES ('é')"
                ),
                "SELECT * FROM u",
                ["p"],
                [("é",)],
            ),
        ]:
            self.cursor.execute(query).fetchall()
            change()
            self.cursor.execute(query)
            self.assertEqual((column_names(self.cursor), self.cursor.fetchall()), (names, rows))


class StatementTest(DatabaseTest):
    def setUp(self):
        super().setUp()
        self.create_numbers(3)

    def facts(self, cursor):
        return repr(cursor).split(": ")[1][:-1], cursor.rowcount, cursor.rownumber, cursor.lastrowid

    def test_states(self):
        cursor = self.connection.cursor()
        self.assertEqual(self.facts(cursor), ("NEW", -1, None, None))
        with self.raises(db.ProgrammingError, NOT_EXECUTED):
            cursor.fetchall()
        self.assertIs(cursor.execute("UPDATE t SET n = n + 10"), cursor)
        self.assertEqual(self.facts(cursor), ("EXECUTED", 3, 0, -1))
        with self.raises(db.ProgrammingError, "the cursor does not return rows"):
            iter(cursor)
        cursor.execute("SELECT n FROM t").fetchone()
        self.assertEqual(self.facts(cursor), ("FETCHING", 3, 1, -1))
        cursor.fetchall()
        self.assertEqual(self.facts(cursor), ("FETCHED", 3, 3, -1))
        cursor.close()
        self.assertEqual(self.facts(cursor), ("CLOSED", -1, None, -1))

    def test_bad_operations(self):
        with_nul = "DELETE FROM t\0 WHERE n = 1"
        for call, arguments, message in [
            (self.cursor.execute, (), "no query specified"),
            (self.cursor.execute, (b"SELECT 1",), "invalid query specified"),
            (self.cursor.execute, (" \n",), "invalid query specified"),
            (self.cursor.execute, (with_nul,), "invalid query specified"),
            (self.cursor.executemany, (with_nul, [()]), "invalid query specified"),
            (self.cursor.executemany, ("", []), "cannot execute a cursor with an empty query"),
        ]:
            with self.subTest(arguments), self.raises(db.ProgrammingError, message):
                call(*arguments)
        self.assertEqual(self.committed_numbers(), [0, 1, 2])

    def test_failure_leaves_no_result_and_the_text_can_run_later(self):
        for statement in ["DELETE FROM u"], ["SELECT ?"], ["INSERT INTO t VALUES (?)", 1]:
            self.cursor.execute("SELECT n FROM t")
            self.assertRaises(db.OperationalError, self.cursor.execute, *statement)
            self.assertEqual((self.cursor.rowcount, self.cursor.description), (-1, None))
            with self.raises(db.ProgrammingError, NOT_EXECUTED):
                self.cursor.fetchone()
        self.assertRaises(db.OperationalError, self.cursor.execute, "DELETE FROM u")
        self.on_file("CREATE TABLE u AS SELECT 1")
        self.assertEqual(self.cursor.execute("DELETE FROM u").rowcount, 1)

    def test_failure_while_the_rows_are_read(self):
        self.engine.fail("GetFieldAsInt64", spared=1)
        with self.raises(db.OperationalError, "staged failure"):
            self.cursor.execute("SELECT n FROM t")
        self.assertEqual(self.rows("SELECT n FROM t"), [(0,), (1,), (2,)])

    def test_statement_without_rows_is_prepared_once(self):
        self.engine.start_log()
        for n in 7, 8:
            self.cursor.execute("DELETE FROM t WHERE n = ?", n)
        self.assertEqual(len(self.engine.calls("PrepareCommand")), 1)

    def test_executemany(self):
        for sql in "INSERT INTO t VALUES (?)", "SELECT ?":
            self.assertEqual(self.cursor.executemany(sql, []).rowcount, 0)
        self.cursor.executemany("INSERT INTO t VALUES (?) RETURNING n", [3, (4,), [5]])
        self.assertEqual(self.cursor.fetchall(), [(5,)])
        self.cursor.executemany("SELECT n FROM t WHERE n = ?", [1, 2])
        self.assertEqual(self.cursor.fetchall(), [(2,)])
        self.assertEqual(self.committed_numbers(), [0, 1, 2, 3, 4, 5])
        self.assertEqual(self.cursor.executemany("DROP TABLE IF EXISTS u", [(), ()]).rowcount, -1)

    def test_named_cursor_runs_once(self):
        cursor = self.connection.cursor(name="once").execute("SELECT n FROM t")
        with self.raises(db.ProgrammingError, "named cursor can not be executed more than once"):
            cursor.execute("DELETE FROM t")
        self.assertEqual(len(cursor.fetchall()), 3)


class ParameterTest(DatabaseTest):
    INSERT = "INSERT INTO pair VALUES (:a, :b)"

    def setUp(self):
        super().setUp()
        self.cursor.execute("CREATE TABLE pair (a INTEGER, b INTEGER)")

    def test_containers(self):
        for values in (1, 2), [1, 2], {"B": 2, "a": 1}, array.array("q", [1, 2]), iter([1, 2]):
            self.cursor.execute(self.INSERT, values)
        self.cursor.execute(self.INSERT, 1, 2)
        self.assertEqual(self.on_file("SELECT * FROM pair"), [(1, 2)] * 6)
        self.assertEqual(self.value("SELECT :text || :text", "ab"), "abab")
        self.assertIsNone(self.value("SELECT ?", None))

    def test_sets_are_read_as_they_are_yielded(self):
        def reusing_one_list():
            row = [0, 0]
            for n in range(1000, 1003):
                row[:] = n, -n
                yield row

        self.cursor.executemany(self.INSERT, reusing_one_list())
        self.cursor.executemany(self.INSERT, self.cursor.execute("SELECT b, a FROM pair LIMIT 1"))
        self.assertEqual(
            self.on_file("SELECT * FROM pair"),
            [(1000, -1000), (1001, -1001), (1002, -1002), (-1000, 1000)],
        )

    def test_bad_set_stops_the_whole_batch(self):
        def breaking():
            yield 1
            raise KeyError("source")

        count = "incorrect number of parameter values"
        for values, error, message in [
            ((1,), db.OperationalError, count),
            (None, db.OperationalError, count),
            (uuid.uuid4(), db.OperationalError, count),
            ({"a": 1, "A": 2}, db.OperationalError, count),
            ({"a": 1, "c": 2}, db.OperationalError, "parameter `c` not found"),
            ((1, "\ud800"), UnicodeEncodeError, None),
            (breaking(), KeyError, "'source'"),
        ]:
            with self.subTest(values), self.raises(error, message):
                self.cursor.executemany(self.INSERT, [(1, 2), values])
        with self.raises(KeyError):
            self.cursor.executemany("INSERT INTO pair VALUES (?, 0)", breaking())
        self.assertEqual(self.on_file("SELECT * FROM pair"), [])

    def test_values_of_the_last_run_are_not_reused(self):
        self.cursor.execute(self.INSERT, 1, 2)
        with self.raises(db.OperationalError, "incorrect number of parameter values") as caught:
            self.cursor.execute(self.INSERT)
        self.assertFalse(hasattr(caught.exception, "error_code"))

    def test_input_sizes_are_checked_at_the_run_and_persist(self):
        invalid = "invalid inputsize, must be an `int` or Type Object"
        for sizes, message in [
            ((int,), "incorrect number of inputsizes, expected 2"),
            (([int, int],), "incorrect number of inputsizes, expected 2"),
            ((int, db.STRING), invalid),
            (((True, None),), invalid),
            ((tuple, None), "invalid param type"),
        ]:
            self.cursor.setinputsizes(*sizes)
            for _ in range(2):
                with self.subTest(sizes), self.raises(db.OperationalError, message):
                    self.cursor.execute(self.INSERT, 1, 2)
        self.cursor.setinputsizes()
        self.cursor.setoutputsize(100, 1)
        self.assertEqual(self.cursor.execute(self.INSERT, 1, 2).rowcount, 1)


class FetchTest(DatabaseTest):
    def setUp(self):
        super().setUp()
        self.create_numbers(60)
        self.cursor.execute("SELECT n FROM t ORDER BY n")

    def test_the_methods_share_one_position(self):
        cursor = self.cursor
        self.assertEqual([cursor.fetchone(), cursor.next(), next(cursor)], [(0,), (1,), (2,)])
        cursor.arraysize = 2
        self.assertEqual([cursor.fetchmany(), cursor.fetchmany(0)], [[(3,), (4,)], [(5,), (6,)]])
        cursor.arraysize = 0
        self.assertEqual([cursor.fetchmany(), cursor.fetchmany(-5)], [[(7,)], [(8,)]])
        self.assertEqual(cursor.arraysize, 1)
        self.assertEqual(cursor.fetchmany(100), [(n,) for n in range(9, 60)])
        self.assertEqual([cursor.fetchone(), cursor.fetchmany(), cursor.fetchall()], [None, [], []])
        with self.raises(StopIteration) as caught:
            cursor.next()
        self.assertIs(caught.exception.value, cursor)
        self.assertRaises(TypeError, delattr, cursor, "arraysize")

    def test_scroll(self):
        for arguments, position in [
            ((5,), 5),
            ((-6, "Relative"), 0),
            ((59, "absolute"), 59),
            ((-3,), 57),
            ((0,), 58),
            ((1, "ABSOLUTE"), 1),
        ]:
            self.assertEqual(self.cursor.scroll(*arguments).rownumber, position)
            self.assertEqual(self.cursor.fetchone(), (position,))
        self.cursor.fetchall()
        self.assertEqual(self.cursor.scroll(value=-2).fetchall(), [(58,), (59,)])
        self.assertEqual(self.cursor.scroll(0, mode="absolute").fetchone(), (0,))

        for arguments in (-2,), (59,), (60, "absolute"), (2**63 - 1,):
            with self.raises(IndexError, "invalid scroll value"):
                self.cursor.scroll(*arguments)
        with self.raises(db.ProgrammingError, "invalid scroll mode"):
            self.cursor.scroll(1, "sideways")
        self.assertEqual(self.cursor.fetchone(), (1,))
        self.assertEqual(self.cursor.execute("SELECT 1 WHERE 0").scroll(0).fetchall(), [])

    def test_row_types(self):
        self.cursor.execute("SELECT n, 'x' AS n FROM t")
        for setting, row in (list, [0, "x"]), (" Dict ", {"n": 1, "n_1": "x"}), (tuple, (2, "x")):
            self.cursor.rowtype = setting
            self.assertSame(self.cursor.fetchone(), row)
            self.assertIs(self.cursor.rowtype, type(row))
        for setting in "object", int, 5:
            with self.raises(db.ProgrammingError, "invalid row type"):
                self.cursor.rowtype = setting

    def test_description(self):
        self.cursor.execute("CREATE TABLE d (id Int32 NOT NULL, name String(10), p Decimal(9, 2))")
        number, text, price = self.cursor.execute("SELECT * FROM d").description
        self.assertEqual(tuple(number), ("id", 3012, None, 4, None, None, False))
        self.assertEqual((text.name, text.display_size, text.null_ok), ("name", 10, True))
        self.assertEqual((text[1], price.type_code, price.precision), (db.STRING, db.NUMBER, None))
        self.assertEqual(
            repr(number).partition("; ")[2],
            'name="id", type_code=3012 (INT32), display_size=None, internal_size=4, '
            "precision=None, scale=None, null_ok=False>",
        )
        for index in 7, -8:
            with self.raises(IndexError, "index out of range"):
                number[index]
        with self.raises(TypeError):
            number["name"]
        blank = type(number)()
        self.assertEqual((blank.name, tuple(blank)), (None, ("", 0, None, None, None, None, None)))

    def test_a_description_slices_compares_and_hashes_as_the_tuple_of_its_items(self):
        self.cursor.execute("CREATE TABLE d (id Int32 NOT NULL, name String(10))")
        number, text = self.cursor.execute("SELECT * FROM d").description
        values = tuple(number)
        self.assertSame(number[:2], ("id", 3012))
        for key in slice(None, None, -1), slice(-3, -1), slice(9, 20), slice(1, 7, 2):
            self.assertSame(number[key], values[key])
        self.assertSame(number[-1], False)

        def outcome(operation, left, right):
            try:
                return operation(left, right)
            except TypeError:
                return TypeError

        for other in values, values[:2], tuple(text), list(values), number, text, None:
            as_tuple = tuple(other) if isinstance(other, type(number)) else other
            for operation in operator.eq, operator.ne, operator.lt, operator.ge:
                ours = outcome(operation, number, other), outcome(operation, other, number)
                theirs = outcome(operation, values, as_tuple), outcome(operation, as_tuple, values)
                self.assertEqual(ours, theirs)
        self.assertTrue(number == values == number and values != text and number < text)
        self.assertEqual(hash(number), hash(values))
        self.assertEqual({number: 1}[values], 1)

        peer = sqlite3.connect(":memory:")
        self.addCleanup(peer.close)
        peer_columns = peer.execute("SELECT 1 AS id, 'x' AS name").description
        self.assertEqual([c[:1] for c in (number, text)], [c[:1] for c in peer_columns])
