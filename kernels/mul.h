// The fast product of two digit runs.
#ifndef CORVELANTH_KERNELS_MUL_H_
#define CORVELANTH_KERNELS_MUL_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvelanth::internal {

// The exact product of the digit runs a[0..m-1] and b[0..n-1] (ASCII '0' to
// '9', most significant first, leading zeros allowed; m, n >= 1), as a digit
// run of max(m + n - 1, digits of the product) digits: left-padded with '0'
// to m + n - 1 digits when the product is shorter. "05" x "02" gives "010",
// "99" x "99" gives "9801", "0" x "7" gives "0".
//
// The runs are read as words of eighteen digits and multiplied by MulWords
// (schoolbook, Karatsuba or the transform with three primes, by size), or,
// where Ntt16Preferred estimates it faster (from kNttMinWords words of
// eighteen digits in the shorter run on; measured in bench/kernels_bench.cpp,
// BM_ProductRun and BM_WordProduct16), as words of sixteen digits multiplied
// by MulNtt16, the transform with two primes.
std::string ProductRun(const char* a, std::size_t m, const char* b, std::size_t n);

// Writes w[0..n-1] (words of eighteen digits) as Words16ForDigits(18 n)
// words of sixteen digits to out, and back: WordsFromWords16 writes
// n_out words of eighteen digits, which must hold the value.
// (Words are std::uint64_t, as Word in kernels/words.h.)
void Words16FromWords(const std::uint64_t* w, std::size_t n, std::uint64_t* out);
void WordsFromWords16(const std::uint64_t* w, std::size_t n, std::uint64_t* out, std::size_t n_out);

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1] in words of eighteen digits, as
// MulWords, or, where Ntt16Preferred estimates it faster, converted to words
// of sixteen digits and multiplied by MulNtt16 (the conversions cost a few
// operations per word). r overlaps neither operand.
void MulWordsFast(std::uint64_t* r, const std::uint64_t* a, std::size_t na, const std::uint64_t* b,
                  std::size_t nb);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_MUL_H_
