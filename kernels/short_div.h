// Division of decimal words (kernels/words.h) by a divisor of one or two
// words with a precomputed reciprocal, and the division of long dividends in
// several runs at once; remainders by one word several words a division.
//
// The divisor D (below 10^18 or 10^36) is shifted left by s bits to set its
// top binary bit, and the partial remainder R is kept shifted the same way,
// Rs = R 2^s, so that each step (R 10^18 + a) / D is one division of
// Rs 10^18 + a 2^s by Ds = D 2^s with the reciprocal of Ds: Moller and
// Granlund, "Improved division by invariant integers" (IEEE Trans. Computers
// 60, 2011), 2/1 division for one word, 3/2 division for two words (its
// algorithms 4, 5 and 6). The shifted digit a 2^s does not depend on R, so
// the chain from one remainder to the next is the product by 10^18 and the
// division alone.
#ifndef CORVELANTH_KERNELS_SHORT_DIV_H_
#define CORVELANTH_KERNELS_SHORT_DIV_H_

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>

#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// x 2^s and floor(x / 2^s) for 0 <= s < 128.
inline U128 ShiftLeftWide(U128 x, int s) {
  if (s == 0) return x;
  if (s >= 64) return MakeU128(Lo(x) << (s - 64), 0);
  return MakeU128((Hi(x) << s) | (Lo(x) >> (64 - s)), Lo(x) << s);
}
inline U128 ShiftRightWide(U128 x, int s) {
  if (s == 0) return x;
  if (s >= 64) return MakeU128(0, Hi(x) >> (s - 64));
  return MakeU128(Hi(x) >> s, (Lo(x) >> s) | (Hi(x) << (64 - s)));
}

// The high word of x 2^s for 0 <= s < 64, without a branch on s (the low
// word is x << s).
inline Word ShiftedHigh(Word x, int s) { return (x >> 1) >> (63 - s); }

// A divisor of one binary word, 0 < d < 2^64, for quotient words of the
// decimal base: the state is the shifted remainder. Serves the divisors of
// one decimal word and those of two below 2^64.
//
// The divisor's fields are copied into the object, for the steps to keep
// them in registers.
class OneWordDivisor {
 public:
  using State = Word;
  explicit OneWordDivisor(Word d)
      : by_(d), dn_(by_.normalized()), inverse_(by_.reciprocal()), shift_(by_.shift()) {}

  // q = floor((R 10^18 + a) / d) for the remainder R < d held in `rs`,
  // which becomes (R 10^18 + a) mod d, shifted; q < 10^18 as R < d:
  // (u1, u0) = Rs 10^18 + a 2^s, u1 < dn as R < d, by WideDivisor::DivRemHalves.
  Word Step(State& rs, Word a) const {
    const U128 p = MulWide(rs, kWordBase);
    const Word u0 = Lo(p) + (a << shift_);
    const Word u1 = Hi(p) + ShiftedHigh(a, shift_) + static_cast<Word>(u0 < Lo(p));
    return WideDivisor::DivRemHalves(u1, u0, dn_, inverse_, &rs);
  }
  State Shifted(Word x) const { return x << shift_; }
  Word Unshifted(State rs) const { return rs >> shift_; }
  const WideDivisor& divisor() const { return by_; }

 private:
  WideDivisor by_;
  Word dn_;
  Word inverse_;
  int shift_;
};

// A divisor of two binary words, 2^64 <= D < 2^128 (two decimal words,
// high 10^18 + low, from 2^64 on): the state is the shifted remainder, 128
// bits. Each step is bound by its products (five, four of them full), which
// a division in runs (DivideRuns) would double: it has none. Nor does it
// pay with the remainders entering the runs folded as for one word (16
// words a 3/2 division, the runs' own steps alone): BM_ShortDivision/2
// 1,024 words 6.3 -> 5.8 us with 4 runs, 6.0 with 8, 55,556 words 330 ->
// 306 us, 128 words no faster, within the noise of a run.
class TwoWordDivisor {
 public:
  using State = U128;
  explicit TwoWordDivisor(U128 d) {
    assert(Hi(d) != 0);
    shift_ = std::countl_zero(Hi(d));
    dn_ = ShiftLeftWide(d, shift_);
    d1_ = Hi(dn_);
    d0_ = Lo(dn_);
    v_ = Reciprocal(d1_, d0_);
  }

  // As OneWordDivisor::Step, for R < D.
  Word Step(State& rs, Word a) const {
    // Rs 10^18 + a 2^s in three words n2 n1 n0, (n2, n1) < Ds as R < D.
    const U128 p0 = MulWide(Lo(rs), kWordBase);
    const U128 p1 = MulWide(Hi(rs), kWordBase);
    const Word a_high = (a >> 1) >> (63 - shift_);
    const Word n0 = Lo(p0) + (a << shift_);
    const U128 t = MakeU128(0, Hi(p0)) + Lo(p1) + a_high + static_cast<Word>(n0 < Lo(p0));
    return Divide(Hi(p1) + Hi(t), Lo(t), n0, &rs);
  }
  State Shifted(U128 x) const { return ShiftLeftWide(x, shift_); }
  U128 Unshifted(State rs) const { return ShiftRightWide(rs, shift_); }

 private:
  // floor((2^192 - 1) / (d1 2^64 + d0)) - 2^64 for d1's top bit set
  // (algorithm 6): from the reciprocal of d1, lowered at most twice for d0.
  static Word Reciprocal(Word d1, Word d0) {
    Word v = WideDivisor(d1).reciprocal();
    Word p = d1 * v + d0;
    if (p < d0) {
      --v;
      if (p >= d1) {
        --v;
        p -= d1;
      }
      p -= d1;
    }
    const U128 t = MulWide(v, d0);
    p += Hi(t);
    if (p < Hi(t)) {
      --v;
      if (!(MakeU128(p, Lo(t)) < MakeU128(d1, d0))) --v;
    }
    return v;
  }

  // floor((n2, n1, n0) / Ds) for (n2, n1) < Ds, the remainder to *r
  // (algorithm 5): the estimate from n2 and the reciprocal, corrected once
  // with a mask instead of a branch and rarely once more.
  Word Divide(Word n2, Word n1, Word n0, U128* r) const {
    assert(MakeU128(n2, n1) < dn_);
    const U128 qq = MulWide(v_, n2) + MakeU128(n2, n1);
    Word q1 = Hi(qq);
    const Word q0 = Lo(qq);
    const Word r1 = n1 - q1 * d1_;
    U128 rem = MakeU128(r1, n0) - MulWide(d0_, q1) - dn_;
    // mask is all ones when the estimate was one too large, else zero.
    // (Conditional moves instead, 22% faster for some divisors, became a
    // branch for others, taken about half the time: 20% slower.)
    const Word mask = 0 - static_cast<Word>(Hi(rem) >= q0);
    q1 += 1 + mask;
    rem += MakeU128(d1_ & mask, d0_ & mask);
    if (!(rem < dn_)) {  // rare
      ++q1;
      rem -= dn_;
    }
    *r = rem;
    return q1;
  }

  int shift_ = 0;
  U128 dn_;
  Word d1_ = 0;
  Word d0_ = 0;
  Word v_ = 0;
};

// Remainders by a fixed divisor 0 < d < 10^18 of one word, k =
// kRemainderFoldWords words folded into one division at a time. With c_j =
// 10^(18 j) mod d, a block a[i..i+k-1] below the remainder R of the words
// above it leaves S = R c_k + sum a[i+j] c_j (c_0 = 1), which is congruent
// to R 10^(18 k) + the block modulo d, and below d^2 + k 10^18 d <= (k + 1)
// 10^18 d < d 2^64: one division by d with its reciprocal (WideDivisor) per
// block. The k + 1 products of a block do not wait on each other, so the
// chain from one remainder to the next is one product and the division,
// once per k words.
class WordFolder {
 public:
  static constexpr std::size_t kFold = kRemainderFoldWords;
  static_assert(kFold >= 1 && kFold + 1 <= ~Word{0} / kWordBase,
                "a block's sum must stay below d 2^64");

  // c_j = c_(j/2) c_(j - j/2) mod d for j <= `upto` (1 <= upto <= k): a
  // chain of about log2 upto divisions, upto - 1 of them in all. A folder
  // made for fewer than k words serves only dividends of at most `upto`
  // words (DivideRuns' short runs, for which the table is most of the cost).
  //
  // The products are divided shifted (c_(j/2) times c_(j - j/2) 2^s, the
  // factor below d 2^s < 2^64), which spares the shifts of the 128-bit
  // product; c_1 = 10^18 2^s mod d 2^s, shifted back, also for d = 1.
  explicit WordFolder(const WideDivisor& by, std::size_t upto = kFold) : by_(by), upto_(upto) {
    assert(by.divisor() < kWordBase && upto >= 1 && upto <= kFold);
    const int shift = by_.shift();
    Word rs;
    c_[0] = 1;
    const U128 b = MulWide(kWordBase, Word{1} << shift);
    by_.DivRemHalves(Hi(b), Lo(b), &rs);
    c_[1] = rs >> shift;
    for (std::size_t j = 2; j <= upto; ++j) {
      const U128 p = MulWide(c_[j / 2], c_[j - j / 2] << shift);
      by_.DivRemHalves(Hi(p), Lo(p), &rs);
      c_[j] = rs >> shift;
    }
  }

  // (r 10^(18 n) + a[0..n-1]) mod d for r < d; n may be 0, and is at most
  // `upto` for a folder made for fewer than k words.
  Word Remainder(const Word* a, std::size_t n, Word r) const {
    assert(r < by_.divisor() && (upto_ == kFold || n <= upto_));
    std::size_t i = n;
    for (; i >= kFold; i -= kFold) {
      const Word* block = a + (i - kFold);
      U128 s = MulWide(r, c_[kFold]);
      for (std::size_t j = 0; j < kFold; ++j) s += MulWide(block[j], c_[j]);
      r = Reduce(s);
    }
    if (i > 0) {  // the lowest i < k words: S = R c_i + sum a[j] c_j
      U128 s = MulWide(r, c_[i]);
      for (std::size_t j = 0; j < i; ++j) s += MulWide(a[j], c_[j]);
      r = Reduce(s);
    }
    return r;
  }

 private:
  // s mod d for s < d 2^64, by WideDivisor::DivRemHalves on s 2^s.
  Word Reduce(U128 s) const {
    const int shift = by_.shift();
    Word r;
    by_.DivRemHalves((Hi(s) << shift) | ShiftedHigh(Lo(s), shift), Lo(s) << shift, &r);
    return r >> shift;
  }

  WideDivisor by_;
  std::size_t upto_;
  Word c_[kFold + 1];
};

// q[i] = the quotient words of the dividend a[0..n-1] below a remainder
// (shifted) rs < d, for a OneWordDivisor `by` of a divisor d < 10^18:
// q[0..n-1] = floor((R 10^(18 n) + a) / d); returns the remainder, shifted.
// q may be a.
//
// Each step waits on the remainder of the one before. For n of `Chains`
// runs or more, the dividend is cut into Chains runs of L = n / Chains
// words from the top (the last run also taking the words left over), which
// are divided side by side, the processor overlapping their steps: first
// the remainder entering each run, e_j = (e_(j-1) 10^(18 L) + run j - 1)
// mod d from e_0 = R, by folding (WordFolder, about a quarter of a step a
// word), then the runs' quotient words from those, in Chains chains.
template <std::size_t Chains>
Word DivideRuns(Word* q, const Word* a, std::size_t n, Word rs, const OneWordDivisor& divisor) {
  // A copy whose fields stay in registers: the stores to q could reach the
  // caller's.
  const OneWordDivisor by = divisor;
  const std::size_t length = n / Chains;
  if (length == 0) {
    for (std::size_t i = n; i-- > 0;) q[i] = by.Step(rs, a[i]);
    return rs;
  }
  const WordFolder fold(by.divisor(), std::min(length, WordFolder::kFold));
  Word enter[Chains];
  enter[0] = rs;
  for (std::size_t j = 1; j < Chains; ++j) {
    const Word e = fold.Remainder(a + (n - j * length), length, by.Unshifted(enter[j - 1]));
    enter[j] = by.Shifted(e);
  }
  for (std::size_t k = 1; k <= length; ++k) {
    // Unrolled, so that the chains' remainders stay in registers: a loop
    // over j keeps them on the stack, a store and a load more in every
    // chain's step.
#pragma GCC unroll 16
    for (std::size_t j = 0; j < Chains; ++j) {
      const std::size_t i = n - j * length - k;
      q[i] = by.Step(enter[j], a[i]);
    }
  }
  Word last = enter[Chains - 1];
  for (std::size_t i = n - Chains * length; i-- > 0;) q[i] = by.Step(last, a[i]);
  return last;
}

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_SHORT_DIV_H_
