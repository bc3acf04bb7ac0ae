#!/usr/bin/env python3
"""The reference for the decimal type's differential test: Python's decimal.

Reads one query a line from standard input and writes one answer a line:

  add A B | sub A B | mul A B | cmp A B | divmod A B
  divide A B SCALE MODE | sqrt A SCALE MODE | pow A N | powscale A N SCALE MODE
  round A PLACES MODE | rescale A SCALE MODE

Values are written in plain notation with their scale and no negative zero,
as Decimal.ToString writes them. Exact operations run at a precision larger
than any operand's, with Inexact trapped, so that they are exact. Rounded
results are the exact truncated result and its remainder's place against
half a unit (none, below, at or above: .0, .25, .5, .75 added), rounded by
quantize with the mode.
"""
import decimal
import sys
from decimal import Decimal

MODES = {
    "kTowardZero": decimal.ROUND_DOWN,
    "kHalfEven": decimal.ROUND_HALF_EVEN,
    "kHalfUp": decimal.ROUND_HALF_UP,
    "kHalfDown": decimal.ROUND_HALF_DOWN,
    "kAwayFromZero": decimal.ROUND_UP,
    "kFloor": decimal.ROUND_FLOOR,
    "kCeiling": decimal.ROUND_CEILING,
}

EXACT = decimal.Context(prec=decimal.MAX_PREC, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN,
                        traps=[decimal.InvalidOperation, decimal.DivisionByZero,
                               decimal.Overflow, decimal.Inexact, decimal.Rounded])
decimal.setcontext(EXACT)
# For quantize, which signals Inexact and Rounded when it rounds.
ROUNDING = decimal.Context(prec=decimal.MAX_PREC, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN,
                           traps=[decimal.InvalidOperation])


def text(d):
    s = format(d, "f")
    if d.is_zero() and s.startswith("-"):
        s = s[1:]
    return s


def rounded(truncated, fraction, negative, scale, mode):
    """truncated (an integer Decimal, the quotient's magnitude cut) plus the
    fraction's class, signed and rounded to an integer, then scaled down."""
    y = truncated + fraction
    if negative:
        y = -y
    r = y.quantize(Decimal(1), rounding=MODES[mode], context=ROUNDING)
    return text(r.scaleb(-scale))


def fraction_class(twice_r, whole):
    """0, .25, .5 or .75 as 2r is zero, below, at or above `whole`."""
    if twice_r == 0:
        return Decimal(0)
    if twice_r < whole:
        return Decimal("0.25")
    if twice_r == whole:
        return Decimal("0.5")
    return Decimal("0.75")


def divide(a, b, scale, mode):
    x = abs(a).scaleb(scale)
    q = x // abs(b)
    r = x - q * abs(b)
    return rounded(q, fraction_class(2 * r, abs(b)), (a < 0) != (b < 0) and not a.is_zero(),
                   scale, mode)


def sqrt(a, scale, mode):
    x = a.scaleb(2 * scale)
    if x.is_zero():
        return text(Decimal(0).scaleb(-scale))
    digits = max(x.adjusted(), 0) // 2 + 10
    s = decimal.Context(prec=digits, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN).sqrt(x)
    s = s.to_integral_value(rounding=decimal.ROUND_FLOOR)
    while s * s > x:
        s -= 1
    while (s + 1) * (s + 1) <= x:
        s += 1
    r = x - s * s
    # sqrt(x) against s + 1/2: x against s^2 + s + 1/4.
    return rounded(s, fraction_class(4 * r, 4 * s + 1), False, scale, mode)


def power(a, n):
    """a^n for n >= 0 with the scale of the repeated product (decimal gives
    a zero power exponent 0)."""
    if n == 0:
        return Decimal(1)
    if a.is_zero():
        return Decimal(0).scaleb(a.as_tuple().exponent * n)
    return a ** n


def main():
    out = []
    for line in sys.stdin:
        f = line.split()
        op = f[0]
        a = Decimal(f[1])
        if op == "add":
            out.append(text(a + Decimal(f[2])))
        elif op == "sub":
            out.append(text(a - Decimal(f[2])))
        elif op == "mul":
            out.append(text(a * Decimal(f[2])))
        elif op == "cmp":
            b = Decimal(f[2])
            out.append(str((a > b) - (a < b)))
        elif op == "divmod":
            q, r = divmod(a, Decimal(f[2]))
            out.append(text(q) + " " + text(r))
        elif op == "divide":
            out.append(divide(a, Decimal(f[2]), int(f[3]), f[4]))
        elif op == "sqrt":
            out.append(sqrt(a, int(f[2]), f[3]))
        elif op == "pow":
            out.append(text(power(a, int(f[2]))))
        elif op == "powscale":
            n, scale, mode = int(f[2]), int(f[3]), f[4]
            if n >= 0:
                p = power(a, n)
                out.append(text(p.quantize(Decimal(1).scaleb(-scale), rounding=MODES[mode], context=ROUNDING)))
            else:
                out.append(divide(Decimal(1), a ** -n, scale, mode))
        elif op == "round":
            places, mode = int(f[2]), f[3]
            e = -a.as_tuple().exponent
            if places >= e:
                out.append(text(a))
            else:
                r = a.quantize(Decimal(1).scaleb(-places), rounding=MODES[mode], context=ROUNDING)
                out.append(text(r))
        elif op == "rescale":
            out.append(text(a.quantize(Decimal(1).scaleb(-int(f[2])), rounding=MODES[f[3]], context=ROUNDING)))
        else:
            raise SystemExit("unknown query " + op)
    sys.stdout.write("\n".join(out) + ("\n" if out else ""))


if __name__ == "__main__":
    main()
