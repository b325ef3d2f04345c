"""Values on their way in and out, type casts and input sizes."""

import decimal
import itertools
import uuid
from datetime import date, datetime, time, timedelta, timezone

from support import DatabaseTest, db

SIZES = 0, 1025, 65536, 1_000_000
GUID = "0F8FAD5B-D9CB-469F-A165-70867728950E"
TARGETS = [str, int, float, bool, bytes, db.binary, date, time, datetime, 1, 10, 4000, 70000]

# A literal for each type of column, and what is fetched by default.
COLUMNS = {
    "AnsiString(10)": ("'12'", "12"),
    "AnsiStringFixedLength(4)": ("'ab'", "ab"),
    "String(40)": ("'2024-01-02 03:04:05'", "2024-01-02 03:04:05"),
    "StringFixedLength(4)": ("'é'", "é"),
    "String": ("'" + "long " * 2000 + "'", "long " * 2000),
    "Xml": ("'<a/>'", "<a/>"),
    "Guid": (f"'{GUID}'", GUID),
    "Binary(4)": ("x'3100'", b"1\0"),
    "Binary": ("x'3100'", db.Binary(b"1\0")),
    "Boolean": ("1", True),
    "SByte": ("-128", -128),
    "Byte": ("255", 255),
    "Int16": ("-32768", -32768),
    "UInt16": ("65535", 65535),
    "Int32": ("-2147483648", -(2**31)),
    "UInt32": ("4294967295", 2**32 - 1),
    "Int64": ("9223372036854775807", 2**63 - 1),
    "UInt64": ("9223372036854775807", 2**63 - 1),
    "Single": ("0.5", 0.5),
    "Double": ("-1e300", -1e300),
    "Currency": ("12.34", 12.34),
    "Decimal(10, 2)": ("12.34", 12.34),
    "Decimal(4, 0)": ("9999", 9999),
    "Decimal(9, 0)": ("999999999", 999999999),
    "Decimal(18, 0)": ("999999999999999999", 10**18 - 1),
    "Decimal(19, 0)": ("5", 5.0),
    "Date": ("'1899-12-29'", date(1899, 12, 29)),
    "Time": ("'23:59:59.123'", time(23, 59, 59, 123000)),
    "DateTime": ("'1850-01-02 03:04:05.123'", datetime(1850, 1, 2, 3, 4, 5, 123000)),
    "DateTime2": ("'2024-01-02 03:04:05.123456'", datetime(2024, 1, 2, 3, 4, 5, 123456)),
    "DateTimeOffset": ("'2024-01-02 03:04:05-03:30'", datetime(2024, 1, 2, 3, 4, 5)),
}


class ValueTest(DatabaseTest):
    def create(self, column, literal=None):
        self.cursor.execute("DROP TABLE IF EXISTS v")
        self.cursor.execute(f"CREATE TABLE v (x {column})")
        if literal:
            self.cursor.execute(f"INSERT INTO v VALUES ({literal})")

    def round_trip(self, column, value):
        self.create(column)
        self.cursor.execute("INSERT INTO v VALUES (?)", [value])
        return self.value("SELECT x FROM v")


class RoundTripTest(ValueTest):
    def test_every_type_of_column(self):
        for column, (literal, expected) in COLUMNS.items():
            with self.subTest(column):
                self.create(column, f"{literal}), (NULL")
                (value,), (null,) = self.rows("SELECT x FROM v")
                self.assertSame(value, expected)
                self.assertIsNone(null)

    def test_values_come_back_as_they_went_in(self):
        days = date(1, 1, 1), date(1899, 12, 29), date(1899, 12, 30), date(9999, 12, 31)
        for column, values in {
            "Int64": [-(2**63), 2**63 - 1, None],
            "Double": [0.1, 5e-324, float("inf")],
            "Boolean": [True, False],
            "String(10)": ["", " a ", "a\0b", "😀" * 5, "é" * 10, "漢" * 10],
            "StringFixedLength(10)": ["漢" * 10],
            "String(4000)": ["€" * 4000],
            "String": ["a\0😀", "é" * 40000, None, *("x" * size for size in SIZES)],
            "Binary(2000)": [b"", b"\0\xff" * 1000],
            "Binary": [None, *(db.Binary(b"\xfe" * size) for size in SIZES)],
            "Date": days,
            "Time": [time(), time(23, 59, 59, 999000)],
            "DateTime": [datetime.combine(day, time(23, 59, 59, 999000)) for day in days],
            "DateTime2": [datetime.combine(day, time(23, 59, 59, 999999)) for day in days],
        }.items():
            for index, value in enumerate(values):
                with self.subTest(column=column, index=index):
                    self.assertSame(self.round_trip(column, value), value)

    def test_what_reaches_the_file(self):
        class Count(int):
            pass

        zoned = datetime(2024, 1, 2, 3, 4, 5, 123456, timezone(timedelta(hours=5)))
        for value, stored in [
            (Count(7), 7),
            (True, 1),
            ("é\0 ", "é\0 "),
            (zoned, "2024-01-02 03:04:05.123456"),
            *((b"\xfe" * size,) * 2 for size in SIZES),
        ]:
            self.create("")
            self.cursor.execute("INSERT INTO v VALUES (?)", value)
            self.assertSame(self.on_file("SELECT x FROM v")[0][0], stored)
        self.assertSame(self.round_trip("Time", time(1, 2, 3, 123999)), time(1, 2, 3, 123000))

    def test_one_parameter_changes_its_type_from_set_to_set(self):
        values = [db.Binary("a"), None, "x" * 70000, "", db.Binary(""), 1, None, 2.5]
        self.create("")
        self.cursor.executemany("INSERT INTO v VALUES (?)", values)
        self.assertEqual([x for (x,) in self.on_file("SELECT x FROM v")], values)

    def test_values_that_cannot_be_bound(self):
        for value in decimal.Decimal(1), bytearray(1), uuid.uuid4(), db.NaN, -db.Infinity, len, int:
            with self.subTest(value), self.raises(db.OperationalError, "unsupported value type"):
                self.cursor.execute("SELECT ?", value)
        self.assertRaises(OverflowError, self.cursor.execute, "SELECT ?", 2**63)


class InputSizeTest(ValueTest):
    def test_declared_type_converts_the_value(self):
        self.create("")
        for size, value, stored in [
            (10, 12345, "12345"),
            (70000, "", ""),
            (int, "42", 42),
            (float, 3, 3.0),
            (bytes, "é" * 2000, "é".encode() * 2000),
            (db.binary, b"\xff" * 2000, b"\xff" * 2000),
            (datetime, date(2024, 1, 2), "2024-01-02 00:00:00"),
            (str, time(1, 2, 3), "01:02:03"),
            (date, "2024-01-02", "2024-01-02 00:00:00"),
            (int, None, None),
        ]:
            with self.subTest(size=size):
                self.cursor.setinputsizes(size)
                self.cursor.execute("REPLACE INTO v (rowid, x) VALUES (1, ?)", [value])
                self.assertSame(self.on_file("SELECT x FROM v")[0][0], stored)
        with self.raises(db.OperationalError, "invalid parameter value"):
            self.cursor.execute("SELECT ?", "forty-two")

    def test_every_size_with_every_kind_of_value(self):
        values = [-(2**63), 1e308, True, None, date.max, time.max, datetime.max]
        for text in "", "1", "é" * 600, "9" * 70000:
            values += text, text.encode(), db.Binary(text)
        for size, value in itertools.product(TARGETS, values):
            self.cursor.setinputsizes(size)
            try:
                is_null = self.value("SELECT ? IS NULL", [value])
            except db.OperationalError as error:
                self.assertIn(str(error), ("invalid parameter value", "invalid param type"))
            else:
                self.assertEqual(is_null, value is None, (size, type(value)))


class TypeCastTest(ValueTest):
    def cast(self, column, literal, target):
        self.create(column, literal)
        self.cursor.cleartypecast()
        self.cursor.addtypecast("x", target)
        return self.value("SELECT x FROM v")

    def test_casts(self):
        text = "é" * 70000
        moment = datetime(2024, 1, 2, 3, 4, 5, 123456)
        for column, literal, target, expected in [
            ("Int32", "42", str, "42"),
            ("Int32", "42", float, 42.0),
            ("Int32", "42", 2**31 - 1, "42"),
            ("String(10)", "'42'", int, 42),
            ("String(10)", "'many'", int, 0),
            ("String(10)", "'abcdef'", 3, "abc"),
            ("String(10)", "'é€😀漢x'", 4, "é€😀漢"),
            ("String", f"'{'漢' * 5000}'", 4000, "漢" * 4000),
            ("AnsiString(10)", "'éé'", bytes, "éé".encode()),
            ("String(4000)", f"'{'x' * 4000}'", 4000, "x" * 4000),
            ("String(40)", f"'{moment}'", datetime, moment),
            ("String", f"'{text}'", str, text),
            ("Binary", f"CAST('{text}' AS BLOB)", bytes, text.encode()),
            ("Binary(4)", "x'0102'", db.binary, db.Binary(b"\1\2")),
            ("DateTime", "'2024-01-02 03:04:05'", date, date(2024, 1, 2)),
            ("DateTime", "'2024-01-02 03:04:05'", time, time(3, 4, 5)),
        ]:
            with self.subTest(column=column, target=target):
                self.assertSame(self.cast(column, literal, target), expected)

    def test_every_target_with_every_type_of_column(self):
        for column, (literal, uncast) in COLUMNS.items():
            self.create(column, f"{literal}), (NULL")
            for target in TARGETS:
                with self.subTest(column=column, target=target):
                    self.cursor.cleartypecast()
                    self.cursor.addtypecast("x", target)
                    (value,), (null,) = self.rows("SELECT x FROM v")
                    self.assertIsNone(null)
                    if type(value) is not (target if isinstance(target, type) else str):
                        # There is no such conversion, yet the rule displaces the default ones.
                        self.assertSame(value, float(uncast) if "Decimal" in column else uncast)

    def test_ways_to_name_columns_and_which_rule_wins(self):
        self.cursor.execute("CREATE TABLE c (a Int32, b Decimal(4, 0))")
        self.cursor.execute("INSERT INTO c VALUES (1, 2)")
        description = self.cursor.execute("SELECT a FROM c").description
        for owner in self.connection, self.cursor:
            for rules, expected in [
                ([(db.NUMBER, str)], ["1", "2"]),
                ([(["A", 3008], float)], [1.0, 2.0]),
                ([(description, str)], ["1", 2]),
                ([({"a": float, 3008: 5},)], [1.0, "2"]),
                ([("b", str), ("b", float)], [1, "2"]),
                ([], [1, 2]),
            ]:
                owner.cleartypecast()
                for rule in rules:
                    owner.addtypecast(*rule)
                self.assertEqual(repr(self.rows("SELECT * FROM c")), repr([tuple(expected)]))
        self.connection.addtypecast("a", str)
        self.cursor.addtypecast("a", float)
        self.assertSame(self.value("SELECT a FROM c"), 1.0)

    def test_open_result_keeps_its_casts(self):
        self.create_numbers(2)
        for owner in self.connection, self.cursor:
            owner.addtypecast("n", str)
            self.cursor.execute("SELECT n FROM t")
            owner.cleartypecast()
            self.assertEqual(self.cursor.fetchall(), [("0",), ("1",)])

    def test_row_that_cannot_be_converted_is_counted(self):
        self.create("Binary(4)", "x'ff'), (x'61'")
        self.cursor.addtypecast("x", str)
        self.cursor.execute("SELECT x FROM v")
        self.assertRaises(UnicodeDecodeError, self.cursor.fetchone)
        self.assertEqual((self.cursor.rownumber, self.cursor.fetchone()), (1, ("a",)))

    def test_bad_arguments(self):
        for arguments, message in [
            ((), "incorrect number of arguments"),
            (("x", str, 1), "incorrect number of arguments"),
            (("x",), "invalid python type"),
            (("x", tuple), "invalid python type"),
            (({"x": None}, str), "invalid python type"),
            ((3016, str), "invalid database type"),
            ((3017 + 65536, str), "invalid database type"),
            ((1.5, str), "incorrect argument type"),
            (([None], str), "incorrect argument type"),
        ]:
            with self.subTest(arguments), self.raises(db.ProgrammingError, message):
                self.cursor.addtypecast(*arguments)
