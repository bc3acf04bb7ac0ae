// The subtraction of words with a borrow by AVX-512: eight words a step,
// the borrows between them found at once from the lanes' masks.
#include "kernels/div_block_avx512.h"

#if defined(CORVELANTH_KERNELS_IFMA)
#include <immintrin.h>

#include <algorithm>
#include <cassert>

namespace corvelanth::internal {

// SubWordsIfma (kernels/div_block_avx512.h). With g the lanes where w < p
// (they borrow whatever comes in) and e those where w = p (they pass on a
// borrow that comes in), the borrow into lane j is bit j of ((g | e) + g +
// borrow) ^ e, and bit 8 the borrow out of the step; a lane that borrows
// out has b added. The lanes past n load zeros on both sides, so that they
// pass the last lane's borrow on to bit 8. A lane's word is w - p - c,
// above -b - 1, brought into [0, b) by the b it borrows.
__attribute__((target("avx512f"))) Word SubWordsIfma(Word* w, const Word* p, std::size_t n) {
  assert(n >= 1);
  const __m512i one = _mm512_set1_epi64(1);
  const __m512i base = _mm512_set1_epi64(static_cast<long long>(kWordBase));
  unsigned borrow = 0;
  for (std::size_t k = 0; k < n; k += 8) {
    const auto lanes = static_cast<__mmask8>((1u << std::min<std::size_t>(8, n - k)) - 1);
    const __m512i x = _mm512_maskz_loadu_epi64(lanes, w + k);
    const __m512i y = _mm512_maskz_loadu_epi64(lanes, p + k);
    const unsigned g = _mm512_cmplt_epu64_mask(x, y);
    const unsigned e = _mm512_cmpeq_epu64_mask(x, y);
    const unsigned sum = (g | e) + g + borrow;
    const auto into = static_cast<__mmask8>((sum ^ e) & 0xffu);
    const auto out = static_cast<__mmask8>(((sum ^ e) >> 1) & 0xffu);
    __m512i d = _mm512_sub_epi64(x, y);
    d = _mm512_mask_sub_epi64(d, into, d, one);
    d = _mm512_mask_add_epi64(d, out, d, base);
    _mm512_mask_storeu_epi64(w + k, lanes, d);
    borrow = sum >> 8;
  }
  return borrow;
}

}  // namespace corvelanth::internal

#endif
