// The levels of the transforms with AVX-512 F and DQ, eight residues a
// step, built on x86-64 ELF targets with GCC or Clang (the processor is
// asked at run time). Each level computes exactly what the scalar level of
// the same name in kernels/ntt_transform.cpp computes, value for value, so
// the two paths are interchangeable at any level.
#ifndef CORVELANTH_KERNELS_NTT_AVX512_H_
#define CORVELANTH_KERNELS_NTT_AVX512_H_

#include <cstddef>

#include "kernels/ntt.h"

#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define CORVELANTH_NTT_AVX512 1

namespace corvelanth::internal::ntt::avx512 {

// Whether the processor (and the system) runs AVX-512 F and DQ.
bool Supported() noexcept;

// The levels of kernels/ntt_transform.cpp for spans h >= kLanes (h a
// multiple of kLanes) on the columns cols, whose begin, end and width are
// multiples of kLanes; kTop reads the compact top row (one word a root, in
// Montgomery form). Values and bounds as in the scalar levels.
inline constexpr std::size_t kLanes = 8;
void ForwardLevel(U64* x, std::size_t n, std::size_t h, const U64* r, RootConstants c, Columns cols,
                  bool top);
void ForwardLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r, RootConstants c,
                      Columns cols, bool top);
void InverseLevel(U64* x, std::size_t n, std::size_t h, const U64* r, RootConstants c, Columns cols,
                  bool top);
void InverseLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r, RootConstants c,
                      Columns cols, bool top);

// Roots t < count of a table out (two words a root) as kernels/ntt_roots.cpp
// makes them: root t of the table `from` times step, reduced to [0, p),
// with its quotient. `from` lies kLanes roots or more before out in the
// same table (the powers made from earlier ones), or in another table.
void RootRuns(U64* out, const U64* from, std::size_t count, Root step, const Modulus& m);

// The passes over n values (any n) of kernels/ntt_transform.cpp's
// MulPointwise, Scale, MulPointwiseScaled and ReduceToResidues.
void MulPointwise(U64* f, const U64* g, std::size_t n, RootConstants c);
void Scale(U64* f, std::size_t n, Root s, RootConstants c);
void MulPointwiseScaled(U64* f, const U64* g, std::size_t n, Root s, RootConstants c);
void ReduceToResidues(U64* f, std::size_t n, RootConstants c);

// The radix-3 stage of a transform of length 3m, m >= 16 (ForwardRadix3
// and InverseRadix3 of kernels/ntt_transform.cpp), on the columns cols.
void ForwardRadix3(U64* x, std::size_t m, const Radix3Roots& r, RootConstants c, Columns cols);
void InverseRadix3(U64* x, std::size_t m, const Radix3Roots& r, RootConstants c, Columns cols);

// The levels of spans below a vector on x[0..n-1], n a multiple of 16 (the
// table r has rows 4 and 8): the last forward ones, spans 4, 2 and 1, with
// span 8 before them for span8 (ForwardLevel or ForwardLevelPair, then
// ForwardLastLevels); the first inverse ones, spans 1 and 2, then 4 alone
// for single4, else 4 and 8 (InverseFirstLevels, then InverseLevel or
// InverseLevelPair).
void ForwardTail(U64* x, std::size_t n, const U64* r, RootConstants c, bool span8);
void InverseHead(U64* x, std::size_t n, const U64* r, RootConstants c, bool single4);

}  // namespace corvelanth::internal::ntt::avx512

#endif

#endif  // CORVELANTH_KERNELS_NTT_AVX512_H_
