"""pandas as a client that knows nothing of the module but the DB-API."""

import warnings
from datetime import datetime

import pandas

from support import DatabaseTest, db


class PandasTest(DatabaseTest):
    def setUp(self):
        super().setUp()
        warnings.filterwarnings("ignore", "pandas only supports SQLAlchemy")
        self.cursor.execute("CREATE TABLE sale (id Int32, name String(20), at DateTime2)")
        self.sales = [(n, f"näme {n}", datetime(2024, 1, n, 12, 0, 0, 123456)) for n in range(1, 8)]
        self.cursor.executemany("INSERT INTO sale VALUES (?, ?, ?)", self.sales)

    def test_query_with_parameters(self):
        sql = "SELECT * FROM sale WHERE at >= :since"
        frame = pandas.read_sql_query(sql, self.connection, params={"since": self.sales[4][2]})
        expected = pandas.DataFrame(self.sales[4:], columns=["id", "name", "at"])
        pandas.testing.assert_frame_equal(frame, expected)

    def test_chunks_from_a_connection_that_nobody_else_holds(self):
        sql = "SELECT id FROM sale WHERE id > ?"
        chunks = pandas.read_sql(sql, self.connect(), params=[2], chunksize=2)
        self.assertEqual([list(chunk["id"]) for chunk in chunks], [[3, 4], [5, 6], [7]])

    def test_bad_query_is_reported_with_its_cause(self):
        with self.assertRaises(pandas.errors.DatabaseError) as caught:
            pandas.read_sql_query("SELECT * FROM nothing", self.connection)
        self.assertIsInstance(caught.exception.__cause__, db.OperationalError)
