// The product driver: the choice among the product methods by the sizes and
// their estimated costs, and the products of words and digit runs that make
// it.
#include "kernels/mul.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>

#include "kernels/digits.h"
#include "kernels/ntt.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"

namespace corvelanth::internal {
namespace {

// The number of digits of d[0..length-1] after its leading zeros.
std::size_t SignificantDigits(const char* d, std::size_t length) {
  std::size_t i = 0;
  while (i < length && d[i] == '0') ++i;
  return length - i;
}

// Estimated times, in nanoseconds on the machine they were measured on (only
// their ratio matters): the schoolbook product costs about 2/3 ns a word
// product and 8 ns a column; a Karatsuba step 10 ns a word besides its three
// half products, or for a short operand ceil(na / nb) balanced products; the
// transform 3.5 ns per prime per n log2 n of its length n (MulNtt three
// primes, MulNtt16 two). The Karatsuba estimate comes out too high against
// the transforms' (kNttKaratsubaRatio, kNtt16KaratsubaRatio), which the
// comparisons allow for.

// The estimated time of MulKaratsuba for na x nb words, na >= nb (of the
// schoolbook product below kCostLeafWords words: the leaves the constants
// and kNttKaratsubaRatio were measured with, kept when kKaratsubaWords went
// to 24, which changed the products at the transform's crossover only where
// their leaves fall between the two).
constexpr std::size_t kCostLeafWords = 32;
std::uint64_t KaratsubaCost(std::size_t na, std::size_t nb) {
  if (nb < kCostLeafWords) return std::uint64_t{na} * nb * 2 / 3 + 8 * std::uint64_t{na + nb};
  const std::size_t h = (na + 1) / 2;
  if (nb <= h) return ((na + nb - 1) / nb) * KaratsubaCost(nb, nb) + 4 * std::uint64_t{na};
  return 3 * KaratsubaCost(h, nb - h < h ? h : nb - h) + 10 * std::uint64_t{na};
}

// The estimated time of transforms of `size` (ntt::TransformSize, or a sum
// of them) for `primes` primes: on the vector levels (ntt::VectorTransforms)
// 2.1 ns instead of 3.5. The products by transforms took 0.40 to 0.48 of
// the time of the scalar ones (BM_WordProductBy<MulNtt>, 700 to 1,700
// words, balanced and twice longer, builds side by side, one core), but
// with a half the transform was taken at 550 x 550 and 800 x 400 words 14%
// and 17% slower than Karatsuba (medians of seven, interleaved); with 0.6
// those go to Karatsuba and 1100 x 550, 700 x 700 and 1400 x 700 to the
// transform, 1.46, 1.12 and 1.38 times faster.
std::uint64_t SizeCost(std::uint64_t size, unsigned primes) {
  return size * (ntt::VectorTransforms() ? 21 : 35) / 10 * primes;
}

// The estimated time of the transforms of length n for `primes` primes.
std::uint64_t TransformCost(std::size_t n, unsigned primes) {
  return SizeCost(ntt::TransformSize(n), primes);
}

// The estimated time of MulNtt (three primes) for na x nb words; on chunks of
// 24 digits, where it takes them, the transforms MulChunks takes (of the
// shorter length and of the low chunks where the product wraps around) and
// a tenth more for making and splitting the chunks. (Counting the full
// length there made a product of 1,200,000 digits by chunks look a
// twentieth slower than MulNtt16 at 3 2^16, which took 1.23 times as long:
// BM_WordProduct 66,667 words, <ntt::MulChunks> 13.0 ms, <MulWordsFast>
// 16.0 ms.)
std::uint64_t NttCost(std::size_t na, std::size_t nb) {
  if (ntt::Chunked(na, nb)) {
    return SizeCost(ntt::ChunkedTransformSize(na, nb), 3) * 11 / 10;
  }
  return TransformCost(NttLength(na + nb - 1), 3);
}

// The estimated time of the word products of the `wrapped` coefficients
// that MulNtt16 adds up directly: about 1 ns each against the scalar
// transforms, 1.5 against the vector ones. With 1 there, BM_WordProduct16
// (builds alternated three times, one core) took the shorter length at 450
// and 625 words where the full one was faster, 30.3 to 41.5 us against 31.0
// to 32.0 and 51.1 to 64.2 against 52.4 to 56.5; at 1,125 words the shorter
// one stays, 74.4 to 96.5 against 82.0 to 108.
std::uint64_t WrappedCost(std::uint64_t wrapped) {
  return wrapped * (wrapped + 1) / 2 * (ntt::VectorTransforms() ? 3 : 2) / 2;
}

// MulNtt16's time: its transforms and the products of the coefficients that
// wrap around.
std::uint64_t Ntt16Cost(std::size_t na, std::size_t nb) {
  const std::size_t n = Ntt16Length(na, nb);
  const std::uint64_t wrapped = na + nb - 1 > n ? na + nb - 1 - n : 0;
  return TransformCost(n, 2) + WrappedCost(wrapped);
}

// The transform is estimated faster for na x nb words when
// numerator / denominator of KaratsubaCost exceeds NttCost.
bool NttEstimatedFaster(std::size_t na, std::size_t nb, std::uint64_t numerator,
                        std::uint64_t denominator) {
  return nb >= kNttMinWords && denominator * NttCost(na, nb) < numerator * KaratsubaCost(na, nb);
}

// `scalar` or `vector` by whether the column sums take their vector form.
CostRatio ColumnSumsRatio(CostRatio scalar, CostRatio vector) {
  return VectorColumnSums() ? vector : scalar;
}

}  // namespace

// The Karatsuba estimate comes out kNttKaratsubaRatio times too high against
// the transform's (thresholds.h), kNttKaratsubaVectorRatio times where the
// column sums take their vector form.
bool NttPreferred(std::size_t na, std::size_t nb) {
  assert(na >= nb);
  const CostRatio ratio = ColumnSumsRatio(kNttKaratsubaRatio, kNttKaratsubaVectorRatio);
  return NttEstimatedFaster(na, nb, ratio.denominator, ratio.numerator);
}

std::size_t Ntt16Length(std::size_t na, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  const std::size_t count = na + nb - 1;
  const std::size_t full = NttLength(count);
  const std::size_t shorter = ntt::ShorterLength(full);
  if (full < 8 || shorter < std::max(na, nb)) return full;
  const std::uint64_t wrapped = count - shorter;
  return TransformCost(shorter, 2) + WrappedCost(wrapped) < TransformCost(full, 2) ? shorter : full;
}

bool Ntt16Preferred(std::size_t la, std::size_t lb) {
  assert(la >= lb && lb >= 1);
  const std::size_t wa = WordsForDigits(la), wb = WordsForDigits(lb);
  const std::size_t a16 = Words16ForDigits(la), b16 = Words16ForDigits(lb);
  if (wb < kNttMinWords || b16 > kNtt16MaxWords) return false;
  // Against the estimate of what MulWords takes.
  const CostRatio ratio = ColumnSumsRatio(kNtt16KaratsubaRatio, kNtt16KaratsubaVectorRatio);
  const std::uint64_t mul_words = NttPreferred(wa, wb)
                                      ? NttCost(wa, wb)
                                      : KaratsubaCost(wa, wb) * ratio.denominator / ratio.numerator;
  return Ntt16Cost(a16, b16) < mul_words;
}

void MulWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  if (nb < KaratsubaWords(a, na, b, nb)) {
    MulSchoolbook(r, a, na, b, nb);
  } else if (NttPreferred(na, nb)) {
    MulNtt(r, a, na, b, nb);
  } else {
    MulKaratsuba(r, a, na, b, nb);
  }
}

// FastProductByNtt (kernels/mul.h): MulWordsFast's choice, then MulWords'.
bool FastProductByNtt(const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  return !Ntt16Preferred(kWordDigits * na, kWordDigits * nb) &&
         nb >= KaratsubaWords(a, na, b, nb) && NttPreferred(na, nb);
}

void MulWordsFast(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (!Ntt16Preferred(kWordDigits * std::max(na, nb), kWordDigits * std::min(na, nb))) {
    MulWords(r, a, na, b, nb);
    return;
  }
  const std::size_t wa = Words16ForDigits(kWordDigits * na);
  const std::size_t wb = Words16ForDigits(kWordDigits * nb);
  WordBuffer<1> words(wa + wb + wa + wb);
  Word* x = words.data();
  Word* y = x + wa;
  Word* product = y + wb;
  Words16FromWords(a, na, x);
  Words16FromWords(b, nb, y);
  MulNtt16(product, x, wa, y, wb);
  WordsFromWords16(product, wa + wb, r, na + nb);
}

namespace {

// The run of ProductRun for the significant digits a[0..la-1] and
// b[0..lb-1] (la, lb >= 1), at least `padded` digits long: read as words of
// sixteen digits and multiplied by MulNtt16 (kSixteen), or as words of
// eighteen multiplied by MulWords.
template <bool kSixteen>
std::string RunOfProduct(const char* a, std::size_t la, const char* b, std::size_t lb,
                         std::size_t padded) {
  const std::size_t wa = kSixteen ? Words16ForDigits(la) : WordsForDigits(la);
  const std::size_t wb = kSixteen ? Words16ForDigits(lb) : WordsForDigits(lb);
  WordBuffer<kSixteen ? 1 : 64> words(wa + wb + wa + wb);
  Word* x = words.data();
  Word* y = x + wa;
  Word* product = y + wb;
  if constexpr (kSixteen) {
    WordsFromDigits16(a, la, x);
    WordsFromDigits16(b, lb, y);
    MulNtt16(product, x, wa, y, wb);
  } else {
    WordsFromDigits(a, la, 0, x);
    WordsFromDigits(b, lb, 0, y);
    MulWords(product, x, wa, y, wb);
  }
  const std::size_t digits =
      kSixteen ? DigitCount16(product, wa + wb) : DigitCount(product, wa + wb);
  const std::size_t length = std::max(padded, digits);
  std::string run(length, '0');
  if constexpr (kSixteen) {
    DigitsFromWords16(product, wa + wb, run.data(), length);
  } else {
    DigitsFromWords(product, wa + wb, run.data(), length);
  }
  return run;
}

}  // namespace

std::string ProductRun(const char* a, std::size_t m, const char* b, std::size_t n) {
  assert(m >= 1 && n >= 1);
  const std::size_t padded = m + n - 1;
  const std::size_t la = SignificantDigits(a, m);
  const std::size_t lb = SignificantDigits(b, n);
  if (la == 0 || lb == 0) return std::string(padded, '0');
  if (Ntt16Preferred(std::max(la, lb), std::min(la, lb))) {
    return RunOfProduct<true>(a + (m - la), la, b + (n - lb), lb, padded);
  }
  return RunOfProduct<false>(a + (m - la), la, b + (n - lb), lb, padded);
}

}  // namespace corvelanth::internal
