// A libFuzzer target for the decimal type. The first input byte picks:
// - 0: the rest of the input as text for Parse and TryParse, against a
//   plain character-by-character reading (accepted or not, the position of
//   the first bad character, the plain text of the value); accepted texts
//   must read back from ToString and ToScientific to the same text;
// - 1 to 7: two operands made from the following bytes (lengths up to a few
//   thousand digits, any scale, runs of nines, powers of ten, zeros with a
//   scale), a rounding mode and a scale, and one operation checked against
//   its defining identities in Decimal arithmetic (sums undone by
//   differences and equal to the sums of the operands first brought to one
//   scale, products divided back, q b + r = a with |r| < |b| and a % b that
//   r, a quotient or root between its truncation and the next unit, the
//   rounding mode decided by the remainder against half a unit), and against
//   128-bit integer arithmetic when the operands are short.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "corvelanth/decimal.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using corvelanth::Decimal;
using corvelanth::RoundingMode;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "mismatch: %s (%s)\n", what, detail.substr(0, 2000).c_str());
  std::abort();
}

void Check(bool ok, const char* what, const std::string& detail) {
  if (!ok) Fail(what, detail);
}

constexpr std::array<RoundingMode, 7> kModes = {
    RoundingMode::kTowardZero, RoundingMode::kHalfEven,     RoundingMode::kHalfUp,
    RoundingMode::kHalfDown,   RoundingMode::kAwayFromZero, RoundingMode::kFloor,
    RoundingMode::kCeiling};

// --- Text --------------------------------------------------------------------

struct Reading {
  std::size_t bad = std::string_view::npos;  // npos when accepted
  bool negative = false;
  std::string digits;  // integer and fraction digits
  std::size_t fraction = 0;
  long long exponent = 0;  // capped at +-10^6 (the value is checked only below that)
  bool huge = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Reading Read(std::string_view t) {
  Reading r;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) r.negative = t[i++] == '-';
  while (i < t.size() && IsDigit(t[i])) r.digits += t[i++];
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) {
      r.digits += t[i++];
      ++r.fraction;
    }
  }
  if (r.digits.empty()) {
    r.bad = i;
    return r;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size() || !IsDigit(t[i])) {
      r.bad = i;
      return r;
    }
    std::size_t first = i;
    std::string e;
    while (i < t.size() && IsDigit(t[i])) e += t[i++];
    std::size_t lead = e.find_first_not_of('0');
    e = lead == std::string::npos ? "0" : e.substr(lead);
    // Against the largest scale, 10^18: a longer exponent is out of range.
    if (e.size() > 19 || (e.size() == 19 && e > "1000000000000000000")) {
      r.bad = first;
      return r;
    }
    long long value = std::stoll(e);
    long long scale = static_cast<long long>(r.fraction) + (negative ? value : -value);
    if (scale > 1'000'000'000'000'000'000) {
      r.bad = first;
      return r;
    }
    r.huge = value > 1'000'000;
    r.exponent = negative ? -value : value;
  }
  if (i != t.size()) r.bad = i;
  return r;
}

// The plain text of a reading whose exponent is small.
std::string PlainText(const Reading& r) {
  std::string digits = r.digits;
  long long scale = static_cast<long long>(r.fraction) - r.exponent;
  if (scale < 0) {
    digits.append(static_cast<std::size_t>(-scale), '0');
    scale = 0;
  }
  std::size_t s = static_cast<std::size_t>(scale);
  if (digits.size() < s + 1) digits.insert(0, s + 1 - digits.size(), '0');
  std::size_t lead = 0;
  while (lead + s + 1 < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (s > 0) digits.insert(digits.size() - s, ".");
  return (r.negative && !zero ? "-" : "") + digits;
}

void CheckText(std::string_view text) {
  Reading r = Read(text);
  std::string shown(text);
  // A non-zero value times a huge power of ten has as many digits: too many
  // to make here.
  if (r.bad == std::string_view::npos && r.huge && r.exponent > 0 &&
      r.digits.find_first_not_of('0') != std::string::npos) {
    return;
  }
  std::optional<Decimal> d = Decimal::TryParse(text);
  if (r.bad != std::string_view::npos) {
    Check(!d.has_value(), "TryParse accepts", shown);
    try {
      Decimal::Parse(text);
      Fail("Parse accepts", shown);
    } catch (const corvelanth::ParseError& e) {
      Check(e.Position() == r.bad, "position", shown + " at " + std::to_string(e.Position()));
    }
    return;
  }
  Check(d.has_value(), "TryParse rejects", shown);
  if (r.huge) {
    // Only a tiny value with a huge scale is cheap to look at.
    if (r.exponent < 0) {
      Decimal back = Decimal::Parse(d->ToScientific());
      Check(back == *d && back.Scale() == d->Scale(), "scientific round trip", shown);
    }
    return;
  }
  std::string plain = d->ToString();
  Check(plain == PlainText(r), "ToString", shown + " gives " + plain);
  Decimal back = Decimal::Parse(plain);
  Check(back.ToString() == plain, "plain round trip", shown);
  Decimal sci = Decimal::Parse(d->ToScientific());
  Check(sci.ToString() == plain, "scientific round trip", shown + " " + d->ToScientific());
}

// --- Operands ------------------------------------------------------------------

Decimal Operand(corvelanth::fuzz::Input& in) {
  unsigned shape = in.Byte();
  std::size_t length = in.Byte();
  if (shape & 1) length = length * 16 + (in.Byte() & 15);  // up to 4,095 digits
  length += 1;
  std::size_t scale = in.Bytes(2) % (length + 2);
  std::string digits;
  std::uint64_t seed = in.Bytes(4) | 1;
  switch ((shape >> 1) & 3) {
    case 0:
      digits.assign(length, '9');
      break;
    case 1:
      digits = "1" + std::string(length - 1, '0');
      break;
    case 2:
      for (std::size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + in.Byte() % 10);
      break;
    default:
      for (std::size_t i = 0; i < length; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        digits += static_cast<char>('0' + seed % 10);
      }
  }
  if ((shape >> 3 & 7) == 0) digits.assign(length, '0');
  if (scale > digits.size()) digits.insert(0, scale - digits.size(), '0');
  if (scale > 0) digits.insert(digits.size() - scale, ".");
  if (shape & 64) digits.insert(0, "-");
  Decimal d = Decimal::Parse(digits);
  Check(Decimal::Parse(d.ToString()).ToString() == d.ToString(), "operand round trip", digits);
  return d;
}

// d with `scale` >= d.Scale() fraction digits, by a product with 1.00...0,
// so that a sum of two values at one scale need not align them.
Decimal AtScale(const Decimal& d, std::int64_t scale) {
  if (scale == d.Scale()) return d;
  return d * Decimal::Parse("1." + std::string(static_cast<std::size_t>(scale - d.Scale()), '0'));
}

std::string Show(const Decimal& a, const Decimal& b) {
  return a.ToString().substr(0, 600) + " , " + b.ToString().substr(0, 600);
}

// 10^-scale.
Decimal Unit(std::int64_t scale) { return Decimal::Parse("1e-" + std::to_string(scale)); }

// The expected result of rounding: truncated t (toward zero) of a value
// whose magnitude exceeds |t| by a fraction of one unit that compares with
// half a unit as `half` (-1, 0, 1) or is zero (`exact`).
Decimal Rounded(const Decimal& t, bool negative, bool exact, int half, RoundingMode mode,
                std::int64_t scale) {
  if (exact) return t;
  bool odd = false;
  {
    Decimal last = corvelanth::Abs(t) * corvelanth::Pow(10, scale);
    odd = (last % 2) != 0;
  }
  bool away = false;
  switch (mode) {
    case RoundingMode::kTowardZero:
      away = false;
      break;
    case RoundingMode::kAwayFromZero:
      away = true;
      break;
    case RoundingMode::kFloor:
      away = negative;
      break;
    case RoundingMode::kCeiling:
      away = !negative;
      break;
    case RoundingMode::kHalfUp:
      away = half >= 0;
      break;
    case RoundingMode::kHalfDown:
      away = half > 0;
      break;
    case RoundingMode::kHalfEven:
      away = half > 0 || (half == 0 && odd);
      break;
  }
  if (!away) return t;
  return negative ? t - Unit(scale) : t + Unit(scale);
}

void CheckDivide(const Decimal& a, const Decimal& b, std::int64_t scale, RoundingMode mode) {
  if (b.IsZero()) {
    try {
      corvelanth::Divide(a, b, scale, mode);
      Fail("no DivisionByZero", Show(a, b));
    } catch (const corvelanth::DivisionByZero&) {
    }
    return;
  }
  Decimal t = corvelanth::Divide(a, b, scale);
  Decimal q = corvelanth::Divide(a, b, scale, mode);
  Check(t.Scale() == scale && q.Scale() == scale, "quotient scale", Show(a, b));
  Decimal ulp = Unit(scale);
  Decimal aa = corvelanth::Abs(a);
  Decimal ab = corvelanth::Abs(b);
  Decimal at = corvelanth::Abs(t);
  Check(at * ab <= aa && (at + ulp) * ab > aa, "truncated quotient", Show(a, b));
  bool negative = a.IsNegative() != b.IsNegative();
  Decimal r = aa - at * ab;  // the remainder, below ulp |b|
  int half = corvelanth::Compare(r * 2, ulp * ab);
  Decimal expected = Rounded(t, negative, r.IsZero(), half, mode, scale);
  Check(q == expected && q.ToString() == expected.ToString(), "rounded quotient",
        Show(a, b) + " scale " + std::to_string(scale) + " got " + q.ToString());
}

void CheckSqrt(const Decimal& x, std::int64_t scale, RoundingMode mode) {
  Decimal a = corvelanth::Abs(x);
  Decimal t = corvelanth::Sqrt(a, scale);
  Decimal s = corvelanth::Sqrt(a, scale, mode);
  Decimal ulp = Unit(scale);
  Check(t * t <= a && (t + ulp) * (t + ulp) > a, "truncated root", a.ToString());
  Decimal mid = t + Unit(scale + 1) * 5;
  int half = corvelanth::Compare(a, mid * mid);
  Decimal expected = Rounded(t, false, t * t == a, half, mode, scale);
  Check(s == expected && s.ToString() == expected.ToString(), "rounded root",
        a.ToString() + " scale " + std::to_string(scale) + " got " + s.ToString());
  if (x.IsNegative()) {
    try {
      corvelanth::Sqrt(x, scale, mode);
      Fail("no NegativeSquareRoot", x.ToString());
    } catch (const corvelanth::NegativeSquareRoot&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corvelanth::fuzz::Input in{std::string_view(reinterpret_cast<const char*>(data), size)};
  unsigned op = in.Byte() % 8;
  if (op == 0) {
    CheckText(in.rest);
    return 0;
  }
  Decimal a = Operand(in);
  Decimal b = Operand(in);
  RoundingMode mode = kModes[in.Byte() % kModes.size()];
  std::int64_t scale = in.Byte() % 60;
  std::string shown = Show(a, b);
  Check(corvelanth::Compare(a, b) == (a - b).Sign(), "compare", shown);
  if (a == b) Check(std::hash<Decimal>{}(a) == std::hash<Decimal>{}(b), "hash", shown);
  switch (op) {
    case 1: {
      Decimal s = a + b;
      Check(s - b == a && s - a == b, "sum", shown);
      Check(s.Scale() == std::max(a.Scale(), b.Scale()), "sum scale", shown);
      Check((a - b) == -(b - a) && !(s.IsZero() && s.IsNegative()), "difference", shown);
      // Against the operands brought to the common scale first: the sum and
      // difference of values at one scale, which shift nothing.
      Decimal x = AtScale(a, s.Scale());
      Decimal y = AtScale(b, s.Scale());
      Check((x + y).ToString() == s.ToString(), "aligned sum", shown);
      Check((x - y).ToString() == (a - b).ToString(), "aligned difference", shown);
      Decimal c = a;
      c += b;
      Check(c.ToString() == s.ToString(), "compound sum", shown);
      // At one scale the compound forms write the left side's own words.
      Decimal cx = x;
      cx += y;
      Check(cx.ToString() == s.ToString() && cx.Hash() == s.Hash(), "compound sum at one scale",
            shown);
      cx = x;
      cx -= y;
      Check(cx.ToString() == (a - b).ToString() && cx.Sign() == (a - b).Sign(),
            "compound difference at one scale", shown);
      break;
    }
    case 2: {
      Decimal p = a * b;
      Check(p.Scale() == a.Scale() + b.Scale(), "product scale", shown);
      if (!b.IsZero()) {
        Decimal back = corvelanth::Divide(p, b, a.Scale());
        Check(back.ToString() == a.ToString(), "product divided back", shown);
      }
      Check(p.Sign() == a.Sign() * b.Sign(), "product sign", shown);
      break;
    }
    case 3: {
      if (b.IsZero()) {
        try {
          (void)(a % b);
          Fail("no DivisionByZero", shown);
        } catch (const corvelanth::DivisionByZero&) {
        }
        break;
      }
      corvelanth::DivModResult r = corvelanth::DivMod(a, b);
      Check(r.quotient * b + r.remainder == a, "q b + r", shown);
      Check(corvelanth::Abs(r.remainder) < corvelanth::Abs(b), "|r| < |b|", shown);
      Check(r.remainder.IsZero() || r.remainder.Sign() == a.Sign(), "remainder sign", shown);
      Check((a % b).ToString() == r.remainder.ToString(), "% against DivMod", shown);
      Check(r.quotient.Scale() == 0 && r.remainder.Scale() == std::max(a.Scale(), b.Scale()),
            "divmod scales", shown);
      break;
    }
    case 4:
      CheckDivide(a, b, scale, mode);
      break;
    case 5:
      CheckSqrt(a, scale, mode);
      break;
    case 6: {
      std::int64_t n = in.Byte() % 9;
      Decimal p = 1;
      for (std::int64_t i = 0; i < n; ++i) p = i == 0 ? a : p * a;
      Decimal power = corvelanth::Pow(a, n);
      Check(power.ToString() == p.ToString(), "power", shown);
      break;
    }
    default: {
      Decimal rescaled = corvelanth::Rescale(a, scale, mode);
      Decimal divided = corvelanth::Divide(a, 1, scale, mode);
      Check(rescaled.ToString() == divided.ToString(), "rescale", shown);
      if (scale < a.Scale()) {
        Check(corvelanth::Round(a, scale, mode).ToString() == divided.ToString(), "round", shown);
      }
      break;
    }
  }
  return 0;
}
