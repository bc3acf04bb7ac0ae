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

// The movemask of a comparison's lanes: bit k for lane k.
__attribute__((target("avx2"))) inline std::uint64_t Lanes(__m256i mask) {
  return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(mask)));
}

// A sum in its two passes: the words added as they are, a carry made where
// the raw sum passes 10^18 - 1 and passed on where it equals it; then each
// word's carry added in and the word brought back below 10^18.
struct Sum {
  __attribute__((target("avx2"))) static __m256i First(__m256i x, __m256i y, __m256i* make,
                                                       __m256i* pass) {
    const __m256i top = _mm256_set1_epi64x(static_cast<long long>(kWordBase - 1));
    __m256i s = _mm256_add_epi64(x, y);
    *make = _mm256_cmpgt_epi64(s, top);
    *pass = _mm256_cmpeq_epi64(s, top);
    return s;
  }
  static Word FirstWord(Word x, Word y, bool* make, bool* pass) {
    Word s = x + y;
    *make = s >= kWordBase;
    *pass = s == kWordBase - 1;
    return s;
  }
  __attribute__((target("avx2"))) static __m256i Second(__m256i t, __m256i carries) {
    const __m256i base = _mm256_set1_epi64x(static_cast<long long>(kWordBase));
    const __m256i top = _mm256_set1_epi64x(static_cast<long long>(kWordBase - 1));
    t = _mm256_add_epi64(t, carries);
    return _mm256_sub_epi64(t, _mm256_and_si256(_mm256_cmpgt_epi64(t, top), base));
  }
  static Word SecondWord(Word t, Word carry) {
    t += carry;
    return t >= kWordBase ? t - kWordBase : t;
  }
};

// A difference in its two passes: a borrow is made where a word of a is
// below b's and passed on where they are equal (the difference 0 less a
// borrow wraps to 10^18 - 1); the words are brought into range at once, and
// again after each word's borrow is taken off.
struct Difference {
  __attribute__((target("avx2"))) static __m256i First(__m256i x, __m256i y, __m256i* make,
                                                       __m256i* pass) {
    const __m256i base = _mm256_set1_epi64x(static_cast<long long>(kWordBase));
    const __m256i zero = _mm256_setzero_si256();
    __m256i d = _mm256_sub_epi64(x, y);
    *make = _mm256_cmpgt_epi64(zero, d);
    *pass = _mm256_cmpeq_epi64(d, zero);
    return _mm256_add_epi64(d, _mm256_and_si256(*make, base));
  }
  static Word FirstWord(Word x, Word y, bool* make, bool* pass) {
    *make = x < y;
    *pass = x == y;
    return x < y ? x - y + kWordBase : x - y;
  }
  __attribute__((target("avx2"))) static __m256i Second(__m256i t, __m256i borrows) {
    const __m256i base = _mm256_set1_epi64x(static_cast<long long>(kWordBase));
    t = _mm256_sub_epi64(t, borrows);
    return _mm256_add_epi64(t,
                            _mm256_and_si256(_mm256_cmpgt_epi64(_mm256_setzero_si256(), t), base));
  }
  static Word SecondWord(Word t, Word borrow) {
    t -= borrow;
    return t >= kWordBase ? t + kWordBase : t;
  }
};

// r = a op b over n words, a block of 64 at a time: the first pass over the
// block, its carries from the bits made and passed on (BlockCarries), the
// second pass. Words past the last whole group of four are done one at a
// time in the same scheme. r may be a or b: each word is read before it is
// written.
template <class Op>
__attribute__((target("avx2"))) Word Blocks(Word* r, const Word* a, const Word* b, std::size_t n) {
  Word carry = 0;
  for (std::size_t start = 0; start < n; start += kBlock) {
    std::size_t m = n - start < kBlock ? n - start : kBlock;
    std::uint64_t g = 0;
    std::uint64_t p = 0;
    std::size_t j = 0;
    for (; j + 4 <= m; j += 4) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + start + j));
      __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + start + j));
      __m256i make;
      __m256i pass;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + start + j), Op::First(x, y, &make, &pass));
      g |= Lanes(make) << j;
      p |= Lanes(pass) << j;
    }
    for (; j < m; ++j) {
      bool make;
      bool pass;
      r[start + j] = Op::FirstWord(a[start + j], b[start + j], &make, &pass);
      g |= static_cast<std::uint64_t>(make) << j;
      p |= static_cast<std::uint64_t>(pass) << j;
    }
    std::uint64_t c = BlockCarries(g, p, m, &carry);
    j = 0;
    for (; j + 4 <= m; j += 4) {
      __m256i* at = reinterpret_cast<__m256i*>(r + start + j);
      _mm256_storeu_si256(at, Op::Second(_mm256_loadu_si256(at), CarryWords(c >> j)));
    }
    for (; j < m; ++j) r[start + j] = Op::SecondWord(r[start + j], (c >> j) & 1);
  }
  return carry;
}

}  // namespace

bool HasAvx2() noexcept { return __builtin_cpu_supports("avx2"); }

Word AddWordsAvx2(Word* r, const Word* a, const Word* b, std::size_t n) {
  return Blocks<Sum>(r, a, b, n);
}

Word SubWordsAvx2(Word* r, const Word* a, const Word* b, std::size_t n) {
  return Blocks<Difference>(r, a, b, n);
}

}  // namespace corvelanth::internal

#endif
