// Sums and differences of a run of decimal words and another brought up by a
// power of ten, in one pass: the decimal type's + and - of values whose
// scales differ. The shifted operand is never written out whole: for sums
// and differences of scales under a word apart, where AVX-512 splits them,
// its words are made and added or subtracted in the same step
// (AddShiftedWordsAvx512, SubShiftedWordsAvx512); otherwise they
// are made a block at a time, in cache (eight at a time with AVX-512 where
// the processor has it, word_add_avx512.cpp), and added there.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

#include "decimal/natural.h"
#include "decimal/word_add_avx512.h"

namespace corvelanth::internal {
namespace {

// Words made and added per block: two blocks of this size on the stack stay
// in the first-level cache, and a block is long enough for the four chains
// (and AVX2) of AddWordsChained.
constexpr std::size_t kBlockWords = 512;

// Runs of shifted words from this length are split eight at a time with
// AVX-512 where the processor has it; shorter ones one at a time, where the
// vector split's latency is not hidden (BM_DecimalAddScalesApart/10, one
// word: 32 ns against 27).
constexpr std::size_t kShiftAvx512Words = 8;

// ceil(2^(64 + s) / d) for 2^s < d < 2^(s + 1), by long division on 64 bits
// (the quotient is below 2^64 because d > 2^s).
constexpr Word CeilReciprocal(Word d, int s) {
  Word q = 0;
  Word r = 1;
  for (int i = 0; i < 64 + s; ++i) {
    r <<= 1;
    q <<= 1;
    if (r >= d) {
      r -= d;
      q |= 1;
    }
  }
  return r != 0 ? q + 1 : q;
}

// floor(v / 10^(18 - k)) for words v < 10^18, as the high word of v m
// shifted right by s, with s = floor(log2 10^(18 - k)) and m = ceil(2^(64 +
// s) / 10^(18 - k)): m d - 2^(64 + s) < d < 2^(s + 1) and v < 2^60, so the
// error v (m d - 2^(64 + s)) / (d 2^(64 + s)) < 2^-3 / d never reaches the
// next multiple of 1 / d. One multiplication instead of a division.
struct DigitSplit {
  Word low = 1;   // 10^(18 - k)
  Word high = 1;  // 10^k
  Word magic = 0;
  int shift = 0;

  Word Top(Word v) const noexcept { return MulHigh(v, magic) >> shift; }
};

constexpr DigitSplit MakeSplit(std::size_t k) {
  DigitSplit split;
  for (std::size_t i = 0; i < kWordDigits - k; ++i) split.low *= 10;
  for (std::size_t i = 0; i < k; ++i) split.high *= 10;
  if (k == 0) return split;
  while ((Word{2} << split.shift) <= split.low) ++split.shift;
  split.magic = CeilReciprocal(split.low, split.shift);
  return split;
}

struct SplitTable {
  DigitSplit splits[kWordDigits];
  constexpr SplitTable() {
    for (std::size_t k = 0; k < kWordDigits; ++k) splits[k] = MakeSplit(k);
  }
};
constexpr SplitTable kSplits;

// out[t] = (y_t mod 10^(18 - K)) 10^K + floor(y_(t-1) / 10^(18 - K)) for t <
// n, with floor(y_(-1) / 10^(18 - K)) = carried; returns floor(y_(n-1) /
// 10^(18 - K)). 0 < K < 18, a constant, so that the compiler divides by
// 10^(18 - K) with a multiplication and multiplies by 10^K with shifts and
// additions where that is shorter. out is not y.
template <std::size_t K>
Word ShiftLoop(Word* out, const Word* y, std::size_t n, Word carried) {
  constexpr Word kLow = kSplits.splits[K].low;
  constexpr Word kHigh = kSplits.splits[K].high;
  for (std::size_t t = 0; t < n; ++t) {
    const Word v = y[t];
    const Word top = v / kLow;
    out[t] = (v - top * kLow) * kHigh + carried;
    carried = top;
  }
  return carried;
}

using ShiftLoopFn = Word (*)(Word*, const Word*, std::size_t, Word);

template <std::size_t... K>
constexpr std::array<ShiftLoopFn, kWordDigits> MakeShiftLoops(std::index_sequence<K...>) {
  return {nullptr, &ShiftLoop<K + 1>...};
}
constexpr std::array<ShiftLoopFn, kWordDigits> kShiftLoops =
    MakeShiftLoops(std::make_index_sequence<kWordDigits - 1>());

}  // namespace

Word ShiftWordsPortable(Word* out, const Word* y, std::size_t n, std::size_t k, Word carried) {
  assert(k >= 1 && k < kWordDigits);
  return kShiftLoops[k](out, y, n, carried);
}

namespace {

// ShiftWordsPortable's words, eight at a time with AVX-512 where the
// processor has it and the run is long enough to hide the vector split's
// latency.
Word ShiftWords(Word* out, const Word* y, std::size_t n, std::size_t k, Word carried,
                [[maybe_unused]] bool avx512) noexcept {
#if defined(CORVELANTH_DECIMAL_AVX512)
  if (avx512 && n >= kShiftAvx512Words) return ShiftWordsAvx512(out, y, n, k, carried);
#endif
  return ShiftWordsPortable(out, y, n, k, carried);
}

// Whether ShiftWords may take AVX-512 for k digits.
bool ShiftsByAvx512([[maybe_unused]] std::size_t k) noexcept {
#if defined(CORVELANTH_DECIMAL_AVX512)
  return k >= 1 && k <= kShiftAvx512MaxDigits && HasAvx512();
#else
  return false;
#endif
}

// y 10^(18 w + k) for k < 18, y of ny words: word j is 0 for j < w and, for
// i = j - w, (y_i mod 10^(18 - k)) 10^k + floor(y_(i-1) / 10^(18 - k)), with
// y_i = 0 outside 0..ny-1. Its size counts a top word that may be zero.
class ShiftedRun {
 public:
  ShiftedRun(const Word* y, std::size_t ny, std::size_t w, std::size_t k) noexcept
      : y_(y), ny_(ny), w_(w), k_(k), split_(kSplits.splits[k]), avx512_(ShiftsByAvx512(k)) {
    assert(k < kWordDigits);
  }

  std::size_t size() const noexcept { return w_ + ny_ + (k_ != 0); }

  // Words [j, j + m) of the run, m <= kBlockWords: y's own words in place
  // when k = 0 and they lie inside y, otherwise written to out.
  const Word* Block(std::size_t j, std::size_t m, Word* out) const noexcept {
    if (k_ == 0 && j >= w_ && j - w_ + m <= ny_) return y_ + (j - w_);
    std::size_t t = 0;
    for (; t < m && j + t < w_; ++t) out[t] = 0;
    if (t == m) return out;
    std::size_t i = j + t - w_;
    const std::size_t end = j + m - w_;
    if (k_ == 0) {
      for (; i < end; ++i, ++t) out[t] = i < ny_ ? y_[i] : 0;
      return out;
    }
    Word carried = (i >= 1 && i - 1 < ny_) ? split_.Top(y_[i - 1]) : 0;
    const std::size_t inside = std::min(end, ny_);
    if (i < inside) {
      carried = ShiftWords(out + t, y_ + i, inside - i, k_, carried, avx512_);
      t += inside - i;
    }
    for (; t < m; ++t) {
      out[t] = carried;
      carried = 0;
    }
    return out;
  }

  // Word j alone.
  Word At(std::size_t j) const noexcept {
    Word word = 0;
    return *Block(j, 1, &word);
  }

 private:
  const Word* y_;
  std::size_t ny_;
  std::size_t w_;
  std::size_t k_;
  DigitSplit split_;
  bool avx512_;  // the split by ShiftWordsAvx512
};

// r[0..n-1] = x op ys (or ys op x when `shifted_first`) over n words, block
// by block, returning the carry (or borrow) out of the top. The carry into a
// block goes in after the block's own sum: it runs past the block only when
// the block's words are all 10^18 - 1 (all 0 for a borrow), which its own sum
// cannot have carried out of, so the two combine by OR.
template <Word (*Op)(Word*, const Word*, const Word*, std::size_t),
          Word (*Propagate)(Word*, std::size_t, Word)>
Word Blocks(Word* r, std::size_t n, const Word* x, std::size_t nx, const ShiftedRun& ys,
            bool shifted_first) {
  Word x_block[kBlockWords];
  Word y_block[kBlockWords];
  Word carry = 0;
  // No block straddles the top of x, so that x's words are read in place.
  const std::size_t common = std::min(n, nx);
  std::size_t j = 0;
  while (j < common) {
    const std::size_t m = std::min(kBlockWords, common - j);
    const Word* yb = ys.Block(j, m, y_block);
    Word out = shifted_first ? Op(r + j, yb, x + j, m) : Op(r + j, x + j, yb, m);
    if (carry != 0) out |= Propagate(r + j, m, 1);
    carry = out;
    j += m;
  }
  // Above x (usually one word, the shifted top): ys op 0 or 0 op ys.
  while (j < n) {
    const std::size_t m = std::min(kBlockWords, n - j);
    const Word* yb = ys.Block(j, m, y_block);
    Word out;
    if (shifted_first || Op == &AddWordsChained) {
      // ys + 0 and ys - 0: ys's words, and the carry or borrow into them.
      std::copy(yb, yb + m, r + j);
      out = 0;
    } else {
      std::fill(x_block, x_block + m, Word{0});
      out = Op(r + j, x_block, yb, m);
    }
    if (carry != 0) out |= Propagate(r + j, m, 1);
    carry = out;
    j += m;
  }
  return carry;
}

// -1, 0 or 1 as x < ys, from the top word down.
int CompareWithShifted(const Word* x, std::size_t nx, const ShiftedRun& ys) noexcept {
  for (std::size_t j = std::max(nx, ys.size()); j-- > 0;) {
    const Word xj = j < nx ? x[j] : 0;
    const Word yj = ys.At(j);
    if (xj != yj) return xj < yj ? -1 : 1;
  }
  return 0;
}

// *r = x + y 10^k, r empty, for 1 <= k < 18 and y of fewer than
// kBlockWords words: y's words shifted into one block on the stack (its top
// word, which may be zero, included), then one sum of the two runs, the
// longer one's words above the shorter's copied with the carry. Blocks'
// general walk costs a tenth of a sum of 1,000 digits.
void AddShortShifted(Natural* r, const Natural& x, const Natural& y, std::size_t k) {
  assert(k >= 1 && k < kWordDigits && !y.empty() && y.size() < kBlockWords);
  Word shifted[kBlockWords];
  const std::size_t ns = y.size() + 1;
  shifted[y.size()] = ShiftWords(shifted, y.data(), y.size(), k, 0, ShiftsByAvx512(k));
  const bool x_longer = x.size() >= ns;
  const Word* big = x_longer ? x.data() : shifted;
  const Word* small = x_longer ? shifted : x.data();
  const std::size_t nbig = x_longer ? x.size() : ns;
  const std::size_t nsmall = x_longer ? ns : x.size();
  MakeWords(r, nbig + 1);
  Word* out = r->data();
  Word carry = AddWordsChained(out, big, small, nsmall);
  std::copy(big + nsmall, big + nbig, out + nsmall);
  if (carry != 0) carry = AddWordInPlace(out + nsmall, nbig - nsmall, carry);
  out[nbig] = carry;
  // Only the carry word and the shifted top word can be zero (as below).
  while (r->back() == 0) r->pop_back();
}

#if defined(CORVELANTH_DECIMAL_AVX512)
// out[0..n] = x + y 10^k for n = max(nx, ny + 1), in one pass at any
// length, where ShiftWordsAvx512 splits k digits and the runs overlap by
// kShiftAvx512Words words or more: over the m = min(nx, ny) words both
// cover, y's words split and added to x's in the same step
// (AddShiftedWordsAvx512); above them either x's words take the shifted top
// and the carry (nx > ny), or the rest of y's words are split in place and
// take the carry (nx <= ny). No shifted word is written out and read back.
// out may be x (whose words above nx it then writes), not y.
void AddShiftedFused(Word* out, const Word* x, std::size_t nx, const Word* y, std::size_t ny,
                     std::size_t k) {
  assert(k >= 1 && k <= kShiftAvx512MaxDigits && ny >= kShiftAvx512Words &&
         nx >= kShiftAvx512Words);
  const std::size_t m = std::min(nx, ny);
  const std::size_t n = std::max(nx, ny + 1);
  const Word top = kSplits.splits[k].Top(y[m - 1]);
  Word carry = AddShiftedWordsAvx512(out, x, y, m, k, 0);
  if (nx > ny) {
    // Above y: x's words plus the shifted top (below 10^k) and the carry.
    if (out != x) std::copy(x + m, x + nx, out + m);
    carry = AddWordInPlace(out + m, nx - m, top + carry);
  } else {
    // Above x: the rest of y's words shifted, its top word, the carry.
    out[ny] = ny > m ? ShiftWords(out + m, y + m, ny - m, k, top, true) : top;
    if (carry != 0) carry = AddWordInPlace(out + m, ny + 1 - m, carry);
  }
  out[n] = carry;
}

// r[0..n-1] = |x - y 10^k| for n = max(nx, ny + 1), the shifted run taken
// from x or, when `shifted_larger`, x from it, as AddShiftedFused: the
// words both cover in one pass (SubShiftedWordsAvx512), then the longer
// run's words above them with the borrow. With x the larger, x has at least
// as many words as y 10^k (so y 10^k's top word is 0 where nx = ny); with
// y 10^k the larger, x has at most ny + 1 words. r is neither x nor y.
void SubShiftedFused(Word* out, const Word* x, std::size_t nx, const Word* y, std::size_t ny,
                     std::size_t k, bool shifted_larger) {
  assert(k >= 1 && k <= kShiftAvx512MaxDigits && ny >= kShiftAvx512Words &&
         nx >= kShiftAvx512Words);
  const std::size_t m = std::min(nx, ny);
  const Word top = kSplits.splits[k].Top(y[m - 1]);
  Word borrow = SubShiftedWordsAvx512(out, x, y, m, k, 0, shifted_larger);
  if (!shifted_larger) {
    // x's words above y's, less the shifted top and the borrow.
    assert(nx > ny || top == 0);
    std::copy(x + m, x + nx, out + m);
    borrow = SubWordInPlace(out + m, nx - m, top + borrow);
    if (nx == ny) out[ny] = 0;
  } else if (nx <= ny) {
    // The rest of y's words shifted and its top word, less the borrow.
    out[ny] = ny > m ? ShiftWords(out + m, y + m, ny - m, k, top, true) : top;
    if (borrow != 0) borrow = SubWordInPlace(out + m, ny + 1 - m, borrow);
  } else {
    // x one word longer than y: the shifted top less x's top word.
    assert(nx == ny + 1 && top >= x[ny] + borrow);
    out[ny] = top - x[ny] - borrow;
    borrow = 0;
  }
  assert(borrow == 0);
  static_cast<void>(borrow);
}

// Whether AddShiftedFused and SubShiftedFused take x and y 10^k.
bool FusedApplies(const Natural& x, const Natural& y, std::size_t k) noexcept {
  return x.size() >= kShiftAvx512Words && y.size() >= kShiftAvx512Words && ShiftsByAvx512(k);
}
#endif

// x + y 10^k for 1 <= k < 18 by AddShiftedFused where it applies, else by
// AddShortShifted for y of fewer than kBlockWords words; false (nothing
// done) otherwise, for Blocks' general walk.
bool AddWithinWord(Natural* r, const Natural& x, const Natural& y, std::size_t k) {
#if defined(CORVELANTH_DECIMAL_AVX512)
  if (FusedApplies(x, y, k)) {
    const std::size_t n = std::max(x.size(), y.size() + 1);
    MakeWords(r, n + 1);
    AddShiftedFused(r->data(), x.data(), x.size(), y.data(), y.size(), k);
    // Only the carry word and the shifted top word can be zero (as below).
    while (r->back() == 0) r->pop_back();
    return true;
  }
#endif
  if (y.size() >= kBlockWords) return false;
  AddShortShifted(r, x, y, k);
  return true;
}

}  // namespace

void AddShiftedNaturalTo(Natural* r, const Natural& x, const Natural& y, std::uint64_t s) {
  assert(r->empty() && r != &x && r != &y);
  if (y.empty()) {
    *r = CopyNatural(x);
    return;
  }
  if (s >= 1 && s < kWordDigits && AddWithinWord(r, x, y, static_cast<std::size_t>(s))) return;
  const std::size_t w = SizeOrThrow(s / kWordDigits);
  const ShiftedRun ys(y.data(), y.size(), w, static_cast<std::size_t>(s % kWordDigits));
  const std::size_t n = std::max(x.size(), SizeOrThrow(std::uint64_t{w} + y.size() + 1));
  MakeWords(r, SizeOrThrow(std::uint64_t{n} + 1));
  Word* out = r->data();
  out[n] = Blocks<AddWordsChained, AddWordInPlace>(out, n, x.data(), x.size(), ys, false);
  // The sum is at least x and y 10^s, both without high zeros: only the
  // carry word and the shifted run's top word can be zero.
  while (r->back() == 0) r->pop_back();
}

Natural AddShiftedNatural(const Natural& x, const Natural& y, std::uint64_t s) {
  Natural r;
  AddShiftedNaturalTo(&r, x, y, s);
  return r;
}

void AddShiftedInPlace(Natural& x, const Natural& y, std::uint64_t s) {
  assert(&x != &y);
  if (y.empty()) return;
  const std::size_t w = SizeOrThrow(s / kWordDigits);
  const std::size_t k = static_cast<std::size_t>(s % kWordDigits);
  const ShiftedRun ys(y.data(), y.size(), w, k);
  const std::size_t nx = x.size();
  const std::size_t n = std::max(nx, SizeOrThrow(std::uint64_t{w} + y.size() + 1));
  // The one allocation, before x changes; the words above x's are written
  // from the shifted run alone (neither AddShiftedFused nor Blocks reads x
  // there).
  x.reserve(SizeOrThrow(std::uint64_t{n} + 1));
#if defined(CORVELANTH_DECIMAL_AVX512)
  if (w == 0 && FusedApplies(x, y, k)) {
    x.resize(n + 1);
    AddShiftedFused(x.data(), x.data(), nx, y.data(), y.size(), k);
    while (x.back() == 0) x.pop_back();
    return;
  }
#endif
  x.resize(n + 1);
  x[n] = Blocks<AddWordsChained, AddWordInPlace>(x.data(), n, x.data(), nx, ys, false);
  while (x.back() == 0) x.pop_back();
}

void SubShiftedNaturalTo(Natural* r, const Natural& x, const Natural& y, std::uint64_t s,
                         bool* shifted_larger) {
  assert(r->empty() && r != &x && r != &y);
  *shifted_larger = false;
  if (y.empty()) {
    *r = CopyNatural(x);
    return;
  }
  const std::size_t w = SizeOrThrow(s / kWordDigits);
  const ShiftedRun ys(y.data(), y.size(), w, static_cast<std::size_t>(s % kWordDigits));
  const std::size_t n = std::max(x.size(), SizeOrThrow(std::uint64_t{w} + y.size() + 1));
  const int order = CompareWithShifted(x.data(), x.size(), ys);
  if (order == 0) return;
  *shifted_larger = order < 0;
  MakeWords(r, n);
#if defined(CORVELANTH_DECIMAL_AVX512)
  const std::size_t k = static_cast<std::size_t>(s % kWordDigits);
  if (w == 0 && FusedApplies(x, y, k)) {
    SubShiftedFused(r->data(), x.data(), x.size(), y.data(), y.size(), k, *shifted_larger);
    Trim(*r);
    return;
  }
#endif
  [[maybe_unused]] const Word borrow = Blocks<SubWordsChained, SubWordInPlace>(
      r->data(), n, x.data(), x.size(), ys, *shifted_larger);
  assert(borrow == 0);
  Trim(*r);
}

Natural SubShiftedNatural(const Natural& x, const Natural& y, std::uint64_t s,
                          bool* shifted_larger) {
  Natural r;
  SubShiftedNaturalTo(&r, x, y, s, shifted_larger);
  return r;
}

}  // namespace corvelanth::internal
