// A libFuzzer target: operand texts and operations on one object, in any
// order. Every result must be well formed, and for short plain operands equal
// to the exact value worked out with 128-bit integers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "corvelanth/math_operator.h"

namespace {

using Int = __int128;

struct Plain {
  bool negative = false;
  std::string int_digits, frac_digits;  // at most 9 each
};

// A plain decimal operand from the next few input bytes.
Plain TakePlain(std::string_view& in) {
  Plain p;
  auto take = [&]() -> unsigned {
    if (in.empty()) return 0;
    unsigned c = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    return c;
  };
  unsigned shape = take();
  p.negative = shape & 1;
  unsigned int_len = (shape >> 1) % 10, frac_len = (shape >> 5) % 8;
  for (unsigned i = 0; i < int_len; ++i) p.int_digits += static_cast<char>('0' + take() % 10);
  for (unsigned i = 0; i < frac_len; ++i) p.frac_digits += static_cast<char>('0' + take() % 10);
  return p;
}

std::string Text(const Plain& p) {
  return (p.negative ? "-" : "") + p.int_digits +
         (p.frac_digits.empty() ? "" : "." + p.frac_digits);
}

// The value times 10^8 (fraction digits at most 7).
Int Scaled(const Plain& p) {
  Int v = 0;
  for (char c : p.int_digits) v = v * 10 + (c - '0');
  std::string frac = p.frac_digits;
  frac.resize(8, '0');
  for (char c : frac) v = v * 10 + (c - '0');
  return p.negative ? -v : v;
}

std::string Digits(Int v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v > 0);
  return s;
}

// Canonical text of v / 10^scale: "-" or nothing, no superfluous zeros.
std::string Canonical(Int v, int scale) {
  bool negative = v < 0;
  if (negative) v = -v;
  std::string digits = Digits(v);
  if (static_cast<int>(digits.size()) <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string int_part = digits.substr(0, digits.size() - scale);
  std::string frac_part = digits.substr(digits.size() - scale);
  while (!frac_part.empty() && frac_part.back() == '0') frac_part.pop_back();
  if (int_part == "0" && frac_part.empty()) return "0";
  return (negative ? "-" : "") + int_part + (frac_part.empty() ? "" : "." + frac_part);
}

// The canonical text of a Result, or "?" when it is not a number.
std::string CanonicalResult(const std::string& r) {
  std::string_view t = r;
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  std::size_t point = t.find('.');
  std::string int_part(t.substr(0, point));
  std::string frac_part(point == std::string_view::npos ? "" : t.substr(point + 1));
  for (char c : int_part + frac_part) {
    if (c < '0' || c > '9') return "?";
  }
  while (!int_part.empty() && int_part[0] == '0') int_part.erase(0, 1);
  while (!frac_part.empty() && frac_part.back() == '0') frac_part.pop_back();
  if (int_part.empty() && frac_part.empty()) return "0";
  return (negative ? "-" : "") + (int_part.empty() ? "0" : int_part) +
         (frac_part.empty() ? "" : "." + frac_part);
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  corvelanth::MathOperator calc;
  Plain first, second;
  bool first_plain = false, second_plain = false;
  while (!in.empty()) {
    unsigned op = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    switch (op % 8) {
      case 0:
      case 1: {  // a plain operand
        Plain p = TakePlain(in);
        if (p.int_digits.empty()) p.int_digits = "0";
        (op % 8 == 0 ? calc.FirstNum(Text(p)) : calc.SecondNum(Text(p)));
        (op % 8 == 0 ? first : second) = p;
        (op % 8 == 0 ? first_plain : second_plain) = true;
        break;
      }
      case 2: {  // any text
        std::size_t n = std::min<std::size_t>(in.size(), op / 8);
        std::string_view text = in.substr(0, n);
        in.remove_prefix(n);
        int before = calc.ErrNum();
        (op & 64 ? calc.FirstNum(text) : calc.SecondNum(text));
        (op & 64 ? first_plain : second_plain) = false;
        Check(calc.ErrNum() == before || calc.ErrNum() == 9);
        break;
      }
      default: {
        int which = static_cast<int>(op % 8) - 3;  // 0..4
        bool ok = true;
        if (which == 0) ok = calc.Addtion();
        if (which == 1) ok = calc.Subtraction();
        if (which == 2) calc.Multiply();
        if (which == 3) calc.Division();
        std::string result = calc.Result();
        if (!first_plain || !second_plain || !ok) break;
        Int a = Scaled(first), b = Scaled(second);
        std::string got = CanonicalResult(result);
        auto expect = [&](bool ok) {
          if (ok) return;
          std::fprintf(stderr, "operation %d on %s and %s gave %s\n", which, Text(first).c_str(),
                       Text(second).c_str(), result.c_str());
          std::abort();
        };
        if (which == 0) expect(got == Canonical(a + b, 8));
        if (which == 1) expect(got == Canonical(a - b, 8));
        if (which == 2) expect(got == Canonical(a * b, 16));
        if (which == 3) {
          if (b == 0) {
            expect(result == "E");
          } else {
            // Long division to at most 9999 fraction digits, stopping at a
            // zero remainder.
            Int n = a < 0 ? -a : a, d = b < 0 ? -b : b;
            std::string expected = ((a < 0) != (b < 0) ? "-" : "+") + Digits(n / d) + ".";
            Int r = n % d;
            for (int i = 0; i < 9999 && r != 0; ++i) {
              r *= 10;
              expected += static_cast<char>('0' + static_cast<int>(r / d));
              r %= d;
            }
            expect(got == CanonicalResult(expected));
          }
        }
        break;
      }
    }
  }
  return 0;
}
