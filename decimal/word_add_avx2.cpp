// Sums and differences of equal-length runs of decimal words with AVX2, on
// x86-64 processors that have it: the carries of 64 words at a time found
// from the words that make one and those that pass one on, as the carries
// of one binary sum.
#include "decimal/word_add_avx2.h"

#if defined(CORVELANTH_DECIMAL_AVX2)

#include <immintrin.h>

namespace corvelanth::internal {
namespace {

constexpr std::size_t kBlock = 64;

// The carries into each word of a block, from the words that make a carry
// (bits g) and those that pass one on (bits p, disjoint from g), and the
// carry out of it: the carries of the binary sum (g | p) + g + carry_in,
// whose bit j is p_j ^ c_j. A block of m < 64 words gives its carry out in
// bit m.
inline std::uint64_t BlockCarries(std::uint64_t g, std::uint64_t p, std::size_t m, Word* carry) {
  std::uint64_t x = g | p;
  std::uint64_t sum = x + g;
  Word out = sum < x;
  std::uint64_t total = sum + *carry;
  out |= total < sum;
  std::uint64_t c = total ^ p;
  *carry = m < kBlock ? (c >> m) & 1 : out;
  return c;
}

// The four carry bits of a group as words of 0 or 1, by table.
struct CarryTable {
  alignas(32) std::uint64_t words[16][4];
  constexpr CarryTable() : words() {
    for (int bits = 0; bits < 16; ++bits) {
      for (int k = 0; k < 4; ++k) words[bits][k] = (bits >> k) & 1;
    }
  }
};
constexpr CarryTable kCarryTable;

__attribute__((target("avx2"))) inline __m256i CarryWords(std::uint64_t bits) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kCarryTable.words[bits & 15]));
}

}  // namespace

bool HasAvx2() noexcept { return __builtin_cpu_supports("avx2"); }

// Words past the last whole group of four are done one at a time in the
// same scheme.
__attribute__((target("avx2"))) Word AddWordsAvx2(Word* r, const Word* a, const Word* b,
                                                  std::size_t n) {
  const __m256i base = _mm256_set1_epi64x(static_cast<long long>(kWordBase));
  const __m256i top = _mm256_set1_epi64x(static_cast<long long>(kWordBase - 1));
  Word carry = 0;
  for (std::size_t start = 0; start < n; start += kBlock) {
    std::size_t m = n - start < kBlock ? n - start : kBlock;
    std::uint64_t g = 0;
    std::uint64_t p = 0;
    std::size_t j = 0;
    for (; j + 4 <= m; j += 4) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + start + j));
      __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + start + j));
      __m256i s = _mm256_add_epi64(x, y);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + start + j), s);
      std::uint64_t gm = static_cast<unsigned>(
          _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(s, top))));
      std::uint64_t pm = static_cast<unsigned>(
          _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(s, top))));
      g |= gm << j;
      p |= pm << j;
    }
    for (; j < m; ++j) {
      Word s = a[start + j] + b[start + j];
      r[start + j] = s;
      g |= static_cast<std::uint64_t>(s >= kWordBase) << j;
      p |= static_cast<std::uint64_t>(s == kWordBase - 1) << j;
    }
    std::uint64_t c = BlockCarries(g, p, m, &carry);
    j = 0;
    for (; j + 4 <= m; j += 4) {
      __m256i* at = reinterpret_cast<__m256i*>(r + start + j);
      __m256i t = _mm256_add_epi64(_mm256_loadu_si256(at), CarryWords(c >> j));
      __m256i over = _mm256_cmpgt_epi64(t, top);
      _mm256_storeu_si256(at, _mm256_sub_epi64(t, _mm256_and_si256(over, base)));
    }
    for (; j < m; ++j) {
      Word t = r[start + j] + ((c >> j) & 1);
      r[start + j] = t >= kWordBase ? t - kWordBase : t;
    }
  }
  return carry;
}

// A borrow is made where a word of a is below b's and passed on where they
// are equal (the difference 0 less a borrow wraps to 10^18 - 1).
__attribute__((target("avx2"))) Word SubWordsAvx2(Word* r, const Word* a, const Word* b,
                                                  std::size_t n) {
  const __m256i base = _mm256_set1_epi64x(static_cast<long long>(kWordBase));
  const __m256i zero = _mm256_setzero_si256();
  Word borrow = 0;
  for (std::size_t start = 0; start < n; start += kBlock) {
    std::size_t m = n - start < kBlock ? n - start : kBlock;
    std::uint64_t g = 0;
    std::uint64_t p = 0;
    std::size_t j = 0;
    for (; j + 4 <= m; j += 4) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + start + j));
      __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + start + j));
      __m256i d = _mm256_sub_epi64(x, y);
      __m256i below = _mm256_cmpgt_epi64(zero, d);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + start + j),
                          _mm256_add_epi64(d, _mm256_and_si256(below, base)));
      std::uint64_t gm = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(below)));
      std::uint64_t pm = static_cast<unsigned>(
          _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(d, zero))));
      g |= gm << j;
      p |= pm << j;
    }
    for (; j < m; ++j) {
      Word x = a[start + j];
      Word y = b[start + j];
      r[start + j] = x < y ? x - y + kWordBase : x - y;
      g |= static_cast<std::uint64_t>(x < y) << j;
      p |= static_cast<std::uint64_t>(x == y) << j;
    }
    std::uint64_t c = BlockCarries(g, p, m, &borrow);
    j = 0;
    for (; j + 4 <= m; j += 4) {
      __m256i* at = reinterpret_cast<__m256i*>(r + start + j);
      __m256i t = _mm256_sub_epi64(_mm256_loadu_si256(at), CarryWords(c >> j));
      __m256i under = _mm256_cmpgt_epi64(zero, t);
      _mm256_storeu_si256(at, _mm256_add_epi64(t, _mm256_and_si256(under, base)));
    }
    for (; j < m; ++j) {
      Word t = r[start + j] - ((c >> j) & 1);
      r[start + j] = t >= kWordBase ? t + kWordBase : t;
    }
  }
  return borrow;
}

}  // namespace corvelanth::internal

#endif
