// The transforms: every short length of both kinds against a long
// multiplication of words, and long unbalanced products against Karatsuba.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernels/mul.h"
#include "kernels/ntt.h"
#include "kernels/parallel.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"
#include "support/alloc_failure.h"
#include "support/kernel_cases.h"

namespace corvelanth::internal {
namespace {

// ---------------------------------------------------------------------------
// The transforms at every short length, against a long multiplication of
// words written here: each length 2^k and 3 2^k up to 192 (the radix-3
// stage with its roots on both sides of W^(3m/2) = -1, the radix-2 levels
// single, in pairs and in the last two), both orders of the factors (the
// shorter one is read in scaled), and words that are all zero, all at the
// top of their range (the largest residues and coefficients), random, or
// zero but one.

// a x b in words of base `base`, by rows.
WordVector LongMultiplyWords(const WordVector& a, const WordVector& b, Word base) {
  const WideDivisor divisor(base);
  WordVector r(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    Word carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      // Below base^2 + 2 base, so the quotient is below base.
      const U128 t = MulWide(a[i], b[j]) + r[i + j] + carry;
      carry = divisor.DivRem(t, &r[i + j]);
    }
    r[i + b.size()] = carry;
  }
  return r;
}

enum class WordKind { kZero, kTop, kRandom, kOne };

WordVector WordsOfKind(std::mt19937_64& rng, std::size_t n, WordKind kind, Word base) {
  WordVector w(n, 0);
  switch (kind) {
    case WordKind::kZero:
      break;
    case WordKind::kTop:
      std::fill(w.begin(), w.end(), base - 1);
      break;
    case WordKind::kRandom:
      for (Word& x : w) x = rng() % base;
      break;
    case WordKind::kOne:
      w[rng() % n] = base - 1 - rng() % 3;
      break;
  }
  return w;
}

TEST(TransformProductTest, EveryShortLengthAgrees) {
  std::mt19937_64 rng(83);
  std::vector<std::size_t> lengths;
  for (std::size_t n = 2; n <= 192; n *= 2) {
    lengths.push_back(n);
    if (n >= 2 && n <= 64) lengths.push_back(3 * n);
  }
  std::size_t checked = 0;
  for (std::size_t count = 1; count <= 192; ++count) {
    // The longest product of each transform length, and one past the one
    // before (NttLength(count) goes up at those counts).
    const bool edge = std::find(lengths.begin(), lengths.end(), count) != lengths.end() ||
                      std::find(lengths.begin(), lengths.end(), count - 1) != lengths.end();
    if (!edge && count % 7 != 0) continue;
    const std::size_t total = count + 1;  // na + nb
    for (std::size_t nb : {std::size_t{1}, total / 3, total / 2}) {
      if (nb < 1 || nb >= total) continue;
      const std::size_t na = total - nb;
      for (WordKind kind : {WordKind::kZero, WordKind::kTop, WordKind::kRandom, WordKind::kOne}) {
        SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) + " words, kind " +
                     std::to_string(static_cast<int>(kind)));
        for (Word base : {kWordBase, kWord16Base}) {
          const WordVector a = WordsOfKind(rng, na, kind, base);
          const WordVector b =
              WordsOfKind(rng, nb, kind == WordKind::kZero ? WordKind::kTop : kind, base);
          const WordVector expected = LongMultiplyWords(a, b, base);
          auto mul = base == kWordBase ? MulNtt : MulNtt16;
          WordVector ab(na + nb, 7), ba(na + nb, 7);
          mul(ab.data(), a.data(), na, b.data(), nb);
          mul(ba.data(), b.data(), nb, a.data(), na);
          EXPECT_EQ(ab, expected) << (base == kWordBase ? "MulNtt" : "MulNtt16");
          EXPECT_EQ(ba, expected) << (base == kWordBase ? "MulNtt" : "MulNtt16");
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0u);
}

// Long products whose factors differ much in length, both orders, against
// the schoolbook product: the scaled factor is the shorter one, and the
// transform lengths are long enough for the levels that run over the
// whole array before the blocks (3 2^13 and 2^15 for MulNtt).
TEST(TransformProductTest, UnbalancedLongProductsAgree) {
  std::mt19937_64 rng(89);
  const std::size_t sizes[][2] = {{24000, 50}, {20000, 3000}, {16000, 16000}, {30000, 1}};
  for (const auto& size : sizes) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(ShapeName(na, nb, all_top));
      const WordVector a = RandomWords(rng, na, all_top);
      const WordVector b = RandomWords(rng, nb, all_top);
      WordVector expected(na + nb), ab(na + nb), ba(na + nb);
      MulKaratsuba(expected.data(), a.data(), na, b.data(), nb);
      MulNtt(ab.data(), a.data(), na, b.data(), nb);
      MulNtt(ba.data(), b.data(), nb, a.data(), na);
      EXPECT_EQ(ab, expected);
      EXPECT_EQ(ba, expected);
    }
  }
}

// ---------------------------------------------------------------------------
// The chunked transform (ntt::MulChunks): three chunks of 24 digits from
// every four words, so every word count modulo 4 on both sides, at every
// short transform length of chunks, against the long multiplication; then
// at and around kNttChunkedMinWords against the words as coefficients
// (ntt::MulWordValues), with all words at the top for the largest
// coefficients, and MulNtt's choice between the two.

// ---------------------------------------------------------------------------
// The vector levels of the transforms against the scalar ones, value for
// value: Forward and Inverse with SetVectorTransforms on and off on the
// same values, modulo each prime, at lengths 2^k and 3 2^k from the
// shortest that has a vector level to past 2 kNttCacheBlock (levels inside
// blocks, over the columns and on the compact top row), on one thread and
// on four, with values at the ends of the lazy range [0, 2p) (0, p - 1,
// p, 2p - 1) and random in it. Inverse(Forward(x)) is n x modulo p.

enum class ValueKind { kRandom, kZero, kPMinusOne, kEnds };

std::vector<ntt::U64> ValuesOfKind(std::mt19937_64& rng, std::size_t n, ValueKind kind,
                                   ntt::U64 p) {
  std::vector<ntt::U64> v(n);
  const ntt::U64 ends[4] = {0, p - 1, p, 2 * p - 1};
  for (std::size_t i = 0; i < n; ++i) {
    switch (kind) {
      case ValueKind::kRandom:
        v[i] = rng() % (2 * p);
        break;
      case ValueKind::kZero:
        v[i] = 0;
        break;
      case ValueKind::kPMinusOne:
        v[i] = p - 1;
        break;
      case ValueKind::kEnds:
        v[i] = ends[rng() % 4];
        break;
    }
  }
  return v;
}

// The tables of one prime for transforms of length n = m or 3m.
struct TransformTables {
  std::vector<ntt::U64> roots, roots3;
  ntt::Radix3Roots r3;
  std::size_t m;
  TransformTables(std::size_t n, const ntt::Modulus& mod)
      : roots(ntt::RootTableWords(n % 3 == 0 ? n / 3 : n)),
        roots3(n % 3 == 0 ? 4 * (n / 3) : 0),
        m(n % 3 == 0 ? n / 3 : n) {
    if (n != m) ntt::BuildRadix3Roots(r3, m, mod, roots3.data(), 1);
    ntt::BuildRoots(roots.data(), m, mod, n != m ? &r3 : nullptr, 1);
  }
};

// Forward or Inverse on a copy of x with the vector levels on or off.
std::vector<ntt::U64> Transformed(std::vector<ntt::U64> x, bool inverse, bool vector,
                                  const TransformTables& t, const ntt::Modulus& mod,
                                  unsigned threads) {
  ntt::SetVectorTransforms(vector);
  const ntt::RootConstants c(mod);
  if (inverse) {
    ntt::Inverse(x.data(), x.size(), t.m, t.roots.data(), t.r3, c, threads);
  } else {
    ntt::Forward(x.data(), x.size(), t.m, t.roots.data(), t.r3, c, threads);
  }
  ntt::SetVectorTransforms(true);
  return x;
}

TEST(VectorTransformTest, LevelsAgreeWithTheScalarOnes) {
  if (!ntt::VectorTransforms()) GTEST_SKIP() << "no vector levels on this processor";
  std::mt19937_64 rng(131);
  std::vector<std::size_t> lengths;
  for (std::size_t m = 16; m <= 4 * kNttCacheBlock; m *= 2) {
    lengths.push_back(m);
    lengths.push_back(3 * m);
  }
  for (const std::size_t n : lengths) {
    for (int k = 0; k < 3; ++k) {
      const ntt::Modulus& mod = ntt::kModuli[k];
      const TransformTables tables(n, mod);
      for (ValueKind kind :
           {ValueKind::kRandom, ValueKind::kZero, ValueKind::kPMinusOne, ValueKind::kEnds}) {
        const std::vector<ntt::U64> x = ValuesOfKind(rng, n, kind, mod.p);
        for (unsigned threads : {1u, 4u}) {
          SetThreadCountTo(threads);
          SCOPED_TRACE("length " + std::to_string(n) + ", prime " + std::to_string(k) + ", kind " +
                       std::to_string(static_cast<int>(kind)) + ", " + std::to_string(threads) +
                       " threads");
          const std::vector<ntt::U64> forward = Transformed(x, false, false, tables, mod, threads);
          ASSERT_EQ(Transformed(x, false, true, tables, mod, threads), forward);
          const std::vector<ntt::U64> inverse = Transformed(x, true, false, tables, mod, threads);
          ASSERT_EQ(Transformed(x, true, true, tables, mod, threads), inverse);
          std::vector<ntt::U64> back = Transformed(forward, true, true, tables, mod, threads);
          const ntt::Root length = ntt::MakeRoot(n % mod.p, mod);
          for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(back[i] % mod.p,
                      ntt::Reduce(ntt::MulRoot(x[i], length, mod.p), mod.p) % mod.p)
                << "at " << i;
          }
        }
        SetThreadCountTo(1);
      }
    }
  }
}

// The tables of roots made on both paths, word for word, at lengths 2^k
// and 3 2^k (the radix-3 roots, and the top row taken from them), with
// and without a compact top row, on one thread and on four.
TEST(VectorTransformTest, TablesAgreeWithTheScalarOnes) {
  if (!ntt::VectorTransforms()) GTEST_SKIP() << "no vector levels on this processor";
  for (std::size_t m : {std::size_t{2}, std::size_t{16}, std::size_t{64}, std::size_t{1024},
                        4 * kNttCacheBlock, std::size_t{1} << 15}) {
    for (std::size_t n : {m, 3 * m}) {
      for (int k = 0; k < 3; ++k) {
        for (unsigned threads : {1u, 4u}) {
          SCOPED_TRACE("length " + std::to_string(n) + ", prime " + std::to_string(k) + ", " +
                       std::to_string(threads) + " threads");
          SetThreadCountTo(threads);
          std::vector<ntt::U64> tables[2][2];
          for (int vector = 0; vector < 2; ++vector) {
            ntt::SetVectorTransforms(vector == 1);
            std::vector<ntt::U64>& roots = tables[vector][0];
            std::vector<ntt::U64>& roots3 = tables[vector][1];
            roots.assign(ntt::RootTableWords(m), 0);
            roots3.assign(n != m ? 4 * m : 0, 0);
            ntt::Radix3Roots r3;
            if (n != m) ntt::BuildRadix3Roots(r3, m, ntt::kModuli[k], roots3.data(), threads);
            ntt::BuildRoots(roots.data(), m, ntt::kModuli[k], n != m ? &r3 : nullptr, threads);
            ntt::SetVectorTransforms(true);
          }
          EXPECT_EQ(tables[1][0], tables[0][0]);
          EXPECT_EQ(tables[1][1], tables[0][1]);
        }
        SetThreadCountTo(1);
      }
    }
  }
}

// The passes over the values (pointwise products, scaling, reduction) on
// both paths, at lengths that leave a part of a vector, on values at the
// ends of their ranges.
TEST(VectorTransformTest, PassesAgreeWithTheScalarOnes) {
  if (!ntt::VectorTransforms()) GTEST_SKIP() << "no vector levels on this processor";
  std::mt19937_64 rng(137);
  for (int k = 0; k < 3; ++k) {
    const ntt::Modulus& mod = ntt::kModuli[k];
    const ntt::RootConstants c(mod);
    const ntt::Root s = ntt::MakeRoot(rng() % mod.p, mod);
    for (std::size_t n : {1, 7, 8, 9, 31, 64, 77}) {
      SCOPED_TRACE("prime " + std::to_string(k) + ", " + std::to_string(n) + " values");
      const std::vector<ntt::U64> f = ValuesOfKind(rng, n, ValueKind::kEnds, mod.p);
      const std::vector<ntt::U64> g = ValuesOfKind(rng, n, ValueKind::kRandom, mod.p);
      std::vector<ntt::U64> four(n);  // [0, 4p)
      for (ntt::U64& v : four) v = rng() % 2 == 0 ? 4 * mod.p - 1 - rng() % 3 : rng() % (4 * mod.p);
      std::vector<ntt::U64> results[2][5];
      for (int vector = 0; vector < 2; ++vector) {
        ntt::SetVectorTransforms(vector == 1);
        std::vector<ntt::U64>* r = results[vector];
        r[0] = f;
        ntt::MulPointwise(r[0].data(), g.data(), n, c);
        r[1] = f;
        ntt::MulPointwise(r[1].data(), r[1].data(), n, c);
        r[2] = four;
        ntt::Scale(r[2].data(), n, s, c);
        r[3] = four;
        ntt::ReduceToResidues(r[3].data(), n, c);
        // The fused square and scale gives what its two passes give.
        r[4] = f;
        ntt::MulPointwiseScaled(r[4].data(), r[4].data(), n, s, c);
        std::vector<ntt::U64> two_passes = r[1];
        ntt::Scale(two_passes.data(), n, s, c);
        EXPECT_EQ(r[4], two_passes) << vector;
        ntt::SetVectorTransforms(true);
      }
      for (int pass = 0; pass < 5; ++pass) EXPECT_EQ(results[1][pass], results[0][pass]) << pass;
      for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(
            results[0][0][i] % mod.p,
            ntt::FromMont(ntt::MulMont(f[i], ntt::ToMont(g[i] % mod.p, mod), mod.p, mod.inv), mod) %
                mod.p);
        EXPECT_LT(results[0][3][i], mod.p);
        EXPECT_EQ(results[0][3][i], four[i] % mod.p);
      }
    }
  }
}

TEST(ChunkedProductTest, ShortProductsAgree) {
  std::mt19937_64 rng(97);
  std::size_t checked = 0;
  for (std::size_t na = 1; na <= 260; na += na < 24 ? 1 : 13) {
    for (std::size_t nb : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4},
                           std::size_t{5}, na / 2 + 1, na}) {
      if (nb > na) continue;
      for (WordKind kind : {WordKind::kTop, WordKind::kRandom, WordKind::kOne}) {
        SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) + " words, kind " +
                     std::to_string(static_cast<int>(kind)));
        const WordVector a = WordsOfKind(rng, na, kind, kWordBase);
        const WordVector b = WordsOfKind(rng, nb, kind, kWordBase);
        const WordVector expected = LongMultiplyWords(a, b, kWordBase);
        WordVector ab(na + nb, 7), ba(na + nb, 7);
        ntt::MulChunks(ab.data(), a.data(), na, b.data(), nb);
        ntt::MulChunks(ba.data(), b.data(), nb, a.data(), na);
        EXPECT_EQ(ab, expected);
        EXPECT_EQ(ba, expected);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0u);
}

TEST(ChunkedProductTest, AgreesWithWordValuesAroundThreshold) {
  std::mt19937_64 rng(101);
  const std::size_t t = kNttChunkedMinWords;
  const std::size_t sizes[][2] = {{t - 1, t - 1}, {t, t},         {t + 1, t}, {t + 3, t + 2},
                                  {5 * t, t},     {40001, 39999}, {65536, 3}, {98304, 98304}};
  for (const auto& size : sizes) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(ShapeName(na, nb, all_top));
      const WordVector a = RandomWords(rng, na, all_top);
      const WordVector b = RandomWords(rng, nb, all_top);
      WordVector expected(na + nb), chunks(na + nb), square(2 * na), square_words(2 * na);
      ntt::MulWordValues(expected.data(), a.data(), na, b.data(), nb);
      ntt::MulChunks(chunks.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(chunks, expected);
      ntt::MulWordValues(square_words.data(), a.data(), na, a.data(), na);
      ntt::MulChunks(square.data(), a.data(), na, a.data(), na);
      EXPECT_EQ(square, square_words) << "square";
    }
  }
}

// Products a little longer than a transform length (12288 chunks, before
// 16384, and 16384, before 24576, whose tables of roots, under the chunks'
// high parts, are the shorter): the first coefficients wrap around and are
// taken from the product of the low chunks, from one wrapped coefficient to
// many, balanced and with the longer factor as long as the transform, all
// words at the top too.
TEST(ChunkedProductTest, WrappedCoefficientsAgree) {
  std::mt19937_64 rng(103);
  auto words_for_chunks = [](std::size_t chunks) {
    std::size_t n = chunks * 4 / 3;
    while (ntt::ChunksForWords(n) < chunks) ++n;
    return n;
  };
  for (std::size_t shorter : {12288, 16384}) {
    for (std::size_t wrapped : {1, 2, 3, 4, 100, 1001}) {
      const std::size_t total = shorter + wrapped + 1;  // ca + cb
      for (std::size_t ca : {total / 2, total - total / 2 + 1, shorter}) {
        const std::size_t na = words_for_chunks(ca), nb = words_for_chunks(total - ca);
        for (bool all_top : {false, true}) {
          SCOPED_TRACE(ShapeName(na, nb, all_top));
          // The shorter transform and the low chunks' product.
          EXPECT_LT(ntt::ChunkedTransformSize(na, nb), ntt::TransformSize(NttLength(total - 1)));
          const WordVector a = RandomWords(rng, na, all_top);
          const WordVector b = RandomWords(rng, nb, all_top);
          WordVector expected(na + nb), ab(na + nb), ba(na + nb);
          ntt::MulWordValues(expected.data(), a.data(), na, b.data(), nb);
          ntt::MulChunks(ab.data(), a.data(), na, b.data(), nb);
          ntt::MulChunks(ba.data(), b.data(), nb, a.data(), na);
          EXPECT_EQ(ab, expected);
          EXPECT_EQ(ba, expected);
          if (na == nb) {
            WordVector square(2 * na), square_words(2 * na);
            ntt::MulWordValues(square_words.data(), a.data(), na, a.data(), na);
            ntt::MulChunks(square.data(), a.data(), na, a.data(), na);
            EXPECT_EQ(square, square_words) << "square";
          }
        }
      }
    }
  }
}

TEST(ChunkedProductTest, ChoiceFollowsThresholdAndBound) {
  const std::size_t t = kNttChunkedMinWords;
  // 2000 x 2000 words: transforms of 4096 words or 3072 chunks; one word
  // less on both sides is below the threshold.
  EXPECT_TRUE(ntt::Chunked(t, t));
  EXPECT_FALSE(ntt::Chunked(t - 1, t - 1));
  // Chunks no shorter: 2800 x 2800 words and 5600 words, 4200 chunks, both
  // of length 6144.
  EXPECT_FALSE(ntt::Chunked(2800, 2800));
  EXPECT_EQ(NttLength(2800 + 2800 - 1), NttLength(2100 + 2100 - 1));
  // The shorter factor's chunks up to kMaxChunks, whatever the longer one.
  const std::size_t most = ntt::kMaxChunks / 3 * 4;  // kMaxChunks chunks
  EXPECT_EQ(ntt::ChunksForWords(most), ntt::kMaxChunks);
  EXPECT_TRUE(ntt::Chunked(most, 2 * most));
  EXPECT_TRUE(ntt::Chunked(3 * most, most));
  EXPECT_FALSE(ntt::Chunked(most + 2, most + 2));
}

// ---------------------------------------------------------------------------
// Products modulo 10^D - 1 by a factor kept transformed (ntt::CyclicFactor)
// against the full product folded by its digits: every kind of
// coefficient, words of 18 digits (D = 18 n), chunks of 24 at 3 2^k (whole
// words) and at 2^k (D ends inside a word), words of 16 (D = 16 n, mostly
// inside a word), factors shorter than the length and as long as it (every
// coefficient wraps), all words at the top (the largest carries round the
// top), lengths on threads (one thread and four alike) and with the tables
// of roots kept or not (kCyclicTablesLength), and one factor for several
// products.

// The decimal digits of words, most significant first, without leading
// zeros ("0" for zero).
std::string DecimalOf(const WordVector& w) {
  std::string d;
  for (std::size_t i = w.size(); i-- > 0;) {
    const std::string word = std::to_string(w[i]);
    d += std::string(kWordDigits - word.size(), '0') + word;
  }
  const std::size_t first = d.find_first_not_of('0');
  return first == std::string::npos ? "0" : d.substr(first);
}

// x + y for digit strings, without leading zeros.
std::string AddDecimal(const std::string& x, const std::string& y) {
  std::string r;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(x.size(), y.size()) || carry != 0; ++i) {
    const int s = carry + (i < x.size() ? x[x.size() - 1 - i] - '0' : 0) +
                  (i < y.size() ? y[y.size() - 1 - i] - '0' : 0);
    r.push_back(static_cast<char>('0' + s % 10));
    carry = s / 10;
  }
  std::reverse(r.begin(), r.end());
  const std::size_t first = r.find_first_not_of('0');
  return first == std::string::npos ? "0" : r.substr(first);
}

// x mod (10^digits - 1) in [0, 10^digits - 1), by adding its pieces of
// `digits` digits from the bottom until one is left.
std::string FoldDecimal(std::string x, std::size_t digits) {
  while (x.size() > digits) {
    std::string sum = "0";
    for (std::size_t end = x.size(); end > 0; end -= std::min(end, digits)) {
      const std::size_t begin = end - std::min(end, digits);
      sum = AddDecimal(sum, x.substr(begin, end - begin));
    }
    x = sum;
  }
  return x == std::string(digits, '9') ? "0" : x;
}

struct CyclicCase {
  std::size_t na, nb, min_words;
};

const CyclicCase kCyclicCases[] = {{1, 1, 1},
                                   {3, 5, 5},
                                   {5, 5, 6},
                                   {40, 100, 101},
                                   {1000, 1500, 1501},
                                   {2000, 2000, 2000},
                                   {1250, 2500, 2501},
                                   {2730, 2700, 2730},
                                   {6000, 12000, 12001},
                                   {30000, 20000, 30000},
                                   {21000, 10000, 21000},
                                   {50000, 98000, 98000}};

TEST(CyclicProductTest, AgreesWithTheFoldedProduct) {
  std::mt19937_64 rng(113);
  std::set<ntt::CyclicFactor::Kind> kinds;
  for (const CyclicCase& size : kCyclicCases) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size.na, nb = size.nb;
      SCOPED_TRACE(ShapeName(na, nb, all_top) + ", modulus of " + std::to_string(size.min_words) +
                   " words");
      const WordVector b = RandomWords(rng, nb, all_top);
      const WordVector a1 = RandomWords(rng, na, all_top), a2 = RandomWords(rng, na, false);
      const ntt::CyclicFactor probe(b.data(), nb, size.min_words);
      const std::size_t digits = probe.Digits();
      kinds.insert(probe.kind());
      ASSERT_GE(digits, kWordDigits * size.min_words);
      std::string expected[2];
      for (int k = 0; k < 2; ++k) {
        WordVector full(na + nb);
        MulNtt(full.data(), (k == 0 ? a1 : a2).data(), na, b.data(), nb);
        expected[k] = FoldDecimal(DecimalOf(full), digits);
      }
      // On the vector levels and the scalar ones (where there are both).
      for (unsigned threads : {1u, 4u}) {
        for (bool vector : {true, false}) {
          SetThreadCountTo(threads);
          ntt::SetVectorTransforms(vector);
          const ntt::CyclicFactor factor(b.data(), nb, size.min_words);
          for (int k = 0; k < 2; ++k) {
            WordVector r(factor.Words());
            factor.MulMod(r.data(), (k == 0 ? a1 : a2).data(), na);
            EXPECT_LE(DecimalOf(r).size(), digits);  // in [0, 10^D - 1]
            EXPECT_EQ(FoldDecimal(DecimalOf(r), digits), expected[k])
                << threads << " threads, vector " << vector << ", product " << k;
          }
        }
      }
      ntt::SetVectorTransforms(true);
      SetThreadCountTo(1);
    }
  }
  EXPECT_EQ(kinds.size(), 3u);  // words of 18 and 16 digits, chunks: all three
}

// ---------------------------------------------------------------------------
// The product over the factors' words (ntt::MulNttOver) against MulNtt into
// words of its own: the words as coefficients with the last transform over
// the words (na + nb = 2^k + 1 holds the length 2^k) and in the working
// space (2^k + 2: of length 3 2^(k-1)), the chunks with the shorter factor
// first and second, wrapped coefficients (their low product comes first),
// single words, and lengths that run on threads, on one thread and on four
// with the same words.

struct OverCase {
  std::size_t na, nb;
};

const OverCase kOverCases[] = {{1, 1},         {1, 5},         {5, 1},        {129, 128},
                               {130, 128},     {4097, 3},      {3, 4098},     {2000, 2000},
                               {2003, 2002},   {10000, 2000},  {2000, 10000}, {2049, 2049},
                               {16384, 16385}, {16386, 16384}, {24000, 9000}, {9000, 24000}};

TEST(OverWordsProductTest, AgreesWithMulNtt) {
  std::mt19937_64 rng(107);
  for (const OverCase& size : kOverCases) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size.na, nb = size.nb;
      SCOPED_TRACE(ShapeName(na, nb, all_top));
      const WordVector a = RandomWords(rng, na, all_top);
      const WordVector b = RandomWords(rng, nb, all_top);
      WordVector expected(na + nb);
      MulNtt(expected.data(), a.data(), na, b.data(), nb);
      for (unsigned threads : {1u, 4u}) {
        SetThreadCountTo(threads);
        WordVector words(a);
        words.insert(words.end(), b.begin(), b.end());
        ntt::MulNttOver(words.data(), na, nb);
        EXPECT_EQ(words, expected) << threads << " threads";
      }
      SetThreadCountTo(1);
    }
  }
}

// Squares keep one transform per prime and no second operand's space: the
// same words as a product of two copies, around the chunked threshold and
// at a threaded length.
TEST(OverWordsProductTest, SquaresAgreeWithProductsOfCopies) {
  std::mt19937_64 rng(109);
  for (std::size_t n : {std::size_t{1}, std::size_t{200}, kNttChunkedMinWords - 1,
                        kNttChunkedMinWords, std::size_t{2049}, std::size_t{16385}}) {
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::to_string(n) + " words, " + std::to_string(threads) + " threads");
      SetThreadCountTo(threads);
      const WordVector a = RandomWords(rng, n, n % 2 == 0);
      const WordVector copy(a);
      WordVector square(2 * n), product(2 * n);
      MulNtt(square.data(), a.data(), n, a.data(), n);
      MulNtt(product.data(), a.data(), n, copy.data(), n);
      EXPECT_EQ(square, product);
      ntt::MulChunks(square.data(), a.data(), n, a.data(), n);
      EXPECT_EQ(square, product) << "chunks";
    }
  }
  SetThreadCountTo(1);
}

// A refused allocation fails the product with std::bad_alloc at every step
// and leaves nothing allocated; the product is right once nothing is
// refused.
TEST(OverWordsProductTest, AllocationFailureThrows) {
  std::mt19937_64 rng(113);
  for (const OverCase& size : {OverCase{130, 128}, OverCase{2049, 2049}}) {
    SCOPED_TRACE(std::to_string(size.na) + " x " + std::to_string(size.nb));
    const WordVector a = RandomWords(rng, size.na, false);
    const WordVector b = RandomWords(rng, size.nb, false);
    WordVector expected(size.na + size.nb), words;
    MulNtt(expected.data(), a.data(), size.na, b.data(), size.nb);
    // One product first, so that what the first one sets up for good is
    // not counted.
    words = a;
    words.insert(words.end(), b.begin(), b.end());
    ntt::MulNttOver(words.data(), size.na, size.nb);
    EXPECT_EQ(words, expected);
    words = WordVector();
    bool threw = false;
    const long before = testing::LiveAllocations();
    const long runs = testing::ForEachAllocationFailure(
        [&] {
          threw = false;
          try {
            words = a;
            words.insert(words.end(), b.begin(), b.end());
            ntt::MulNttOver(words.data(), size.na, size.nb);
          } catch (const std::bad_alloc&) {
            threw = true;
          }
        },
        [&](long n, bool refused) {
          EXPECT_EQ(threw, refused) << "refused after " << n;
          if (!refused) {
            EXPECT_EQ(words, expected);
          }
        });
    EXPECT_GT(runs, 1);
    words = WordVector();
    EXPECT_EQ(testing::LiveAllocations(), before);
  }
}

}  // namespace
}  // namespace corvelanth::internal
