"""Prints conversions of one family with the results that Python's own types give.

A line is: source id, source bytes, destination id, expected bytes, status, room, scale. Bytes are
hexadecimal, after a "#". The scale is the source's when the destination is text.
"""

import datetime
import decimal
import random
import struct
import sys
import uuid
from decimal import Decimal

ANSI, WIDE, SINGLE, DOUBLE, BCD, FMT_BCD = 1, 3, 15, 16, 19, 20
DATE, TIME, DATE_TIME, TIMESTAMP = 21, 22, 23, 24
BYTES, BLOB, MEMO, WIDE_MEMO, GUID = 27, 31, 32, 33, 39
INTEGERS = {7: "b", 8: "h", 9: "i", 10: "q", 11: "B", 12: "H", 13: "I", 14: "Q"}
OK, STRING_CUT, DATA_CUT, FRACTION_CUT, BAD_SCALE, OUT_OF_RANGE = 0, 2, 3, 4, 8, 10
BAD_NUMBER = 17

decimal.getcontext().prec = 300
random.seed(1)


def case(source, data, dest, expected, status=OK, room=None, scale=0):
    if room is None:
        room = 100 if dest in (ANSI, WIDE, BYTES) else 0
    print(source, "#" + data.hex(), dest, "#" + expected.hex(), status, room, scale)


def pack(code, *values):
    return struct.pack("<" + code, *values)


def bounds(code):
    bits = 8 * struct.calcsize(code)
    return (0, 2**bits - 1) if code.isupper() else (-(2 ** (bits - 1)), 2 ** (bits - 1) - 1)


def clamped(code, value):
    low, high = bounds(code)
    return pack(code, min(max(value, low), high)), OK if low <= value <= high else OUT_OF_RANGE


def bcd(value):
    whole, _, fraction = format(abs(value), "f").partition(".")
    digits = whole.lstrip("0") + fraction
    sign = 0x80 if value < 0 else 0
    return bytes([len(digits), sign | len(fraction)]) + bytes.fromhex(digits.ljust(64, "0"))


def integers():
    all_bounds = [bound for code in INTEGERS.values() for bound in bounds(code)]
    edges = {bound + step for bound in all_bounds for step in (-1, 0, 1)}
    for source, code in INTEGERS.items():
        low, high = bounds(code)
        for value in sorted(value for value in edges if low <= value <= high):
            image, text = pack(code, value), str(value)
            for dest in INTEGERS.keys() - {source}:
                case(source, image, dest, *clamped(INTEGERS[dest], value))
            case(source, image, DOUBLE, pack("d", float(value)))
            case(source, image, FMT_BCD, bcd(Decimal(value)))
            case(source, image, WIDE, text.encode("utf-16le"))
            case(source, image, BYTES, image)
            case(ANSI, text.encode(), source, image)
            case(BLOB, image, source, image)


def general(value, digits):
    """A float's text with so many significant digits: positional from 1E-5 to below 1E<digits>."""
    if value == 0:
        return "0"
    rounded = decimal.Context(prec=digits, rounding=decimal.ROUND_HALF_EVEN).plus(Decimal(value))
    exponent = rounded.adjusted()
    if -5 <= exponent < digits:
        return format(rounded.normalize(), "f")
    return format(rounded.scaleb(-exponent).normalize(), "f") + "E" + str(exponent)


def floats():
    for _ in range(150):
        value = random.uniform(-1, 1) * 10 ** random.randint(-3, 18)
        image = pack("d", value)
        case(ANSI, repr(value).encode(), DOUBLE, image)
        case(DOUBLE, image, SINGLE, pack("f", value))
        case(DOUBLE, image, 10, pack("q", int(value)), OK if value.is_integer() else FRACTION_CUT)
        case(DOUBLE, image, FMT_BCD, bcd(Decimal("%.15g" % value).normalize()))
        case(DOUBLE, image, ANSI, general(value, 15).encode())
        tiny = random.uniform(-1, 1) * 10.0 ** random.randint(-9, -3)
        case(DOUBLE, pack("d", tiny), ANSI, general(tiny, 15).encode())
        single = struct.unpack("<f", pack("f", value))[0]
        case(SINGLE, pack("f", value), ANSI, general(single, 10).encode())


def decimals():
    for _ in range(150):
        amount = Decimal(random.randint(-(10**15), 10**15)).scaleb(-4)
        scaled = pack("q", int(amount.scaleb(4)))
        text = format(amount.normalize(), "f").encode()
        case(DOUBLE, pack("d", float(amount)), BCD, scaled)
        case(BCD, scaled, DOUBLE, pack("d", float(amount)))
        case(BCD, scaled, ANSI, text)
        case(BCD, scaled, FMT_BCD, bcd(amount))
        case(MEMO, text, BCD, scaled)

        digits = Decimal(random.randint(-(10**40), 10**40))
        value = digits.scaleb(-random.randint(0, 39)).normalize()
        cut = value.quantize(Decimal("0.001"), decimal.ROUND_DOWN)
        case(ANSI, str(value).encode(), FMT_BCD, bcd(value))
        case(FMT_BCD, bcd(value), ANSI, format(value, "f").encode())
        case(FMT_BCD, bcd(value), DOUBLE, pack("d", float(value)))
        if cut and cut != value:
            case(FMT_BCD, bcd(value), FMT_BCD, bcd(cut), BAD_SCALE, room=64, scale=3)


def read_decimal(text):
    """What a decimal text reads as: None for a text beyond 64 whole digits or 65 places, else the
    value kept to 64 digits and 63 places, the first dropped digit rounding half up."""
    value = Decimal(text)
    whole = abs(value).to_integral_value(decimal.ROUND_DOWN)
    whole_digits = whole.adjusted() + 1 if whole else 0
    fraction = abs(value) - whole
    places = -fraction.normalize().as_tuple().exponent if fraction else 0
    if whole_digits > 64 or places > 65:
        return None
    kept_places = min(63, 64 - whole_digits) if whole_digits else 63
    kept = value.quantize(Decimal(1).scaleb(-kept_places), decimal.ROUND_HALF_UP)
    if kept.adjusted() >= 64:
        return None
    return kept.normalize()


def readings():
    zero_decimal = bytes([8, 2]) + bytes(32)
    texts = ["5E-64", "-5E-64", "9" * 64 + ".4", "9" * 64 + ".5", "1" * 65, "1E-65", "1E-66"]
    for _ in range(200):
        digits = "".join(random.choices("0123456789", k=random.randint(1, 80)))
        point = random.randint(0, len(digits))
        text = random.choice(["", "-", "+"]) + digits[:point] + "." + digits[point:]
        if random.random() < 0.5:
            text += "e" + str(random.randint(-70, 70))
        texts.append(text)
    for text in texts:
        value = read_decimal(text)
        if value is None:
            case(ANSI, text.encode(), FMT_BCD, zero_decimal, BAD_NUMBER)
        elif value:
            case(ANSI, text.encode(), FMT_BCD, bcd(value))


def dates():
    first, last = datetime.datetime.min, datetime.datetime.max
    for moment in [last] + [first + (last - first) * random.random() for _ in range(100)]:
        moment = moment.replace(microsecond=random.randrange(10**6))
        day = moment.toordinal()
        time = (moment - datetime.datetime.fromordinal(day)) // datetime.timedelta(milliseconds=1)
        linear = pack("d", day * 86400000 + time)
        fields = moment.timetuple()[:6]
        stamp = pack("6HI", *fields, moment.microsecond)
        text = moment.isoformat(" ", "microseconds").encode()
        case(DATE, pack("i", day), ANSI, moment.date().isoformat().encode())
        case(TIME, pack("i", time), ANSI, moment.time().isoformat("seconds").encode())
        case(DATE_TIME, linear, TIMESTAMP, pack("6HI", *fields, moment.microsecond // 1000 * 1000))
        case(DATE_TIME, linear, DATE, pack("i", day), DATA_CUT)
        case(TIMESTAMP, stamp, DATE_TIME, linear)
        case(TIMESTAMP, stamp, ANSI, text, scale=6)
        case(ANSI, text, TIMESTAMP, stamp)
        case(ANSI, text, DATE_TIME, linear)
        case(ANSI, text, TIME, pack("i", time))


def texts():
    encodings = {ANSI: "utf-8", WIDE: "utf-16le", MEMO: "utf-8", WIDE_MEMO: "utf-16le"}
    for _ in range(60):
        text = "".join(random.choices("aé€😀", k=random.randint(0, 12)))
        room = random.randint(1, 16)
        for source, source_encoding in encodings.items():
            for dest, encoding in encodings.items():
                if source >= MEMO and dest >= MEMO:
                    continue
                size = room * len("a".encode(encoding))
                fitting = text.encode(encoding)[:size].decode(encoding, "ignore")
                status = OK if fitting == text else STRING_CUT
                data = text.encode(source_encoding)
                case(source, data, dest, fitting.encode(encoding), status, room)


def guids():
    for _ in range(20):
        guid = uuid.UUID(int=random.getrandbits(128))
        braced = "{%s}" % guid
        case(BYTES, guid.bytes, GUID, braced.upper().encode())
        case(GUID, braced.encode(), BYTES, guid.bytes)
        case(GUID, str(guid).encode(), BYTES, guid.bytes)
        case(WIDE, str(guid).encode("utf-16le"), GUID, braced.encode())


globals()[sys.argv[1]]()
