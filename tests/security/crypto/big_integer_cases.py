"""Prints lines of "operation a b c result" in hexadecimal, as Python's integers have them."""

import itertools
import math
import random

random.seed(15)
EDGE_LIMBS = [0, 1, 2**63 - 1, 2**63, 2**64 - 2, 2**64 - 1]


def edgy(limbs):
    """Such limbs make long carries, and long division's first guess wrong."""
    return sum(random.choice(EDGE_LIMBS) << 64 * i for i in range(limbs))


def draw(limbs):
    return edgy(limbs) if random.random() < 0.6 else random.getrandbits(64 * limbs)


def case(operation, result, *operands):
    print(operation, *(f"{value:X}" for value in (*operands, 0, 0)[:3]), f"{result:X}")


def poly_product(a, b, poly):
    product = 0
    for bit in range(b.bit_length()):
        product ^= (a << bit) * (b >> bit & 1)
    while product.bit_length() >= poly.bit_length():
        product ^= poly << product.bit_length() - poly.bit_length()
    return product


boundaries = [sign * (2**bits + step) for sign in (1, -1) for bits in (0, 31, 32, 64, 128)
              for step in (-1, 0)]
drawn = [[random.choice((1, -1)) * draw(random.randint(1, size)) for size in (7, 4)]
         for _ in range(600)]
for a, b in [*itertools.product(boundaries, repeat=2), *drawn]:
    case("add", a + b, a, b)
    case("subtract", a - b, a, b)
    case("multiply", a * b, a, b)
    case("compare", (a > b) - (a < b), a, b)
    case("left", a << b % 200, a, b % 200)
    case("right", a >> b % 200, a, b % 200)
    case("and", abs(a) & abs(b), abs(a), abs(b))
    case("or", abs(a) | abs(b), abs(a), abs(b))
    case("xor", abs(a) ^ abs(b), abs(a), abs(b))
    case("gcd", math.gcd(a, b), a, b)
    if b != 0:
        case("divide", abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1), a, b)
        case("modulo", a % abs(b), a, b)
    if b > 1 and math.gcd(a, b) == 1:
        case("inverse", pow(a, -1, b), a, b)

for limbs in (1, 2, 3, 4, 5, 15, 16, 17, 32, 33):
    for _ in range(12):
        modulus = draw(limbs) | 2 << 64 * (limbs - 1)
        base, exponent = draw(random.randint(0, 2 * limbs + 1)), draw(random.randint(0, 3))
        case("power", pow(base, exponent, modulus), base, exponent, modulus)
        modulus |= 1
        case("publicpower", pow(-base, exponent, modulus), -base, exponent, modulus)

# Irreducible; in the first three, the second term is less than a limb below the first.
for exponents in (3, 1, 0), (64, 4, 3, 1, 0), (127, 126, 0), (128, 7, 2, 1, 0), (571, 10, 5, 2, 0):
    poly = sum(1 << exponent for exponent in exponents)
    for _ in range(10):
        a, b = draw(random.randint(0, 10)), draw(random.randint(1, 10))
        product = poly_product(a, b, poly)
        case("gf2multiply", product, a, b, poly)
        case("gf2square", poly_product(a, a, poly), a, 0, poly)
        if poly_product(b, 1, poly) != 0:
            case("gf2divide", poly_product(a, 1, poly), product, b, poly)
