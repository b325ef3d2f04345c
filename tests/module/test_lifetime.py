"""Who keeps whom alive, and Python code that runs in the middle of a call."""

import ctypes
import gc
import sys
import threading
import weakref
from datetime import datetime

from support import DatabaseTest, db

CLOSED = "the cursor already closed"


class HeapUse(ctypes.Structure):
    _fields_ = [(f"field{i}", ctypes.c_size_t) for i in range(10)]


def bytes_on_the_heap():
    process = ctypes.CDLL(None)
    if hasattr(process, "__sanitizer_get_current_allocated_bytes"):
        return process["__sanitizer_get_current_allocated_bytes"]()
    process.mallinfo2.restype = HeapUse
    return process.mallinfo2().field7


class LifetimeTest(DatabaseTest):
    def setUp(self):
        super().setUp()
        self.create_numbers(3)

    def test_cursor_keeps_its_connection_and_not_the_other_way_round(self):
        handles = self.engine.owned_handles()
        cursor = self.connect().cursor().execute("SELECT n FROM t")
        self.assertEqual(len(cursor.fetchall()), 3)
        self.assertEqual(cursor.connection.connectstring, self.connection.connectstring)
        del cursor
        self.connection.cursor().execute("SELECT n FROM t")
        self.assertEqual(self.engine.owned_handles(), handles)

    def test_closed_cursors(self):
        closed_by_itself = self.connection.cursor()
        closed_by_itself.close()
        self.cursor.execute("SELECT n FROM t")
        self.connection.close()
        for cursor in closed_by_itself, self.cursor, type(self.cursor).__new__(type(self.cursor)):
            self.assertEqual((cursor.rowcount, cursor.rownumber), (-1, None))
            for method, *arguments in [
                ("close",),
                ("execute", "SELECT 1"),
                ("executemany", "SELECT 1", []),
                ("fetchone",),
                ("fetchmany",),
                ("fetchall",),
                ("next",),
                ("__iter__",),
                ("scroll", 0),
                ("setinputsizes",),
                ("setoutputsize", 1),
                ("addtypecast", "n", str),
                ("cleartypecast",),
                ("__setattr__", "rowtype", list),
            ]:
                with self.subTest(method), self.raises(db.InterfaceError, CLOSED):
                    getattr(cursor, method)(*arguments)

    def test_second_init_closes_what_the_object_held(self):
        other = self.connect()
        self.cursor.execute("SELECT n FROM t").__init__(other)
        self.assertEqual((self.cursor.connection, self.cursor.description), (other, None))
        self.connection.close()
        self.assertEqual(self.value("SELECT COUNT(*) FROM t"), 3)
        other.__init__(Server=self.path)
        self.assertRaises(db.InterfaceError, self.cursor.fetchone)

    def test_subclasses_that_hold_each_other_are_collected(self):
        class Cursor(type(self.cursor)):
            pass

        class Connection(type(self.connection)):
            def __init__(self, path):
                super().__init__(Server=path)
                self.cursors = [self.cursor(), Cursor(self)]

        connection = Connection(self.path)
        self.assertEqual(connection.cursors[1].execute("SELECT 1").fetchall(), [(1,)])
        connection = weakref.ref(connection)
        gc.collect()
        self.assertIsNone(connection())

    def test_closing_from_inside_the_parameters(self):
        def closing(victim):
            yield 7
            victim.close()

        for method in "execute", "executemany":
            for victim in lambda cursor: cursor, lambda cursor: cursor.connection:
                cursor = self.connect().cursor()
                with self.raises(db.InterfaceError, CLOSED):
                    getattr(cursor, method)("INSERT INTO t VALUES (?)", closing(victim(cursor)))
        self.assertEqual(self.committed_numbers(), [0, 1, 2])

    def test_finalizer_that_interferes_with_a_fetch(self):
        # Rows this wide come from no free list, so making one is what starts the collector.
        wide = "SELECT " + ", ".join(["n"] * 30) + " FROM t"

        class Garbage:
            def __init__(self, action):
                self.action, self.cycle = action, self

            def __del__(self):
                self.action()

        self.addCleanup(gc.set_threshold, *gc.get_threshold())
        for action in "close", "execute":
            for threshold in range(1, 8):
                cursor = self.connection.cursor().execute(wide)
                fetchall, arguments = cursor.fetchall, ["SELECT 'other'"] * (action == "execute")
                gc.collect(0)
                gc.set_threshold(threshold)
                Garbage(lambda use=getattr(cursor, action), given=arguments: use(*given))
                try:
                    rows = fetchall()
                except db.InterfaceError:
                    continue
                self.assertLessEqual(set(rows), {(0,) * 30, (1,) * 30, (2,) * 30, ("other",)})

    def test_threads_share_a_connection(self):
        def work(base):
            cursor = self.connection.cursor()
            for n in range(base, base + 50):
                cursor.execute("INSERT INTO t VALUES (?)", n)
                found.extend(cursor.execute("SELECT n FROM t WHERE n = ?", n))

        found = []
        threads = [threading.Thread(target=work, args=[base]) for base in (100, 150, 200)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(sorted(found), [(n,) for n in range(100, 250)])

    def test_memory_and_reference_counts_stay_flat(self):
        self.cursor.execute("CREATE TABLE v (s String(40), b Binary, d DateTime2)")
        values = ["some text", db.Binary("data"), datetime(2024, 1, 2)]
        self.cursor.execute("INSERT INTO v VALUES (?, ?, ?)", values)

        def ten_calls():
            cursor = self.connection.cursor()
            cursor.rowtype = dict
            cursor.addtypecast("s", bytes)
            cursor.execute("SELECT * FROM v WHERE s = ? AND b = ? AND d = ?", iter(values))
            self.assertEqual(len(cursor.fetchall()), 1)
            repr(cursor.description)
            self.assertRaises(db.OperationalError, cursor.executemany, "SELECT ?", [values])
            self.assertRaises(db.OperationalError, cursor.execute, "no statement", values)
            self.assertRaises(db.ProgrammingError, cursor.fetchone)
            self.assertRaises(db.OperationalError, db.connect, Unknown=values[0])

        def measure(rounds):
            for _ in range(rounds):
                ten_calls()
            gc.collect()
            watched = [*values, self.connection, db.OperationalError, db.binary, dict]
            counts = list(map(sys.getrefcount, watched))
            return counts, sys.getallocatedblocks(), bytes_on_the_heap()

        counts, blocks, heap = measure(100)
        later_counts, later_blocks, later_heap = measure(1000)
        self.assertEqual(later_counts, counts)
        self.assertLess(later_blocks - blocks, 500)
        self.assertLess(later_heap - heap, 16000)
