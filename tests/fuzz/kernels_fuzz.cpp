// A libFuzzer target: the fast arithmetic paths against the straightforward
// ones, on the same operands. The first input byte picks the pair:
// - ProductDigits (nine-digit words for factors of up to
//   kShortProductDigits digits, the word kernels above) against
//   SchoolbookProductDigits, on digit runs with leading zeros,
//   and both failing with 13 alike on a cell that is not a digit;
// - the word products MulSchoolbook, MulKaratsuba, MulToom3, MulNtt,
//   MulWords and MulWordsFast against each other, each forced at every
//   size (MulToom3 at every shape it takes), and the squares of the first
//   operand by each against its product by a copy, and MulNtt's two ways
//   (ntt::MulWordValues, ntt::MulChunks) forced too, and MulNtt on the
//   transforms' scalar levels where the vector ones run;
// - MulNtt16, the transform with two primes on words of sixteen digits,
//   against MulSchoolbook on the same digit runs read as words of eighteen;
// - QuotientRun against the long division that Division runs when its fast
//   path does not apply: a first DivideStep for the integer digits, then one
//   step per fraction digit after bringing down a zero, until the remainder
//   is zero or the fraction limit is reached;
// - DivideWords and DivideWordsBlock (blocks of any length) against
//   DivideWordsSchoolbook, and q b + r = a with r < b; the quotient alone
//   of DivideWordsBlockQuotient, where it settles, and of
//   DivideWordsRowsQuotient, where it takes the shape, against it
//   (DivWord also against one word at a time and RemWord against its
//   remainder, the divisors of two words also around 2^64, the short
//   divisors' dividends also around DivWord's blocks);
//   DivideWordsEstimate between q and q plus its bound; NewtonDivide with
//   small reciprocal bases in one to four blocks on the balanced shapes,
//   the remainders by full products or modulo 10^D - 1, and NewtonQuotient
//   on the same dividend with a guard word below it; the divisions by
//   multiplying (DivideWordsByMultiplying, its quotient alone) on the
//   balanced shapes from the operands as they are;
// - CarryColumns, the split of column sums into words, on sums built from
//   their words, on, just below and just above multiples of 10^36;
//   the products and splits with the vector column sums (where the
//   processor has them) also against the scalar ones.
// The bytes after it give the lengths (now and then around the sizes where
// the kernels change method), the kind of each operand (random, nines, a
// power of ten, leading zeros, sparse, raw input bytes) and the fraction
// limit. Sizes are capped so that each run stays within milliseconds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/digit_array.h"
#include "base/fields.h"
#include "corvelanth/math_operator.h"
#include "divide/divide.h"
#include "filter/mod_filter.h"
#include "kernels/digits.h"
#include "kernels/div.h"
#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/mul_avx512.h"
#include "kernels/ntt.h"
#include "kernels/quotient.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"
#include "multiply/product.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/reference.h"

namespace {

using namespace corvelanth::internal;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "mismatch: %s (%s)\n", what, detail.c_str());
  std::abort();
}

using corvelanth::fuzz::Input;

// A length from 1 to `max`: mostly short, often within 4 of one of `marks`
// (the sizes where a kernel changes method), sometimes anywhere.
std::size_t Length(Input& in, std::initializer_list<std::size_t> marks, std::size_t max) {
  unsigned b = in.Byte();
  std::size_t n;
  if (b < 112) {
    n = 1 + b % 40;
  } else if (b < 232) {
    std::size_t mark = marks.begin()[b % marks.size()];
    std::size_t delta = in.Byte() % 9;
    n = mark + delta >= 4 ? mark + delta - 4 : 1;
  } else {
    n = 1 + in.Bytes(2) % max;
  }
  return std::clamp<std::size_t>(n, 1, max);
}

struct Rng {
  std::uint64_t state;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

enum class Kind { kRandom, kNines, kPowerOfTen, kLeadingZeros, kSparse, kRaw };

Kind TakeKind(Input& in) { return static_cast<Kind>(in.Byte() % 6); }

// A run of `length` digit characters of the given kind.
std::string DigitRun(Input& in, std::size_t length, Kind kind) {
  Rng rng{in.Bytes(4) | 1};
  std::string run(length, '0');
  for (std::size_t i = 0; i < length; ++i) {
    switch (kind) {
      case Kind::kRandom:
        run[i] = static_cast<char>('0' + rng.Next() % 10);
        break;
      case Kind::kNines:
        run[i] = '9';
        break;
      case Kind::kPowerOfTen:
        run[i] = i == 0 ? '1' : '0';
        break;
      case Kind::kLeadingZeros:
        run[i] = i < length / 2 ? '0' : static_cast<char>('0' + rng.Next() % 10);
        break;
      case Kind::kSparse:
        run[i] = rng.Next() % 16 == 0 ? static_cast<char>('1' + rng.Next() % 9) : '0';
        break;
      case Kind::kRaw:
        run[i] = static_cast<char>('0' + (in.rest.empty() ? rng.Next() : in.Byte()) % 10);
        break;
    }
  }
  return run;
}

// `length` words below 10^18 of the given kind, least significant first.
WordVector WordRun(Input& in, std::size_t length, Kind kind) {
  Rng rng{in.Bytes(4) | 1};
  WordVector w(length, 0);
  for (std::size_t i = 0; i < length; ++i) {
    switch (kind) {
      case Kind::kRandom:
        w[i] = rng.Next() % kWordBase;
        break;
      case Kind::kNines:
        w[i] = kWordBase - 1;
        break;
      case Kind::kPowerOfTen:
        w[i] = i + 1 == length ? kWordBase / 2 : 0;
        break;
      case Kind::kLeadingZeros:
        w[i] = rng.Next() % 4 == 0 ? kWordBase - 1 - rng.Next() % 3 : rng.Next() % kWordBase;
        break;
      case Kind::kSparse:
        w[i] = rng.Next() % 16 == 0 ? rng.Next() % kWordBase : 0;
        break;
      case Kind::kRaw:
        w[i] = (in.rest.empty() ? rng.Next() : in.Bytes(8)) % kWordBase;
        break;
    }
  }
  return w;
}

std::string Sizes(std::size_t a, std::size_t b) {
  return std::to_string(a) + " x " + std::to_string(b);
}

// ---------------------------------------------------------------------------

// ProductDigits against SchoolbookProductDigits. Long multiplication by
// digits costs m n steps: capped at 400000 (the Karatsuba and transform
// sizes are checked on words below).
void CheckProductDigits(Input& in) {
  const std::initializer_list<std::size_t> marks = {4,  8,  9,  16, 17,  18,   19,  36,
                                                    37, 54, 72, 73, 576, 1152, 1170};
  std::size_t m = Length(in, marks, 1400);
  std::size_t n = Length(in, marks, 1400);
  if (m * n > 400'000) n = std::max<std::size_t>(1, 400'000 / m);
  Kind ka = TakeKind(in), kb = TakeKind(in);
  std::string a = DigitRun(in, m, ka);
  std::string b = DigitRun(in, n, kb);
  unsigned bad = in.Byte();
  if (bad < 16) {
    // A cell that is not a digit: both fail with 13 before any product.
    std::string& run = bad & 1 ? a : b;
    run[in.Byte() % run.size()] = static_cast<char>(bad & 2 ? DigitArray::kEmpty : '0' + 10 + bad);
  }
  auto product = [&](auto method, std::string& out) -> int {
    try {
      out = method(a, b);
      return 0;
    } catch (const corvelanth::Error& e) {
      return e.Number();
    }
  };
  std::string fast, school;
  int fast_err = product(ProductDigits, fast);
  int school_err = product(SchoolbookProductDigits, school);
  if (fast_err != school_err) Fail("ProductDigits failure", Sizes(m, n));
  if (bad < 16 && fast_err != 13) Fail("ProductDigits on a non-digit fails with 13", Sizes(m, n));
  if (fast != school) Fail("ProductDigits", Sizes(m, n));
}

// The word products against each other, each forced at every size. The
// schoolbook product costs na nb word products: capped at 1.2 million.
void CheckWordProducts(Input& in) {
  const std::initializer_list<std::size_t> marks = {
      2,   5,   6,   7,   8,   9,    15,   17,   63,   64,   65,   79,   80,   81,
      95,  96,  97,  127, 128, 129,  192,  256,  320,  321,  384,  399,  400,  401,
      512, 513, 600, 768, 800, 1024, 1025, 1100, 1199, 1200, 1201, 1536, 1537, 1801};
  std::size_t na = Length(in, marks, 2000);
  std::size_t nb = Length(in, marks, 2000);
  if (na * nb > 1'200'000) nb = std::max<std::size_t>(1, 1'200'000 / na);
  Kind ka = TakeKind(in), kb = TakeKind(in);
  WordVector a = WordRun(in, na, ka);
  WordVector b = WordRun(in, nb, kb);
  WordVector school(na + nb), karatsuba(na + nb), ntt(na + nb), best(na + nb), fast(na + nb);
  MulSchoolbook(school.data(), a.data(), na, b.data(), nb);
  MulKaratsuba(karatsuba.data(), a.data(), na, b.data(), nb);
  MulNtt(ntt.data(), a.data(), na, b.data(), nb);
  MulWords(best.data(), b.data(), nb, a.data(), na);
  MulWordsFast(fast.data(), a.data(), na, b.data(), nb);
  for (std::size_t i = 0; i < school.size(); ++i) {
    if (school[i] >= kWordBase) Fail("MulSchoolbook word out of range", Sizes(na, nb));
  }
  if (karatsuba != school) Fail("MulKaratsuba", Sizes(na, nb));
  if (ntt != school) Fail("MulNtt", Sizes(na, nb));
  if (best != school) Fail("MulWords", Sizes(na, nb));
  if (fast != school) Fail("MulWordsFast", Sizes(na, nb));
  // The scalar column sums beside the vector ones, where the processor has
  // them (the products above took the vector form).
  if (VectorColumnSums()) {
    SetVectorColumnSums(false);
    MulSchoolbook(best.data(), a.data(), na, b.data(), nb);
    MulKaratsuba(karatsuba.data(), b.data(), nb, a.data(), na);
    SetVectorColumnSums(true);
    if (best != school) Fail("MulSchoolbook, scalar column sums", Sizes(na, nb));
    if (karatsuba != school) Fail("MulKaratsuba, scalar column sums", Sizes(nb, na));
  }
  ntt::MulWordValues(ntt.data(), b.data(), nb, a.data(), na);
  if (ntt != school) Fail("ntt::MulWordValues", Sizes(nb, na));
  ntt::MulChunks(ntt.data(), a.data(), na, b.data(), nb);
  if (ntt != school) Fail("ntt::MulChunks", Sizes(na, nb));
  // The transforms' scalar levels where the vector ones are taken.
  if (ntt::VectorTransforms()) {
    ntt::SetVectorTransforms(false);
    MulNtt(ntt.data(), a.data(), na, b.data(), nb);
    ntt::SetVectorTransforms(true);
    if (ntt != school) Fail("MulNtt on the scalar levels", Sizes(na, nb));
  }
  // Toom-3 forced on the shapes it takes, in either order of the operands.
  const bool a_longer = na >= nb;
  if (Toom3Fits(a_longer ? na : nb, a_longer ? nb : na)) {
    if (a_longer) {
      MulToom3(ntt.data(), a.data(), na, b.data(), nb);
    } else {
      MulToom3(ntt.data(), b.data(), nb, a.data(), na);
    }
    if (ntt != school) Fail("MulToom3", Sizes(na, nb));
  }
  // The square of a by each method (the same words as both operands)
  // against its product by a copy, within the same cap.
  if (na * na > 1'200'000) return;
  const WordVector copy = a;
  WordVector square(2 * na), expected(2 * na);
  MulSchoolbook(expected.data(), a.data(), na, copy.data(), na);
  MulSchoolbook(square.data(), a.data(), na, a.data(), na);
  if (square != expected) Fail("MulSchoolbook square", Sizes(na, na));
  MulKaratsuba(square.data(), a.data(), na, a.data(), na);
  if (square != expected) Fail("MulKaratsuba square", Sizes(na, na));
  if (VectorColumnSums()) {
    SetVectorColumnSums(false);
    MulKaratsuba(square.data(), a.data(), na, a.data(), na);
    SetVectorColumnSums(true);
    if (square != expected) Fail("MulKaratsuba square, scalar column sums", Sizes(na, na));
  }
  if (Toom3Fits(na, na)) {
    MulToom3(square.data(), a.data(), na, a.data(), na);
    if (square != expected) Fail("MulToom3 square", Sizes(na, na));
  }
  MulNtt(square.data(), a.data(), na, a.data(), na);
  if (square != expected) Fail("MulNtt square", Sizes(na, na));
  ntt::MulChunks(square.data(), a.data(), na, a.data(), na);
  if (square != expected) Fail("ntt::MulChunks square", Sizes(na, na));
  MulWords(square.data(), a.data(), na, a.data(), na);
  if (square != expected) Fail("MulWords square", Sizes(na, na));
}

// MulNtt16 against MulSchoolbook: the same digit runs read as words of
// sixteen and of eighteen digits, the products compared as digit runs. The
// schoolbook product is capped at 1.2 million word products.
void CheckTwoPrimeProduct(Input& in) {
  const std::initializer_list<std::size_t> marks = {2,   63,  64,  65,  127, 128, 129,  192,
                                                    256, 384, 400, 512, 768, 800, 1024, 1536};
  std::size_t na = Length(in, marks, 2000);
  std::size_t nb = Length(in, marks, 2000);
  if (na * nb > 1'200'000) nb = std::max<std::size_t>(1, 1'200'000 / na);
  Kind ka = TakeKind(in), kb = TakeKind(in);
  std::string a = DigitRun(in, na * kWord16Digits - in.Byte() % kWord16Digits, ka);
  std::string b = DigitRun(in, nb * kWord16Digits - in.Byte() % kWord16Digits, kb);
  std::size_t digits = a.size() + b.size();

  WordVector a16(Words16ForDigits(a.size())), b16(Words16ForDigits(b.size()));
  WordsFromDigits16(a.data(), a.size(), a16.data());
  WordsFromDigits16(b.data(), b.size(), b16.data());
  WordVector r16(a16.size() + b16.size());
  MulNtt16(r16.data(), a16.data(), a16.size(), b16.data(), b16.size());
  std::string two_prime(digits, '0');
  DigitsFromWords16(r16.data(), r16.size(), two_prime.data(), digits);

  WordVector a18(WordsForDigits(a.size())), b18(WordsForDigits(b.size()));
  WordsFromDigits(a.data(), a.size(), 0, a18.data());
  WordsFromDigits(b.data(), b.size(), 0, b18.data());
  WordVector r18(a18.size() + b18.size());
  MulSchoolbook(r18.data(), a18.data(), a18.size(), b18.data(), b18.size());
  std::string school(digits, '0');
  DigitsFromWords(r18.data(), r18.size(), school.data(), digits);

  if (two_prime != school) Fail("MulNtt16", Sizes(a16.size(), b16.size()));
}

// The long division of Division's digit loop: the first step gives the
// integer digits, each later one brings down a zero and gives one digit.
QuotientDigits StepByStep(const std::string& a, const std::string& b, std::size_t limit) {
  Fields f;
  f.DigitTable = "0123456789";
  f.DivisorDigits = DigitArray::FromDigits(b);
  DigitArray dividend = DigitArray::FromDigits(a);
  StepBuffers buffers;
  QuotientDigits q;
  q.integer = DivideStep(f, f.DivisorDigits, dividend, buffers);
  while (q.fraction.size() < limit && !corvelanth::ModFilter::IsAllZero(dividend)) {
    dividend.Append('0');
    std::string digit = DivideStep(f, f.DivisorDigits, dividend, buffers);
    if (digit.size() != 1) Fail("a fraction step gives one digit", digit);
    q.fraction += digit;
  }
  if (f.LastErrNum != 0) Fail("DivideStep recorded a failure", std::to_string(f.LastErrNum));
  return q;
}

// QuotientRun against the steps. A step costs about nine additions of the
// divisor per digit brought down: capped at about five million digit
// additions.
void CheckQuotientRun(Input& in) {
  const std::initializer_list<std::size_t> marks = {1,  2,   9,   17,  18,  19,  36,  37,
                                                    54, 359, 360, 361, 378, 720, 738, 1100};
  std::size_t na = Length(in, marks, 2000);
  std::size_t nb = Length(in, marks, 1000);
  Kind ka = TakeKind(in), kb = TakeKind(in);
  std::string a = DigitRun(in, na, ka);
  std::string b = DigitRun(in, nb, kb);
  // No leading zeros, not zero.
  a.erase(0, std::min(a.find_first_not_of('0'), a.size() - 1));
  b.erase(0, std::min(b.find_first_not_of('0'), b.size() - 1));
  if (a == "0") a = "1";
  if (b == "0") b = "7";
  std::size_t limit;
  unsigned pick = in.Byte();
  if (pick < 128) {
    limit = pick % 64;
  } else if (pick < 176) {
    limit = 9999;
  } else {
    // Around the first, short try: made when 8 (|A| + 36) <= |A| + F.
    std::size_t boundary = 7 * a.size() + 8 * 36;
    limit = boundary + in.Byte() % 9 - std::min<std::size_t>(boundary, 4);
  }
  const std::size_t cost = b.size() * (a.size() + 2 * limit);
  if (cost > 550'000) limit = std::min(limit, 550'000 / b.size() / 2 + 1);
  if (b.size() * a.size() > 550'000) a.resize(std::max<std::size_t>(1, 550'000 / b.size()));
  QuotientDigits fast = QuotientRun(a, b, limit);
  QuotientDigits slow = StepByStep(a, b, limit);
  const std::string detail = Sizes(a.size(), b.size()) + ", F = " + std::to_string(limit);
  if (fast.integer != slow.integer) Fail("QuotientRun integer digits", detail);
  if (fast.fraction != slow.fraction) Fail("QuotientRun fraction digits", detail);
}

// DivideWords against DivideWordsSchoolbook, and the division identity. The
// schoolbook division costs about (na - nb) nb word steps, capped at two
// million.
void CheckWordDivision(Input& in) {
  const std::initializer_list<std::size_t> marks = {1,  2,  3,  12, 13,  19,  20,  21,
                                                    25, 26, 27, 39, 40,  41,  55,  56,
                                                    57, 60, 80, 81, 160, 161, 399, 400};
  std::size_t nb = Length(in, marks, 600);
  std::size_t extra;
  switch (in.Byte() % 6) {
    case 0:
      extra = in.Byte() % 3;
      break;
    case 1:
      extra = nb - 1 + in.Byte() % 3;
      break;
    case 2:
      extra = 2 * nb + in.Byte() % 3;
      break;
    case 3:
      extra = 3 * nb + 1;
      break;
    default:
      extra = in.Bytes(2) % 1200;
      break;
  }
  // Short divisors: now and then around the blocks of DivWord's runs.
  if (nb <= 2 && in.Byte() % 4 == 0) {
    extra = (1 + in.Byte() % 2) * kShortDivisionBlockWords + in.Byte() % 9 - 4;
  }
  if ((extra + 1) * nb > 2'000'000) extra = 2'000'000 / nb;
  const std::size_t na = nb + extra;
  Kind ka = TakeKind(in), kb = TakeKind(in);
  WordVector a = WordRun(in, na, ka);
  WordVector b = WordRun(in, nb, kb);
  if (b[nb - 1] == 0) b[nb - 1] = 1 + in.Byte();
  // Two-word divisors now and then around 2^64 = 18 10^18 + 446744073709551616,
  // where the binary divisor grows a second word.
  if (nb == 2 && in.Byte() % 4 == 0) {
    b[1] = 18;
    b[0] = 446'744'073'709'551'612 + in.Byte() % 9;
  }
  WordVector q(na - nb + 1), r(nb), q2(na - nb + 1), r2(nb);
  DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
  DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), na, b.data(), nb);
  if (q != q2 || r != r2) Fail("DivideWords", Sizes(na, nb));
  // In blocks of any length against it.
  WordVector q3(na - nb + 1), r3(nb);
  const std::size_t block = 1 + in.Byte() % kDivisionBlockMaxWords;
  DivideWordsBlock(q3.data(), r3.data(), a.data(), na, b.data(), nb, block);
  if (q3 != q2 || r3 != r2) Fail("DivideWordsBlock", Sizes(na, nb));
  if (VectorColumnSums()) {  // the blocks' scalar products and splits too
    SetVectorColumnSums(false);
    DivideWordsBlock(q3.data(), r3.data(), a.data(), na, b.data(), nb, block);
    SetVectorColumnSums(true);
    if (q3 != q2 || r3 != r2) Fail("DivideWordsBlock, scalar column sums", Sizes(na, nb));
  }
  // The quotient alone from blocks, the last only estimated, where it settles.
  WordVector q4(na - nb + 1);
  if (DivideWordsBlockQuotient(q4.data(), a.data(), na, b.data(), nb,
                               1 + in.Byte() % kDivisionBlockMaxWords) &&
      q4 != q2) {
    Fail("DivideWordsBlockQuotient", Sizes(na, nb));
  }
  // The quotient alone by signed column rows, where it takes the shape.
  WordVector q5(na - nb + 1);
  if (DivideWordsRowsQuotient(q5.data(), a.data(), na, b.data(), nb) && q5 != q2) {
    Fail("DivideWordsRowsQuotient", Sizes(na, nb));
  }
  if (nb == 1) {  // DivWord in runs against one word at a time
    const WideDivisor by(b[0]);
    Word rem = 0;
    for (std::size_t i = na; i-- > 0;) {
      if (by.DivRem(MulWide(rem, kWordBase) + a[i], &rem) != q[i]) Fail("DivWord", Sizes(na, 1));
    }
    if (rem != r[0]) Fail("DivWord's remainder", Sizes(na, 1));
    if (RemWord(a.data(), na, b[0]) != rem) Fail("RemWord", Sizes(na, 1));
  }
  if (CompareWords(r.data(), b.data(), nb) >= 0) Fail("remainder below the divisor", Sizes(na, nb));
  WordVector back(q.size() + nb);
  MulSchoolbook(back.data(), q.data(), q.size(), b.data(), nb);
  Word carry = AddWords(back.data(), back.data(), back.size(), r.data(), nb);
  if (carry != 0 || SignificantWords(back.data() + na, back.size() - na) != 0) {
    Fail("q b + r has more words than a", Sizes(na, nb));
  }
  back.resize(na);
  if (back != a) Fail("q b + r = a", Sizes(na, nb));
  WordVector estimate(na - nb + 1), over(na - nb + 1);
  const Word bound = DivideWordsEstimate(estimate.data(), a.data(), na, b.data(), nb);
  if (SubWords(over.data(), estimate.data(), over.size(), q.data(), q.size()) != 0) {
    Fail("DivideWordsEstimate below the quotient", Sizes(na, nb));
  }
  if (SignificantWords(over.data() + 1, over.size() - 1) != 0 || over[0] > bound) {
    Fail("DivideWordsEstimate past its bound", Sizes(na, nb));
  }
  // NewtonDivide on the balanced shapes, with a reciprocal base of 3 to 10
  // words (many Newton steps at these sizes), in one to four blocks, the
  // remainders by full products or modulo 10^D - 1 (NewtonDivideCyclic).
  if (nb >= 2 && na - nb + 1 <= nb + 1) {
    Normalised n(a.data(), na, b.data(), nb);
    WordVector qn(na - nb + 1), rn(nb);
    const std::size_t base = 3 + in.Byte() % 8, blocks = 1 + in.Byte() % 4;
    const std::size_t cyclic = in.Byte() % 2 == 0 ? 2 : kNewtonCyclicWords;
    NewtonDivideCyclic(qn.data(), n.u.data(), na + 1, n.v.data(), nb, base, blocks, cyclic);
    if (DivWord(rn.data(), n.u.data(), nb, n.f) != 0 || qn != q || rn != r) {
      Fail("NewtonDivide", Sizes(na, nb));
    }
    // The quotient alone of the dividend with a guard word below it
    // (NewtonQuotient, as DivideWordsQuotient takes it): floor(a b / b')
    // or one less with the same words above the lowest, which are q; the
    // lowest is 0 when the remainder is.
    Normalised g(a.data(), na, b.data(), nb);
    WordVector guarded(na + 2, 0), qg(na - nb + 2);
    std::copy(g.u.data(), g.u.data() + na + 1, guarded.begin() + 1);
    NewtonQuotientCyclic(qg.data(), guarded.data(), na + 2, g.v.data(), nb, base, blocks, cyclic);
    if (!std::equal(q.begin(), q.end(), qg.begin() + 1) ||
        (SignificantWords(r.data(), nb) == 0 && qg[0] != 0)) {
      Fail("NewtonQuotient", Sizes(na, nb));
    }
  }
  // The balanced divisions by multiplying, from the operands as they are
  // (normalised inside, the quotient's top word found only when not zero),
  // with the same bases and blocks.
  if (TakesMultiplyShape(na, nb)) {
    WordVector qm(na - nb + 1), rm(nb), qa(na - nb + 1);
    const std::size_t base = 3 + in.Byte() % 8, blocks = 1 + in.Byte() % 3;
    DivideWordsByMultiplying(qm.data(), rm.data(), a.data(), na, b.data(), nb, base, blocks);
    if (qm != q || rm != r) Fail("DivideWordsByMultiplying", Sizes(na, nb));
    DivideWordsQuotientByMultiplying(qa.data(), a.data(), na, b.data(), nb, base, blocks);
    if (qa != q) Fail("DivideWordsQuotientByMultiplying", Sizes(na, nb));
  }
}

// CarryColumns, the split of column sums into words, on column sums built
// from their words, high 10^36 + mid 10^18 + low with high below the
// column's length (the top column's below 10^18): each word zero, the
// largest, small or random, so that sums fall on, just below and just above
// multiples of 10^36. Expected: the three words of each column added in at
// its place.
void CheckColumnSplits(Input& in) {
  const std::initializer_list<std::size_t> marks = {kShortColumn, kShortColumn + 1,
                                                    2 * kShortColumn, kColumnRows};
  std::size_t na = Length(in, marks, kColumnRows);
  std::size_t nb = Length(in, marks, kColumnRows);
  if (na < nb) std::swap(na, nb);
  Rng rng{in.Bytes(4) | 1};
  const U128 ten_pow36 = MulWide(kWordBase, kWordBase);
  std::vector<U128> columns(na + nb - 1);
  WordVector expected(na + nb), product(na + nb);
  for (std::size_t k = 0; k + 1 < na + nb; ++k) {
    const std::size_t first = k < nb ? 0 : k - (nb - 1);
    const std::size_t length = std::min(k, na - 1) - first + 1;
    auto word = [&](Word limit) -> Word {
      if (limit == 0) return 0;
      switch (in.Byte() % 4) {
        case 0:
          return 0;
        case 1:
          return limit - 1;
        case 2:
          return rng.Next() % std::min<Word>(limit, 4096);
        default:
          return rng.Next() % limit;
      }
    };
    const Word high = word(length == 1 ? 0 : length);
    const Word mid = length == 1 ? 0 : word(kWordBase);
    const Word low = word(kWordBase);
    U128 sum = MulWide(mid, kWordBase) + low;
    for (Word i = 0; i < high; ++i) sum += ten_pow36;
    columns[k] = sum;
    const Word words[3] = {low, mid, high};
    const std::size_t count = std::min<std::size_t>(3, na + nb - k);
    if (AddWords(expected.data() + k, expected.data() + k, na + nb - k, words, count) != 0) {
      Fail("CarryColumns case past its words", Sizes(na, nb));
    }
  }
  CarryColumns(product.data(), columns.data(), na, nb);
  if (product != expected) Fail("CarryColumns", Sizes(na, nb));
  if (VectorColumnSums()) {
    SetVectorColumnSums(false);
    CarryColumns(product.data(), columns.data(), na, nb);
    SetVectorColumnSums(true);
    if (product != expected) Fail("CarryColumns, scalar", Sizes(na, nb));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{std::string_view(reinterpret_cast<const char*>(data), size)};
  switch (in.Byte() % 6) {
    case 0:
      CheckProductDigits(in);
      break;
    case 1:
      CheckWordProducts(in);
      break;
    case 2:
      CheckQuotientRun(in);
      break;
    case 4:
      CheckTwoPrimeProduct(in);
      break;
    case 5:
      CheckColumnSplits(in);
      break;
    default:
      CheckWordDivision(in);
      break;
  }
  return 0;
}
