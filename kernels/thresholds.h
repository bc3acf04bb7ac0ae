// Every size at which the word kernels change method, with the measurement
// that chose it. Times are from bench/kernels_bench.cpp (Google Benchmark)
// and bench/corvelanth_bench_tool.cpp (corvelanth-bench), one machine, one
// run; only their ratios matter. The limits the methods rely on for
// correctness (column sums below 2^128, coefficients below the product of
// the primes) are not here but beside the code that relies on them, with
// static_asserts.
#ifndef CORVELANTH_KERNELS_THRESHOLDS_H_
#define CORVELANTH_KERNELS_THRESHOLDS_H_

#include <cstddef>

namespace corvelanth::internal {

// --- Products (kernels/mul.cpp, mul_basecase.cpp, mul_karatsuba.cpp) ------

// Products whose shorter operand has fewer words than kKaratsubaWords are
// multiplied by the schoolbook method, longer ones by Karatsuba; from
// kNttMinWords words of the shorter operand on, MulWords estimates the time
// of Karatsuba and of the transform (NttPreferred, the cost model in
// kernels/mul.cpp) and takes the shorter. The sizes and the cost model's
// constants were measured with BM_WordProduct and BM_WordProductBy. With the
// long columns split by their quotient by 10^36 (kernels/mul_basecase.cpp),
// BM_WordProduct<MulKaratsuba>, three runs alternating builds with 48, 32
// and 24: 40 words 1.36 -> 1.20 us (1.41 with 24), 128 words 7.36 -> 6.49
// (6.90), 556 words 76.9 -> 69.5; <MulWords> 56 words 2.25 -> 2.02 us;
// BM_WordProductBy<MulWords> 35 x 70 2.32 -> 1.87 us, 139 x 280 17.3 ->
// 15.3. With 40 between 48 and 32 throughout. With the column splits by one
// multiplication of words (mul_basecase.cpp), builds with 32, 28, 24, 20
// and 16 side by side, minimum of three, one core, as ratios to 32:
// <MulWords> 56 words (two levels on column sums from 28 on) 0.95, 0.94,
// 0.91, 0.91; <MulKaratsuba> 48 words 0.97, 0.97, 0.94, 0.92, 96 words
// 0.96, 0.93, 0.92, 0.93, 192 words 0.97, 0.95, 0.93, 0.93; 20 x 20 (one
// level over 10 below 24) 1.01, 0.99, 1.04, 1.07; the rest within the noise
// (0.96 to 1.03), but 16 1.04 to 1.08 from 140 words on. 24 keeps the
// pieces at 12 words or more.
inline constexpr std::size_t kKaratsubaWords = 24;
// The same for squares (both operands the same words), whose schoolbook
// product has half the word products: BM_WordSquare (medians of three),
// schoolbook 1.88 us against Karatsuba 2.21 at 48 words, 3.34 against 3.26
// at 64, 9.79 against 8.47 at 128. With the cheaper column splits and
// kKaratsubaWords 24, builds with 64, 48, 40 and 32 side by side, minimum of
// three, one core, as ratios to 64: BM_WordSquare<MulWords> 56 words 0.97,
// 0.95, 0.94; <MulKaratsuba> 48 words 0.99, 0.96, 0.98, 96 words 0.95
// for all three, 192 words 0.99, 0.97, 0.97; 32 words 1.02, 1.02, 1.05
// and 128 to 139 words up to 1.06 with 32; the rest within the noise.
inline constexpr std::size_t kKaratsubaSquareWords = 40;
// The same two where the column sums and their splits take the vector form
// (AVX-512 IFMA, kernels/mul_avx512.cpp), a little over twice as fast as
// the scalar ones at 64 words and more. BM_WordProduct<MulWords> and
// BM_WordSquare<MulWords>, builds with 24, 32, 48, 64, 96, 128 and 160
// side by side, minimum of four, one core (a loaded machine), in us:
// products at 56 words 1.12, 0.895, 0.870, 0.890, 0.871, 0.888, 0.915; at
// 96 words 2.68, 2.13, 2.18, 2.02, 1.93, 2.19 (the schoolbook), 2.33; at
// 139 words 4.27, 4.31, 3.71, 3.60, 3.49, 3.89, 4.43; at 556 words 51.5,
// 41.1, 35.7, 35.4, 34.8, 43.2, 41.7. Squares at 56 words 1.09, 0.698,
// 0.687, 0.589, 0.610, 0.597, 0.603; at 96 words 2.89, 1.61, 1.63, 1.35,
// 1.38, 1.38, 1.40; at 556 words 33.3, 33.8, 25.5, 25.2, 23.0, 23.9, 25.0.
// The schoolbook and one level over halves meet at 56 to 64 words for
// products and near 96 for squares. With the rows' aligned loads
// (kernels/mul_avx512.cpp), 48, 64, 80, 96, 128 and 160 the same way,
// minimum of five: products at 56 words 0.775, 0.727, 0.696, 0.707, 0.737,
// 0.728; at 96 1.94, 1.76, 1.65, 1.83, 1.80, 1.75; at 556 34.9, 31.7,
// 29.6, 29.2, 29.1, 32.7; squares at 56 words 0.678, 0.632, 0.560, 0.542,
// 0.593, 0.644; at 556 26.4, 26.6, 21.1, 22.4, 22.5, 21.9.
inline constexpr std::size_t kKaratsubaVectorWords = 80;
inline constexpr std::size_t kKaratsubaSquareVectorWords = 96;
inline constexpr std::size_t kNttMinWords = 400;

// Karatsuba steps whose shorter operand has kToom3Words words or more, and
// squares of kToom3SquareWords or more, go to Toom-3 (MulToom3) where the
// operands' shapes allow it (Toom3Fits). Measured with BM_WordProduct and
// BM_WordSquare, one level of <MulToom3> over <MulKaratsuba> (both
// thresholds out of reach) against <MulKaratsuba>, random interleaving,
// minimum of seven, one core, with the interpolation on lazy words:
// products 0.98 at 556 words, 0.95 at 694, 0.83 at 800, 0.84 at 927, 0.94
// at 1000, 0.99 at 1200, 0.89 at 1389; squares 1.04, 0.88, 0.87, 0.81,
// 0.92, 0.99, 0.86. Toom-3's products of a third are cheaper than
// Karatsuba's of a half by less than a tenth at 556 words (both on column
// sums, kColumnRows), which its passes over the values take back; from
// about 640 words Karatsuba's halves no longer fit the column sums and
// Toom-3's thirds still do. (Before the lazy words, with eight carried
// passes: products 1.12 at 556, 1.07 at 1000, 0.95 at 1389; squares 1.16,
// 1.04, 0.97.)
// With the vector column sums (kernels/mul_avx512.cpp), the same one level
// against <MulKaratsuba>, minimum of nine, one core: products 1.22 at 320
// words, 1.06 at 400, 0.98 at 556; squares 1.29, 1.00, 0.97: the same
// thresholds serve both forms.
inline constexpr std::size_t kToom3Words = 640;
inline constexpr std::size_t kToom3SquareWords = 640;

// From kNttChunkedMinWords words of the shorter factor, MulNtt reads the
// words as chunks of 24 digits (ntt::MulChunks) where that makes the
// transform shorter: a quarter fewer coefficients for a little more work
// reading and writing them. Measured with BM_WordProduct<ntt::MulWordValues>
// and <ntt::MulChunks>.
inline constexpr std::size_t kNttChunkedMinWords = 2000;

// The cost model's Karatsuba estimate over its transform estimate, divided by
// the same ratio of measured times: the three-prime transform is taken where
// KaratsubaCost / kNttKaratsubaRatio exceeds NttCost (NttPreferred), the
// two primes on 16-digit words where Ntt16Cost is below that or, when
// MulWords would take Karatsuba, below KaratsubaCost / kNtt16KaratsubaRatio
// (Ntt16Preferred). Measured with BM_WordProductBy<MulKaratsuba> against
// <MulNtt> on 700 to 1,700 words, balanced and 2 and 4 times longer, one
// run: the model's ratio over the measured one from 1.82 to 2.40, median
// 2.11. With 2 the choice is right for 17 of the 18 shapes, the other (1000
// x 1000, as with the earlier 9/5) 8% slower than Karatsuba; with 11/5
// 2800 x 700 and 3000 x 1500 went to Karatsuba 5% and 2% slower. With the
// earlier 9/5, measured before the schoolbook's column sums by rows, 1300
// x 1300 went to the transform 13% slower. The two primes on 16-digit words
// against MulWords (side by side, minimum of seven) on 400 to 1,389 words:
// from 2.00 to 2.53, median 2.21; 12/5 is right at all 9 sizes, 2 took the
// two primes at 500 and 556 words 14% and 24% slower, and the earlier
// estimate (Karatsuba's a fifth too high) from 400 words on, 1.40 times
// slower than MulWords at 400 and 1.24 at 556.
struct CostRatio {
  std::size_t numerator;
  std::size_t denominator;
};
inline constexpr CostRatio kNttKaratsubaRatio{2, 1};
inline constexpr CostRatio kNtt16KaratsubaRatio{12, 5};
// The same two where the column sums take the vector form (about twice as
// fast Karatsuba at these sizes). BM_WordProductBy<MulKaratsuba> against
// <MulNtt> on the shapes above (one run, minimum of three, one core, a
// loaded machine): Karatsuba faster at all 18, by 1.5 to 3.5 times. Side
// by side, minimum of two, BM_WordProduct<MulWords> with ratios 2, 4, 5, 6,
// 8 and 12, in us: 1,389 words 273, 114, 118, 116, 120, 121; 2,000 words
// 409, 257, 269, 258, 259, 255; 2,800 words 773, 432, 411, 416, 414, 402;
// 4,000 words 932, 802, 705, 587, 616, 607; 5,556 words 1694, 1060, 988,
// 997, 1011, 988; 8,000 words 1487, 1983, 1461, 1500, 1628, 1707 (the
// transform from about 8,000 words on). <MulWordsFast> (the two primes)
// with ratios 12/5, 4, 5, 6, 8: 1,400 words 331, 139, 169, 169, 174; 2,000
// 448, 308, 360, 300, 356; 2,800 531, 447, 547, 489, 550; 5,556 1140, 1028,
// 1159, 1215, 1366 (the two primes from about 2,800 words on).
// Those were measured against the scalar transform levels; with the vector
// levels too (kernels/ntt_avx512.cpp), builds with ratios 2, 3, 4 and 6 side
// by side, minimum of two, one core, BM_WordProduct<MulWords> in us: 1,389
// words 186, 122, 114, 115; 2,000 words 261, 190, 188, 188; 4,000 words
// 400, 381, 391, 377; 8,000 words 769, 763, 1001, 769;
// BM_WordProductBy<MulWords> 1,400 x 700 112, 78, 98, 77; 2,800 x 700 156,
// 158, 196, 156; 1,700 x 1,700 151, 155, 156, 158; 3,400 x 1,700 232, 232,
// 278, 325; 6,800 x 1,700 472, 467, 703, 659 (the transform balanced from
// about 1,300 words on: <MulNtt> 1,300 x 1,300 122 us against <MulKaratsuba>
// 148, 1,700 x 1,700 158 against 211). 3 is within a few percent of the best
// everywhere. <MulWordsFast> with 2, 3 and 4 for the two primes, the other
// at 3: within 3% of each other at 1,400 to 5,556 words.
inline constexpr CostRatio kNttKaratsubaVectorRatio{3, 1};
inline constexpr CostRatio kNtt16KaratsubaVectorRatio{4, 1};

// MulSchoolbook sums each column of the product, at most kColumnRows
// products below 10^36 (340 would fit 2^128), in 128 bits; a shorter operand
// of more words goes in strips of kColumnRows words. Karatsuba steps with a
// longer operand of at most kColumnRows words work on column sums and split
// them into words once (ColumnKaratsuba in kernels/mul_karatsuba.cpp).
inline constexpr std::size_t kColumnRows = 320;

// Columns of at most kShortColumn products sum to less than 10^18 2^64 and
// are split into words by one division by 10^18 (the quotient fits a word);
// longer ones by two. The most products for which the short split holds.
inline constexpr std::size_t kShortColumn = 18;

// The short product of digit runs (multiply/product.cpp, words of nine
// digits) for factors of up to kShortProductDigits digits each; ProductRun
// beyond. Measured against ProductRun (one run, the run's allocation
// included there): 10 x 10 digits in 0.45 of its time, 36 x 36 digits in
// 0.7.
inline constexpr std::size_t kShortProductDigits = 36;

// The transforms run the levels whose blocks fit in the first-level cache
// block by block (kernels/ntt_transform.cpp): blocks of kNttCacheBlock
// values (16 KiB). On the vector levels, 4,096 against 2,048
// (BM_Transform, builds alternated twice, one core): 3 2^10 1.13 and 1.16
// times the time, 2^16 1.12 and 1.20, 3 2^15 1.10 and 1.24, 2^20 0.83 and
// 1.23, 3 2^19 0.75 and 1.00.
inline constexpr std::size_t kNttCacheBlock = 2048;

// --- Threads (kernels/parallel.h, kernels/mul_ntt.cpp) ---------------------

// Transforms of kNttThreadsMinLength values or more run their passes on the
// process-wide count of threads (SetThreadCount); shorter ones on the
// caller alone. Measured with BM_ThreadedProduct on cores of their own
// (taskset, medians of five, the threshold lowered to 1,024 for the
// measurement), 1 against 2 and 4 threads: 3,000 words (length 4,096)
// 0.527 ms against 0.631 and 0.565; 5,000 words (8,192) 0.791 against 0.647
// and 0.466; 8,000 words (12,288) 1.34 against 1.04 and 0.716; 16,000 words
// 2.88 against 2.06 and 1.18. Again with the vector levels (and the pool's
// 1 ms look for work), one run, medians of five, twice: 3,000 words (6,144)
// 0.283 and 0.302 ms against 0.448 and 0.346 on 2, 0.560 and 0.476 on 4;
// 5,000 words (8,192) 0.777 and 0.568 against 0.694 and 0.516, 0.574 and
// 0.510; 8,000 words (12,288) 1.10 and 0.834 against 0.954 and 0.900,
// 0.782 and 0.689: the threshold stays.
//
// With the vector transforms a product of 555,556 x 555,556 words is 1.5 to
// 2.5 times faster on 4 threads than on 1 (cores 10-13, medians of three
// to five, as the load of the other cores varies).
// A third to two fifths of the one-thread time is the system's: the
// working space of the transforms (4.7 million words, above the size the
// heap keeps) comes as fresh pages, zeroed on first touch, and goes back
// after each product. The first touches are already spread over the
// threads. Keeping that block for the next product took the one-thread time
// from 99.1 ms to 72.6 (4 threads 50.5 to 32.0, the same run), but a text
// product of 10^7 digits then peaked at 110.5 MiB instead of 86.4 (the kept
// block beside the result's text), so the block is freed after each
// product.
//
// With the loading's values and zeros cut apart, the root tables' rows on
// the workers, the top levels by column groups and the pool's 1 ms look for
// work (cores 6-9, the builds alternated five times, medians), 4 threads
// took 0.88 times the time before for the 10^7-digit product (51.1 ms
// against 58.3; one thread 118.5), 0.85 for its square and 0.90 for the
// division of 10^7 by 5 10^6 digits; the one-thread times within the noise
// (0.99 and 0.98 over twelve pairs on one core). With the working block kept
// (the experiment above) the product took 90.0 ms on one thread and 34.1 on
// four in one run (2.64 times).
inline constexpr std::size_t kNttThreadsMinLength = 1 << 13;

// Digit text to words and words to digit text (kernels/digits.cpp) and the
// scan for a run of digits (DigitRunLength) split their words by ranges on
// the process-wide count of threads from kDigitsThreadsMinWords words (of
// eighteen digits) on. Measured with bench/digits_bench.cpp on cores of
// their own (taskset, medians of five, the threshold lowered to 512 for the
// measurement), 1 against 2 and 4 threads, in us: text to words at 4,096
// words 16.4 against 17.4 and 9.28, 8,192 words 32.8 against 25.9 and 15.8,
// 555,556 words 2,327 against 1,139 and 593; words to text at 4,096 words
// 11.7 against 10.3 and 8.71, 8,192 words 24.0 against 21.8 and 13.1; the
// scan at 4,096 words 3.55 against 4.52 and 6.29, 8,192 words 6.98 against
// 5.60 and 5.77, 16,384 words 13.7 against 11.6 and 9.03.
inline constexpr std::size_t kDigitsThreadsMinWords = 1 << 13;

// --- Division of words (kernels/div.cpp) -----------------------------------

// Divisors with fewer words than this are divided by the schoolbook method
// (Knuth's algorithm D, in blocks from kBlockDivisionWords words on); longer
// ones by recursive halving of the quotient (Burnikel and Ziegler) with
// MulWords for the products, their leaves in blocks too. Measured with
// BM_WordDivision<DivideWords> for 2N / N words (one run, pinned, the
// thresholds varied in one binary), with blocks of 12 words: 20, 28, 40 and
// 56 took 2.35, 3.71, 1.71, 1.76 us at 28 words (20 without blocks 1.83 to
// 1.93), 4.10, 3.67, 3.58, 3.52 at 48 (3.83 to 3.88), 13.9, 13.6, 12.4, 12.7
// at 128 (14.3 to 14.8), 41.6, 43.2, 40.3, 39.8 at 278 (44.8 to 45.0).
// Before the blocks, 20 was as fast as 32 and 48 or faster. Against 20
// without blocks (one run, both alternated three times, best of 45): 0.86
// of the time at 28 words, 0.88 at 48 and 128, 0.84 at 278. Remeasured
// with the faster products (BM_RecursiveBase, one run, pinned, medians of
// three), bases 28, 40, 56, 72 and 96: 16.0, 13.8, 13.8, 14.8, 14.7 us at
// 128 words; 48.8, 43.6, 43.1, 46.5, 45.4 at 278; 131, 120, 120, 125, 123
// at 556; 1,440, 1,432, 1,387, 1,378, 1,432 at 2,778: 56 stays.
inline constexpr std::size_t kRecursiveDivisionWords = 56;

// Divisors of kBlockDivisionWords words or more, below
// kRecursiveDivisionWords and at the recursive division's leaves, have their
// quotient found in blocks of kDivisionBlockWords words (BlockDivide) rather
// than one word at a time; kDivisionBlockMaxWords bounds the blocks. A block
// costs two products and the splits of its columns, and the division one
// reciprocal of the divisor's top kDivisionBlockWords + 1 words, which the
// shorter divisors do not earn back: the same runs, blocks of 6, 8, 12 and
// 16 words at 278 words 43.1, 41.0, 40.3, 41.6 us (kRecursiveDivisionWords
// 40); blocks of 12 at 16 and 24 words 0.90 and 1.37 us against 0.65 and
// 1.26 one word at a time, at 28 words 1.71 against 1.83. With the
// reciprocal only as long as the longest of the even blocks and the divisor
// not normalised (BM_WordDivisionBlock, one run, pinned, best of seven):
// blocks of 6, 8, 12 and 16 words at 28 words 1.64, 1.60, 1.62, 1.88 us, at
// 48 words 3.90, 3.56, 3.27, 3.29 us; blocks of 12 at 16, 24 and 28 words
// 0.87, 1.37, 1.61 us against 0.73, 1.41, 2.07 one word at a time.
// With the vector column sums and the blocks' products subtracted by the
// vector splits (BM_BlockQuotient, one run, core 2, best of 18): blocks of
// 8, 12 and 16 at 28 words 0.98, 0.94, 1.18 us, at 40 words 1.42, 1.42,
// 1.42, at 55 words 2.02, 1.90, 1.93. Tried there and left out (the held
// quotient at 28 words, builds alternated): the reciprocal of 11 words by
// the block division itself, with blocks of half its length, 1.15 times
// the time of its schoolbook division; the estimates' short products by
// the vector column sums 1.02, their columns carried by the vector splits
// 0.98, and unrolled for each block length 0.97 to 1.10 (within the
// machine's noise).
inline constexpr std::size_t kDivisionBlockMaxWords = 16;
inline constexpr std::size_t kDivisionBlockWords = 12;
inline constexpr std::size_t kBlockDivisionWords = 26;
static_assert(kDivisionBlockWords <= kDivisionBlockMaxWords &&
              kBlockDivisionWords > kDivisionBlockWords);

// The quotient alone of divisors of kRowsQuotientMinWords words up to below
// kRowsQuotientMaxWords goes by signed column rows (DivideWordsRowsQuotient:
// one row of unsplit products per quotient word) before the blocks and the
// schoolbook division. BM_RowsQuotient, 2n / n words, rows against the block
// quotient or below 26 words the schoolbook division (one run, core 2,
// medians of three), with each estimate rounded by one integer store and
// taken from u and the next column's top bits: 8 words 0.188 against
// 0.229 us, 12 0.291 / 0.457, 20 0.480 / 0.733, 28 0.622 / 0.940, 36
// 0.989 / 1.16, 40 1.14 / 1.33, 44 1.31 / 1.39, 48 1.52 / 1.60, 52 1.77 /
// 1.73, 55 1.95 / 1.84; alternated runs at 44, 48 and 52 words: 0.88-0.92,
// 0.89-0.91 and 0.96-0.98 (the rows' products stored column by column cost
// about the blocks' vector lanes from there). Before those two changes the
// rows crossed the blocks at 44 words (28 words 0.768 / 0.994). Two rows'
// products in one pass over the columns measured slower (28 words 0.98-1.06
// against 0.83-0.85 us): the estimates' chain, two per pass one after the
// other, not the columns' loads and stores, sets the rows' pace.
inline constexpr std::size_t kRowsQuotientMinWords = 12;
inline constexpr std::size_t kRowsQuotientMaxWords = 52;

// Balanced divisions (dividends of at most twice the divisor's words, the
// quotient at least two thirds of the divisor's) of divisors from
// kMultiplyQuotientMinWords words (the quotient alone) or
// kMultiplyDivisionMinWords (with the remainder) up to kMultiplyMaxWords
// are divided by multiplying (kernels/div_multiply.cpp): Newton's division
// in kMultiplyBlocks blocks with its reciprocal by Newton's steps from
// kMultiplyReciprocalWords words. Measured 2N / N random words, one core
// pinned, a loaded machine (15 cores, five jobs), the old and new builds
// alternated three times, best of the medians of three, new over old:
// the quotient alone (BM_BalancedQuotient; the blocks' quotient below 56
// words, the recursive division's estimate from 56) 0.94 at 28 words (not
// routed: the noise), 0.95 at 40, 1.13 at 48, 0.77 at 56, 0.80 at 64, 0.61
// at 96 and 120, 0.75 at 160, 0.76 at 200 and 278; with the remainder
// (BM_BalancedDivision against the recursive division) 1.03 at 56, 0.88
// at 64, 0.80 at 96, 0.79 at 120, 0.89 at 160, 0.85 at 200; against
// BM_RecursiveBase at base 56 in one run (interleaved, medians of five)
// 28.3 / 30.2 us (three / two blocks) against 34.2 at 278 words, 89.6 /
// 98.7 against 90.8 at 556, 246 / 262 against 220 at 1,000. At 28 words
// (the held values' 1,000 / 500 digits) the blocks stay faster: 1.38 to
// 1.45 us in two blocks against 1.04 to 1.20 (one run, BM_MultiplyDivision),
// the small products' column splits (about 2.5 ns a column) and the
// reciprocal's one division taking most of the time. Two blocks against one
// and three, and reciprocals from 3, 6, 10 and 16 words
// (BM_MultiplyDivision): two blocks from 10 words the fastest or within
// the noise from 40 to 278 words. Again with the thresholds as they are,
// five alternations, best of the medians of three: the quotient alone 0.72
// at 56 words, 0.74 at 64, 0.77 at 278; with the remainder 0.78 at 56 and
// 0.83 at 64 (the lengths not routed, 28 and 48 words, 0.97 to 1.02).
// The held values' 10,000 / 5,000 digits (556 / 278 words, the quotient
// alone; bench/decimal_side_by_side.py --targets, core 3, the old and new
// builds alternated twice, fastest of three rounds): 22.0 and 22.3 us
// against 26.1 and 27.1, 0.77 times GMP's mpz_tdiv_q against 0.87 and 0.91.
inline constexpr std::size_t kMultiplyReciprocalWords = 10;
inline constexpr std::size_t kMultiplyBlocks = 2;
inline constexpr std::size_t kMultiplyQuotientMinWords = 56;
inline constexpr std::size_t kMultiplyDivisionMinWords = 56;
inline constexpr std::size_t kMultiplyMaxWords = 400;
static_assert(kMultiplyReciprocalWords < kBlockDivisionWords,
              "the reciprocal's one division must not come back by multiplying");
static_assert(kMultiplyDivisionMinWords >= kRecursiveDivisionWords,
              "the remainders' route is chosen among the normalised divisions");

// Divisors of kNewtonDivisionWords words or more, with a quotient of at
// most one word more than the divisor, are divided by a reciprocal from
// Newton's iteration (kernels/div_newton.cpp); reciprocals of fewer than
// kNewtonReciprocalWords words are found by one division. Measured on 2N /
// N words, Newton's time over the recursive division's (one run, minimum of
// five), with the quotient in one block: 1.23 at 1,000 words, 1.16 at
// 2,000, 1.09 at 3,000, 1.01 at 4,000, 0.86 at 5,000, 0.75 at 10,000, 0.68
// at 27,778; with reciprocals from one division below 125, 250, 500, 1,000
// or 2,000 words, 0.88, 0.86, 0.87, 0.88 and 0.93 of it at 5,000 words, all
// within 3% at 27,778. In blocks (kNewtonThreeBlockWords below) even at
// 1,000 words and 0.8 to 0.9 of it at 1,389 and 2,778. Remeasured with
// the faster products and the cyclic remainders (BM_NewtonBlocks against
// BM_RecursiveBase at base 56, one run, pinned, medians): 278 words 49.2
// against 43.1 us (three blocks), 556 words 145 against 120, 800 words 234
// (three blocks) against 1,000's 320 for the recursive division; in one
// interleaved run (medians of five, a loaded machine) 1,000 words 538 us
// (four blocks) against 461, 1,389 words 734 (two blocks) against 806,
// 2,778 words 1.73 ms (two or three blocks) against 2.12: 1,200 stays.
inline constexpr std::size_t kNewtonDivisionWords = 1200;
// Remeasured with BM_NewtonReciprocalBase (one run, interleaved, medians of
// three, a loaded machine): bases 60 to 1,000 within its noise at 1,389,
// 2,778 and 5,556 words but for 1,000 at 5,556 (1.35 times slower).
inline constexpr std::size_t kNewtonReciprocalWords = 250;
// ... when the quotient has at least two thirds of the divisor's words, or
// from kNewtonShortQuotientWords divisor words on whatever its length:
// shorter quotients of shorter divisors are faster by the recursive
// division. Measured (one run, best of seven, one block against the
// recursive division): 1,300 words by quotients of 300, 1,000 and 1,199
// words 1.20, 1.26 and 1.22 times slower; 3,500 by 300 to 1,500 words 1.09
// to 1.37 times slower, by 2,500 even; 5,000 by 300 to 1,199 words 1.10
// to 1.13 slower, by 2,500 0.92 of it; 10,000 words by 300 to 1,199 within
// 5%, by 5,000 0.82 of it; 27,778 by 6,945 0.94.
inline constexpr std::size_t kNewtonShortQuotientWords = 4000;

// Newton's division finds quotients of kNewtonThreeBlockWords words or more
// in three blocks by a reciprocal of a third of the length, from
// kNewtonTwoBlockWords in two by one of half the length (NewtonDivide),
// shorter ones in one. Measured with BM_NewtonBlocks, 1, 2, 3 and 4 blocks
// (one run): 1,389 words 0.61, 0.56 and 0.68 ms for 2 to 4 (the recursive
// division 0.61); 2,778 words 2.1 to 2.3, 1.4, 1.2, 1.4 ms (recursive
// 1.55); 4,000 2.6 to 3.6, 2.2, 2.0, 2.3; 10,000 7.0, 5.5, 5.6, 6.2; 27,778
// 19.9, 17.3, 19.1; 277,778 335, 294, 302. 1,000 words all within 5% of
// the recursive division's 0.38 ms. A block's remainder is a product by
// the whole divisor, so a quotient shorter than the divisor takes no more
// blocks than three times its share of the divisor's words: 1, 2 and 3
// blocks for 5,000 / 3,750 words 2.35, 1.89, 2.10 ms; 10,000 / 5,000 3.47,
// 3.41, 4.06; 10,000 / 7,500 5.12, 4.07, 4.61; 27,778 / 13,889 10.5, 11.2,
// 11.8; 27,778 / 20,834 16.7, 14.4, 14.8; 100,000 / 50,000 47.8, 43.8,
// 46.3. Remeasured (the interleaved run above): 1,389 words 0.96, 0.73,
// 0.74, 0.80 ms for 1 to 4 blocks; 2,000 words 1.53, 1.15, 1.12, 1.19;
// 2,778 words 2.14, 1.73, 1.73, 1.88; 4,000 words 3.26, 2.71, 2.50, 2.69.
// The reciprocal's transforms kept for the blocks' estimates (a
// CyclicFactor of I, one transform of A's top words a block) were slower,
// alternated builds: 2,778 words 1.13 against 1.06 ms, 1,389 words 0.51
// against 0.46. The reciprocal of three blocks at 2,778 words (928 words,
// BM_NewtonReciprocal) takes 0.19 of the division's time (301 us against
// 1.55 ms in one interleaved run), the one of 464 words 113 us.
// The quotient alone (NewtonQuotient, the last block's remainder left out;
// BM_NewtonQuotientBlocks, one run, pinned, medians of three) keeps the
// first: 1,389 words 0.72, 0.49, 0.40, 0.44 ms for 1 to 4 blocks; 2,778
// words 1.48, 1.09, 0.96, 1.22; 5,556 words 3.47, 2.20, 2.12, 2.85. Its
// two blocks come from kNewtonQuotientTwoBlockWords: three blocks against
// two (minima of 15, two runs on a loaded machine) 0.94 of the time at
// 5,556 words (one run), 0.92 and 0.90 at 10,000, 1.06 and 1.20 at 27,778.
inline constexpr std::size_t kNewtonThreeBlockWords = 1200;
inline constexpr std::size_t kNewtonTwoBlockWords = 6000;
inline constexpr std::size_t kNewtonQuotientTwoBlockWords = 16000;
// From kNewtonCyclicWords divisor words on, Newton's blocks find their
// remainders A - Q V (below a few V) modulo 10^D - 1, D >= 18 (n + 1), by
// the cyclic product with the divisor's transforms made once, and the
// reciprocal's steps from that many words on take W' Y_h modulo 10^D - 1
// and Y_h's transforms for both products. Measured with BM_NewtonCyclic
// (2N / N words, one run, without over with): 1,200 words 1.30, 2,000 1.21,
// 2,778 1.21, 10,000 1.16, 27,778 1.33, 277,778 1.29; the steps alone, from
// 1,200 against from 300 words, within noise at 927 to 138,890 words.
// Remeasured (the interleaved run above): 1,200 words 1.32, 2,000 1.24,
// 2,778 1.15.
inline constexpr std::size_t kNewtonCyclicWords = 1200;
// From kNewtonCyclicEstimateWords reciprocal words on, the blocks'
// estimates (products by I) are taken modulo 10^D - 1 from I's transforms,
// made once, D up to a kNewtonWrapShare-th of the product's words short
// of them: the words past it come back from the product's low words, a
// short product. Against the full products (BM_NewtonQuotientBlocks in
// three blocks, two builds alternated in one run, pinned, minima of 15):
// 1,389 words 1.00 of the time, 2,778 0.92, 5,556 0.93, 27,778 0.97; with
// at most 64 words short, 5,556 words 1.05 in four alternated runs (the
// modulus took the next transform length). Not measured below 464
// reciprocal words.
inline constexpr std::size_t kNewtonCyclicEstimateWords = 300;
// Up to divisors of kNewtonCyclicEstimateMaxWords words: I's transforms are
// held beside V's for the whole division, which raised the peak of a
// division of 10^7 by 5 10^6 digits (text to text, one job a process) from
// 59.7 to 63.8 MiB and of 10^8 by 5 10^7 from 526 to 574 (the growth per
// tenfold above the product's), and 2 10^8 by 10^8 from 1,049 to 1,145,
// for 3 to 8% of the time; the 10^6-digit divisions' peaks did not move.
inline constexpr std::size_t kNewtonCyclicEstimateMaxWords = 50000;
inline constexpr std::size_t kNewtonWrapShare = 16;
// A factor kept transformed for products modulo 10^D - 1
// (ntt::CyclicFactor) keeps its tables of roots too below transforms of
// kCyclicTablesLength: they are made once for all the products.
inline constexpr std::size_t kCyclicTablesLength = 1 << 13;

// Divisors of kShiftedMinWords to kShiftedMaxWords - 1 words, when the
// dividend ends in kShiftedMinZeros zero words or more (the zeros brought
// down for a quotient's fraction), have the quotient words of those zeros
// found kShiftedBlockWords at a time by products with a reciprocal of the
// divisor (Barrett's method) instead of one word at a time. Measured with
// BM_ZeroTailDivision: 556 zero words by a divisor of 4 words 1.7 times
// faster, of 28 words 1.6 times, of 64 words even, of 128 words slower;
// with 128 zero words slower for divisors below 8 words. Blocks of 62
// words (a reciprocal of 64, one block of the schoolbook product) are 5%
// faster than of 64; of 32 or 128 words no better. Divisors of two words
// are faster one word at a time (DivideByTwoWords): 2/556 7.5 -> 5.65 us,
// 2/256 3.95 -> 2.68 us.
inline constexpr std::size_t kShiftedMinWords = 3;
inline constexpr std::size_t kShiftedMaxWords = 48;
inline constexpr std::size_t kShiftedMinZeros = 256;
inline constexpr std::size_t kShiftedBlockWords = 62;

// Divisors of up to kThinProductWords words have the blocks' products formed
// column by column for the short factor (MulThin) rather than by MulWords:
// BM_ZeroTailDivision 4/556 10.9 -> 9.7 us, 8/556 14.7 -> 13.1 us, and
// about 10% for 12 to 18 words. 18 is the most a column's split allows.
inline constexpr std::size_t kThinProductWords = 18;

// For a divisor of one word, the quotient words of kShiftedOneWordZeros zero
// words or more at the bottom of the dividend are found in
// kShiftedOneWordChains runs at once (BM_ZeroTailDivision: 2.2 times faster
// for 556 zero words, even at 32, slower at 16; four runs gave 1.8 times).
// With the steps of OneWordDivisor (shifted remainders, 64-bit halves),
// four runs are the better (the best of five alternated runs, one core):
// 556 zero words 1.28 -> 1.24 us, 64 words 235 -> 218 ns.
inline constexpr std::size_t kShiftedOneWordZeros = 48;
inline constexpr std::size_t kShiftedOneWordChains = 4;

// Dividends of kShortDivisionRunWords words or more by a divisor of one
// word (DivWord, kernels/short_div.h) are divided in blocks of
// kShortDivisionBlockWords words from the top (they stay in the first-level
// cache for both passes), each in kOneWordDivisionChains runs side by side
// (DivideRuns). Measured with BM_ShortDivision against one word at a time
// (the medians of three): even at 64 words, 2.10 -> 1.50 us at 256, 8.2 ->
// 5.65 us at 1024, 454 -> 298 us at 55,556; blocks of 512 or 2048 words
// alike, without blocks 55,556 words 1.2 times slower; eight chains better
// than four. Against the shifted remainder one word at a time (itself 1.25
// times faster than before, about 5.9 ns a word): 0.36 us both at 64
// words, 0.66 against 0.76 us at 128, 2.3 against 3.1 us at 512. With the
// remainders entering the runs folded (WordFolder), the same sizes remeasured
// (one run, alternating builds): runs from 24 words 0.186 us at 32 words
// against 0.143 one word at a time, even at 64 and above; twelve chains
// 0.29 us at 64 words and 0.44 at 128 against eight's 0.26 and 0.41. With
// the steps on 64-bit halves and their first correction by a conditional
// move (a shorter chain, no stores), four chains beat eight (the best of
// seven alternated runs, one core): 128 words 525 -> 487 ns, 1,024 words
// 3.54 -> 3.33 us, 55,556 words 193 -> 180 us.
inline constexpr std::size_t kShortDivisionRunWords = 128;
inline constexpr std::size_t kShortDivisionBlockWords = 2048;
inline constexpr std::size_t kOneWordDivisionChains = 4;

// Below kShortDivisionRunWords, from kShortDivisionFewRunsWords words on,
// the dividend is divided in kShortDivisionFewChains runs at once (one
// DivideRuns, no blocks): eight runs of so few words spend more on their
// entering remainders than they overlap. BM_ShortDivision/1 and
// BM_KernelDivWordTenDigits (medians, one run, builds alternated): 56 words
// 0.30 -> 0.23 us, 64 words 0.30 -> 0.25 (eight runs), 32 words 0.176 ->
// 0.169 (one at a time), 128 words 0.45 both, 16 words 0.088 one at a
// time against 0.134; three runs 0.25 at 56 words. With the folder's powers
// made only as far as the runs are long and the chains' steps unrolled
// (corvelanth-decimal-bench quotient, 1,000 digits by 10, the least of ten
// alternated runs on one core): 279 -> 257 ns against GMP's 187 (1.49 ->
// 1.38); six and eight runs 1.6-2.2, four still the best.
inline constexpr std::size_t kShortDivisionFewRunsWords = 32;
inline constexpr std::size_t kShortDivisionFewChains = 4;

// The remainder alone by one word (RemWord) folds kRemainderFoldWords
// words into one division at a time (at most 17, which keeps the sum below
// d 2^64); DivideRuns folds each run's entering remainder the same way.
// Measured with BM_ShortRemainder against DivWord's remainder
// (BM_ShortDivision/1, then with its runs still stepped): 8 words 0.13 us
// at 64 words, 1.35 at 1,024 and 68 at 55,556 (DivWord 0.36, 4.6 and 252);
// 16 words 0.16, 0.93 and 45.5 (0.114 with the powers c_j found in a tree
// of products).
inline constexpr std::size_t kRemainderFoldWords = 16;

// --- The quotient of digit runs (kernels/quotient.cpp) ---------------------

// Divisors of kLowHalfMinWords words or more, when the quotient has more
// words than half the divisor, have the quotient's low half found from the
// divisor's leading words. Measured (corvelanth-bench div, 10,000 / 5,000
// digits): 4% faster.
inline constexpr std::size_t kLowHalfMinWords = 64;

// Words of the divisor kept beyond the quotient's length when the quotient
// is found from the divisor's leading words. With s words kept for a
// quotient of nq, the try fails for random operands with a chance of about
// 10^(18 (nq - s)); it fails always when the remainder is zero, and the full
// division then adds its cost, larger than the try's as the divisor is the
// longer. With 9999 fraction digits the try is made for divisors of about
// 5,000 digits or more; measured (BM_QuotientRun 20 / 10,000): 21.3 us
// before, 0.67 us with it.
inline constexpr std::size_t kLeadingExtraWords = 2;

// Fraction digits of the first, short try of a short dividend (two words'
// worth): a quotient that ends that early (1 / 8, 10 / 4) then costs a
// division of a few words instead of one of all the fraction digits. The
// try is made only when the dividend with these digits is at most an
// eighth of the full one.
inline constexpr std::size_t kFirstTryDigits = 36;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_THRESHOLDS_H_
