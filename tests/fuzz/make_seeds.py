#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets to tests/fuzz/corpus/<target>/.

Each seed is a small program in the input language of its target (see the
comments at the top of operations_fuzz.cpp and kernels_fuzz.cpp): the edge
cases of operand intake and of the result text, and operands at the sizes
where the fast kernels change method. Run it again after changing how a
target reads its input.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# --- operations_fuzz ------------------------------------------------------

FIRST, SECOND = 0, 1
ADD, SUB, MUL, DIV, RESULT, ERRNUM, EXPELED, ABOUT = 8, 9, 10, 11, 12, 13, 14, 15
ERRDESC = 13 | 16


def raw(which, text):
    data = text.encode("latin-1")
    assert len(data) < 64
    return bytes([2 + which, len(data)]) + data


def long_number(which, int_length, frac_length, kind, negative=False, seed=0x1234):
    shape = (1 if negative else 0) | (2 if frac_length else 0) | (kind << 2)
    out = bytes([6 + which, shape, int_length & 0xFF, int_length >> 8])
    if frac_length:
        out += bytes([frac_length])
    return out + bytes([seed & 0xFF, seed >> 8, 0, 7])


ALL_CALLS = bytes([ADD, RESULT, SUB, RESULT, MUL, RESULT, DIV, RESULT, ERRNUM, ERRDESC, EXPELED,
                   ABOUT])


def operations_seeds():
    seeds = {}
    # The texts of the intake table, each against a plain second operand.
    texts = ["12.50", "-007.0100", ".5", "5.", "  +3 ", "1.2.3", "abc", "-", "-0.000", ".",
             "1e5", "1,234.5", "12-", "- 1 2 . 5", "+-5", "\t-5", "\x00-3.5\xff", "9.9\xc3\xa9",
             "00", "-0"]
    for i, t in enumerate(texts):
        seeds[f"intake_{i:02d}"] = raw(FIRST, t) + raw(SECOND, "2.5") + ALL_CALLS
    seeds["refused_texts"] = raw(FIRST, "") + raw(SECOND, "   ") + ALL_CALLS
    seeds["refused_after_set"] = raw(FIRST, "4.2") + raw(FIRST, "  ") + raw(SECOND, "3") + ALL_CALLS
    seeds["never_set"] = ALL_CALLS + raw(FIRST, "0") + ALL_CALLS
    seeds["second_zero"] = raw(FIRST, "7") + raw(SECOND, "-0.0") + ALL_CALLS
    # Zeros of alignment: 0 + 0 after widening reads "+", equal magnitudes ".0".
    seeds["widened_zero"] = (raw(FIRST, "0") + raw(SECOND, "10.25") + bytes([ADD])
                             + raw(SECOND, "0") + bytes([ADD, RESULT, MUL, RESULT]))
    seeds["cancelling"] = raw(FIRST, "1.25") + raw(SECOND, "-1.25") + ALL_CALLS
    seeds["subtract_twice"] = raw(FIRST, "3") + raw(SECOND, "7") + bytes([SUB, SUB, ADD, MUL,
                                                                          RESULT])
    seeds["thirds"] = raw(FIRST, "2") + raw(SECOND, "3") + bytes([DIV, RESULT])
    seeds["small_quotient"] = raw(FIRST, "1") + raw(SECOND, "999999999.99999999") + bytes(
        [DIV, RESULT, MUL, RESULT])
    # Long operands: the word products (Karatsuba from 64 words) and the word
    # division.
    seeds["long_random"] = (long_number(FIRST, 1000, 200, 0) + long_number(SECOND, 1010, 180, 0,
                                                                           True) + ALL_CALLS)
    seeds["long_nines"] = long_number(FIRST, 900, 0, 1) + long_number(SECOND, 400, 30, 1) + ALL_CALLS
    seeds["long_power"] = long_number(FIRST, 1023, 0, 2) + long_number(SECOND, 7, 0, 3) + ALL_CALLS
    seeds["long_over_short"] = long_number(FIRST, 50, 0, 0) + raw(SECOND, "8") + ALL_CALLS
    return seeds


# --- kernels_fuzz ---------------------------------------------------------

PRODUCT_DIGITS, WORD_PRODUCTS, QUOTIENT_RUN, WORD_DIVISION, TWO_PRIME_PRODUCT = 0, 1, 2, 3, 4
RANDOM, NINES, POWER, LEADING_ZEROS, SPARSE, RAW = range(6)

DIGIT_MARKS = [4, 8, 9, 16, 17, 18, 19, 36, 37, 54, 72, 73, 576, 1152, 1170]
WORD_MARKS = [2, 63, 64, 65, 127, 128, 129, 192, 256, 384, 399, 400, 401, 512, 513, 600, 768, 800,
              1024, 1025, 1100, 1536, 1537]
QUOTIENT_MARKS = [1, 2, 9, 17, 18, 19, 36, 37, 54, 359, 360, 361, 378, 720, 738, 1100]
DIVISION_MARKS = [1, 2, 3, 19, 20, 21, 39, 40, 41, 60, 80, 81, 160, 161]
TWO_PRIME_MARKS = [2, 63, 64, 65, 127, 128, 129, 192, 256, 384, 400, 512, 768, 800, 1024, 1536]


def short(n):
    assert 1 <= n <= 40
    return bytes([n - 1])


def mark(marks, value, delta=0):
    # A byte b in [112, 232) with b % len(marks) picking `value`, then the delta.
    index = marks.index(value)
    b = next(b for b in range(112, 232) if b % len(marks) == index)
    return bytes([b, delta + 4])


def seed4(s):
    return struct.pack(">I", s)


def kernels_seeds():
    seeds = {}
    # ProductDigits around the switch to ProductRun (16 digit products) and
    # around whole words.
    for name, la, lb, ka, kb in [("pd_1x15", short(1), short(15), RANDOM, NINES),
                                 ("pd_4x4", short(4), short(4), NINES, NINES),
                                 ("pd_17x1", short(17), short(1), LEADING_ZEROS, RANDOM),
                                 ("pd_18x19", mark(DIGIT_MARKS, 18), mark(DIGIT_MARKS, 19), RANDOM,
                                  POWER),
                                 ("pd_36x37", mark(DIGIT_MARKS, 36), mark(DIGIT_MARKS, 37), SPARSE,
                                  NINES),
                                 ("pd_1152", mark(DIGIT_MARKS, 1152), mark(DIGIT_MARKS, 1152),
                                  RANDOM, RANDOM)]:
        seeds[name] = (bytes([PRODUCT_DIGITS]) + la + lb + bytes([ka, kb]) + seed4(1) + seed4(2)
                       + b"\xff")
    seeds["pd_not_a_digit"] = bytes([PRODUCT_DIGITS]) + short(9) + short(9) + bytes(
        [RANDOM, RANDOM]) + seed4(3) + seed4(4) + bytes([5, 3])
    # The word products at the schoolbook, Karatsuba and transform sizes.
    for name, la, lb, ka, kb in [("wp_1x1", short(1), short(1), NINES, NINES),
                                 ("wp_3x40", short(3), short(40), RAW, RANDOM),
                                 ("wp_64x64", mark(WORD_MARKS, 64), mark(WORD_MARKS, 64), NINES,
                                  NINES),
                                 ("wp_129x65", mark(WORD_MARKS, 129), mark(WORD_MARKS, 65),
                                  RANDOM, SPARSE),
                                 ("wp_400x400", mark(WORD_MARKS, 400), mark(WORD_MARKS, 400),
                                  RANDOM, RANDOM),
                                 ("wp_1024x768", mark(WORD_MARKS, 1024), mark(WORD_MARKS, 768),
                                  NINES, RANDOM),
                                 ("wp_1537x513", mark(WORD_MARKS, 1537), mark(WORD_MARKS, 513),
                                  LEADING_ZEROS, POWER)]:
        seeds[name] = bytes([WORD_PRODUCTS]) + la + lb + bytes([ka, kb]) + seed4(5) + seed4(6)
    # The quotient: short, long, near the first try and across the recursive
    # division's size.
    for name, la, lb, ka, kb, limit in [
            ("qr_1_by_8", short(1), short(1), RAW, RAW, b"\xa0"),
            ("qr_thirds", short(1), short(1), RAW, RAW, b"\x90"),
            ("qr_first_try", short(30), short(3), RANDOM, POWER, bytes([200, 4])),
            ("qr_power_of_two", short(5), short(12), RANDOM, SPARSE, b"\x90"),
            ("qr_360", mark(QUOTIENT_MARKS, 1100), mark(QUOTIENT_MARKS, 360), RANDOM, RANDOM,
             b"\x20"),
            ("qr_nines", mark(QUOTIENT_MARKS, 738), mark(QUOTIENT_MARKS, 37), NINES, NINES,
             b"\x3f")]:
        body = bytes([QUOTIENT_RUN]) + la + lb + bytes([ka, kb]) + seed4(7)
        if ka == RAW:
            body += b"\x01" if name == "qr_1_by_8" else b"\x02"
        body += seed4(8)
        if kb == RAW:
            body += b"\x08" if name == "qr_1_by_8" else b"\x03"
        seeds[name] = body + limit
    # The word divisions: one word, the schoolbook sizes, recursion.
    for name, lb, shape, ka, kb in [("wd_1", short(1), b"\x05\x00\x09", RANDOM, RANDOM),
                                    ("wd_2_by_2", short(2), b"\x00\x00", NINES, RANDOM),
                                    ("wd_20", mark(DIVISION_MARKS, 20), b"\x02\x01", RANDOM,
                                     NINES),
                                    ("wd_41", mark(DIVISION_MARKS, 41), b"\x03", RANDOM, POWER),
                                    ("wd_161", mark(DIVISION_MARKS, 161), b"\x01\x00", NINES,
                                     LEADING_ZEROS),
                                    ("wd_80", mark(DIVISION_MARKS, 80), b"\x04\x02\x00", SPARSE,
                                     RANDOM)]:
        seeds[name] = bytes([WORD_DIVISION]) + lb + shape + bytes([ka, kb]) + seed4(9) + seed4(10)
    # The transform with two primes on words of sixteen digits: short, at
    # whole and part words, and long enough for a transform length that
    # wraps coefficients around.
    for name, la, lb, ka, kb, trim_a, trim_b in [
            ("tp_1x1", short(1), short(1), NINES, NINES, 0, 0),
            ("tp_3x40", short(3), short(40), RANDOM, SPARSE, 5, 15),
            ("tp_64x64", mark(TWO_PRIME_MARKS, 64), mark(TWO_PRIME_MARKS, 64), NINES, NINES, 0, 0),
            ("tp_400x129", mark(TWO_PRIME_MARKS, 400), mark(TWO_PRIME_MARKS, 129), RANDOM,
             LEADING_ZEROS, 3, 0),
            ("tp_1024x800", mark(TWO_PRIME_MARKS, 1024), mark(TWO_PRIME_MARKS, 800), RANDOM,
             RANDOM, 0, 7),
            ("tp_1536x768", mark(TWO_PRIME_MARKS, 1536), mark(TWO_PRIME_MARKS, 768), NINES,
             POWER, 1, 0)]:
        seeds[name] = (bytes([TWO_PRIME_PRODUCT]) + la + lb + bytes([ka, kb, trim_a]) + seed4(11)
                       + bytes([trim_b]) + seed4(12))
    # Found by fuzzing: a schoolbook word product of three or more rows read
    # a word below its padded copy of the first operand.
    seeds["found_row_group_index"] = b"\x01\x2b\x83"
    return seeds


def write(target, seeds):
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    for name in os.listdir(directory):
        os.remove(os.path.join(directory, name))
    for name, data in seeds.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)


write("operations_fuzz", operations_seeds())
write("kernels_fuzz", kernels_seeds())
