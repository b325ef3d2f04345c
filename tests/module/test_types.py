"""The type objects, the special numbers, `binary` and the constructors."""

import array
import datetime
import io
import math

from support import TestCase, db


class TypeObjectTest(TestCase):
    def test_is_a_sequence_of_codes_and_names(self):
        self.assertEqual((db.ROWID.name, list(db.ROWID)), ("ROWID", [(3010, "Guid")]))
        self.assertEqual(str(db.BINARY), "{3002: 'Binary'}")
        self.assertEqual(list(db.STRING.values), [3001, 3017, 3023, 3024])
        self.assertEqual([len(db.NUMBER), len(db.DATETIME), len(db.SPECIFIC)], [8, 5, 0])
        self.assertEqual(list(type(db.STRING)()), [])
        with self.raises(IndexError, "index out of range"):
            db.ROWID[1]

    def test_equals_and_contains_its_codes(self):
        self.assertTrue(3017 == db.STRING and 3017 != db.NUMBER and db.STRING != db.NUMBER)
        self.assertFalse(3017 != db.STRING or "String" == db.STRING)
        self.assertTrue(3017 in db.STRING and "String" in db.STRING)
        self.assertFalse(3012 in db.STRING or "string" in db.STRING)
        self.assertEqual({db.STRING: 1, db.NUMBER: 2}[db.NUMBER], 2)
        with self.raises(db.NotSupportedError, "incorrect argument type"):
            1.5 in db.STRING

    def test_special_numbers(self):
        self.assertTrue(db.NaN == db.NaN == type(db.NaN)() and db.NaN != 1.0)
        self.assertFalse(db.NaN < db.NaN or db.NaN >= db.NaN)
        self.assertIs(-db.Infinity, -db.Infinity)
        self.assertEqual(type(-db.Infinity).__name__, "-Infinity")


class BinaryTest(TestCase):
    def test_copies_text_and_buffers(self):
        for source in "é\0b", b"\xc3\xa9\0b", array.array("B", b"\xc3\xa9\0b"), db.Binary("é\0b"):
            value = db.Binary(source)
            self.assertEqual((value.value, bytes(value)), (b"\xc3\xa9\0b",) * 2)
            self.assertTrue(value == "é\0b" and value == db.binary(value=source) and value != "é")
        self.assertEqual(str(db.Binary("a")), "b'a'")
        self.assertRegex(repr(db.Binary("a")), r"<dynamics365.binary object at \w+; value=b'a'>")

    def test_refuses_other_arguments(self):
        for arguments in (), ("a", "b"):
            with self.raises(db.ProgrammingError, "incorrect number of arguments"):
                db.Binary(*arguments)
        self.assertRaises(TypeError, db.Binary, 5)
        self.assertRaises(TypeError, lambda: db.Binary("a") < db.Binary("b"))

    def test_value_survives_bad_assignments_and_views_survive_good_ones(self):
        value = db.Binary("old")
        value.value = value
        self.assertRaises(TypeError, setattr, value, "value", None)
        self.assertRaises(AttributeError, delattr, value, "value")
        self.assertRaises(TypeError, io.BytesIO(b"new").readinto, value)
        view = memoryview(value)
        value.value = bytearray(b"new")
        self.assertEqual((view.tobytes(), view.readonly, value.value), (b"old", True, b"new"))

    def test_subclass_that_skips_init_is_empty(self):
        class Lazy(db.binary):
            def __init__(self):
                self.extra = 1

        value = Lazy()
        self.assertEqual((type(value), value.value, bytes(value)), (Lazy, None, b""))
        self.assertEqual((value, str(value)), (b"", "b''"))


class ConstructorTest(TestCase):
    def test_fields(self):
        utc = datetime.timezone.utc
        self.assertSame(db.Date(2024, 2, 29), datetime.date(2024, 2, 29))
        self.assertSame(db.Time(10, 20, 30.5, utc), datetime.time(10, 20, 30, 500000, utc))
        self.assertSame(db.Timestamp(2024, 1, 2), datetime.datetime(2024, 1, 2))
        self.assertSame(
            db.Timestamp(2024, 1, 2, 3, 4, 5.000007, utc),
            datetime.datetime(2024, 1, 2, 3, 4, 5, 7, utc),
        )
        self.assertRaises(ValueError, db.Date, 2023, 2, 29)
        for second in 1.9999999, 1e300, math.nan:
            self.assertRaises(ValueError, db.Time, 0, 0, second)

    def test_ticks_follow_the_zone_of_their_own_day(self):
        program = """
            import tazmir.dynamics365 as db
            for t in 1704110400.25, 1719835200, -0.0000001:
                print(db.TimestampFromTicks(t), db.DateFromTicks(t), db.TimeFromTicks(t))"""
        self.assertEqual(
            self.run_python(program, TZ="America/New_York").splitlines(),
            [
                "2024-01-01 07:00:00.250000 2024-01-01 07:00:00.250000",
                "2024-07-01 08:00:00 2024-07-01 08:00:00",
                "1969-12-31 19:00:00 1969-12-31 19:00:00",
            ],
        )
        for ticks in math.nan, math.inf, 1e18:
            self.assertRaises(db.ProgrammingError, db.DateFromTicks, ticks)
        self.assertRaises(ValueError, db.DateFromTicks, 1e13)
