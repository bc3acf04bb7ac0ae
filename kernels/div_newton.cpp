// The division of decimal words by a reciprocal of the divisor found by
// Newton's iteration, for long balanced divisions.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <optional>

#include "kernels/digits.h"
#include "kernels/div.h"
#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/ntt.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"

namespace corvelanth::internal {

static_assert(kNewtonReciprocalWords <= kNewtonDivisionWords,
              "the reciprocal's division must not come back here");
// (A smaller base, as the tests give, only makes the divisions shorter.)

namespace {

// Values modulo M = 10^D - 1 held in `words` = ceil(D / 18) words, the top
// one below `top` = 10^(D - 18 (words - 1)) for a value below 10^D (top is
// b when D is a whole number of words).
struct DigitModulus {
  std::size_t words;
  Word top;
  explicit DigitModulus(std::size_t digits)
      : words((digits + kWordDigits - 1) / kWordDigits),
        top(kPow10[digits - kWordDigits * (words - 1)]) {}
};

// y[0..words-1] += x[0..nx-1] (nx <= words), for y and x below 10^D: the
// sum, less M when it reaches 10^D, again below 10^D.
void AddBelowModulus(Word* y, const Word* x, std::size_t nx, const DigitModulus& mod) {
  const std::size_t w = mod.words;
  assert(nx <= w);
  Word carry = nx != 0 ? AddWords(y, y, w, x, nx) : 0;
  if (mod.top != kWordBase) {
    assert(carry == 0);
    if (y[w - 1] < mod.top) return;
    y[w - 1] -= mod.top;
  } else if (carry == 0) {
    return;
  }
  carry = AddWordInPlace(y, w, 1);  // less 10^D, plus 1
  assert(carry == 0);
  (void)carry;
}

// y[0..words-1] = a value congruent to a[0..na-1] modulo M, below 10^D, for
// 18 na <= 2D: a mod 10^D plus floor(a / 10^D) (both below 10^D), less M
// when the sum reaches 10^D. hi has room for na - words + 1 words and
// overlaps neither; y may be a when na >= words (a's low words become y,
// its words above are left as they were).
void FoldModulo(Word* y, const Word* a, std::size_t na, const DigitModulus& mod, Word* hi) {
  const std::size_t w = mod.words;
  if (na < w) {
    // Below b^(w-1) <= 10^D.
    assert(y != a);
    std::copy(a, a + na, y);
    std::fill(y + na, y + w, Word{0});
    return;
  }
  // floor(a / 10^D) first, from word w - 1 on, shifted down by its low
  // digits: y may be a.
  std::size_t nh = 0;
  if (mod.top == kWordBase) {
    nh = na - w;
    std::copy(a + w, a + na, hi);
  } else {
    const Word up = kWordBase / mod.top;
    for (std::size_t i = w - 1; i < na; ++i) {
      hi[nh++] = a[i] / mod.top + (i + 1 < na ? a[i + 1] % mod.top * up : 0);
    }
  }
  if (y != a) std::copy(a, a + w, y);
  y[w - 1] %= mod.top;
  AddBelowModulus(y, hi, SignificantWords(hi, nh), mod);
}

// A difference A - X known to lie in [0, b^(n+1)) (a block's remainder
// A - Q V, or the excess b^(k+h) - W' Y_h of Newton's step), from y, A
// modulo M below 10^D, and x, X mod M in [0, M] (CyclicFactor::MulMod): y -
// x, plus M when negative, is A - X modulo M in [0, M], and equal to it
// below M but for M itself, which stands for zero. Left in a[0..na-1]
// (n + 1 <= na, and W >= n + 1 words of the modulus); y is clobbered, and
// may be a (W <= na then).
void CyclicRemainder(Word* a, std::size_t na, std::size_t n, Word* y, const Word* x,
                     const DigitModulus& mod) {
  const std::size_t w = mod.words;
  assert(w >= n + 1);
  if (SubWords(y, y, w, x, w) != 0) {
    // y - x + b^w: less (b^w - 10^D) + 1.
    y[w - 1] -= kWordBase - mod.top;
    const Word borrow = SubWordInPlace(y, w, 1);
    assert(borrow == 0);
    (void)borrow;
  }
  if (SignificantWords(y + n + 1, w - n - 1) != 0) {
    // M: every word b - 1, the top one top - 1.
    assert(y[w - 1] == mod.top - 1 && SignificantWords(y, w) == w);
    std::fill(y, y + n + 1, Word{0});
  }
  if (y != a) std::copy(y, y + n + 1, a);
  std::fill(a + n + 1, a + na, Word{0});
}

// p[0..len-1] = P, a product below b^len, from x[0..words-1] = P modulo M
// = 10^D - 1 in [0, M] (CyclicFactor::MulMod) and low[0..j-1] = P mod b^j,
// for 1 <= j, 18 j <= D and b^len <= b^j M (the product's words past the
// modulus, j - 1 at most). P = r + c M with r = P mod M (x, or 0 for M
// itself) and c = floor(P / M) < b^j; as 10^D is 0 modulo b^j, P = r - c
// modulo b^j, so c is r - P modulo b^j, and P = r + c 10^D - c. P is
// written over x, which has room for max(len, words, D / 18 + j + 1)
// words.
void UnwrapProduct(Word* x, std::size_t len, std::size_t digits, const Word* low, std::size_t j) {
  const DigitModulus mod(digits);
  const std::size_t w = mod.words, at = digits / kWordDigits;
  assert(j >= 1 && kWordDigits * j <= digits);
  const std::size_t room = std::max({len, w, at + j + 1});
  bool is_modulus = x[w - 1] == mod.top - 1;
  for (std::size_t i = 0; is_modulus && i + 1 < w; ++i) is_modulus = x[i] == kWordBase - 1;
  if (is_modulus) std::fill(x, x + w, Word{0});
  WordBuffer<64> c(2 * (j + 1));
  Word* shifted = c.data() + j + 1;  // c 10^(D mod 18)
  SubWords(c.data(), x, j, low, j);  // modulo b^j
  c[j] = 0;
  shifted[j] = MulWordAdd(shifted, c.data(), j, kPow10[digits % kWordDigits], 0);
  std::fill(x + w, x + room, Word{0});
  Word carry = AddWords(x + at, x + at, room - at, shifted, j + 1);
  const Word borrow = SubWords(x, x, room, c.data(), j);
  assert(carry == 0 && borrow == 0 && SignificantWords(x + len, room - len) == 0);
  (void)carry;
  (void)borrow;
}

// Newton's step added in: y[0..k] += floor(S / b^(h+1)) for S =
// step[0..nstep-1] = Y_h floor(E / b^(h-1)), which is Y_h E / b^(2h) but
// for the words dropped; the sum stays below 2 b^k.
void AddStep(Word* y, std::size_t k, const Word* step, std::size_t nstep, std::size_t h) {
  const std::size_t shift = h + 1;
  if (nstep > shift) {
    const std::size_t len = std::min(nstep - shift, k + 1);
    const Word carry = AddWords(y, y, k + 1, step + shift, len);
    assert(carry == 0 && SignificantWords(step + shift + len, nstep - shift - len) == 0);
    (void)carry;
  }
}

}  // namespace

// NewtonReciprocal (kernels/div_steps.h): y[0..k] = an approximation Y of b^(2k) / W' from below (b
// = 10^18), for W' = W + plus_one, W = w[0..k-1] with w[k-1] >= b / 2, k >= 1: Y <= b^(2k) / W' (so
// Y < 2 b^k fits k + 1 words), and Y > b^(2k) / W' - 2: floor(b^(2k) / W') or one less. The bound
// from above is what the callers rely on for their remainders, the one from below for the
// estimates that skip them (NewtonQuotient).
//
// Short W by one division. Longer W from the reciprocal Y_h of the top h
// words of W plus one, h = k / 2 + 1: since W' <= (W_h + 1) b^(k-h), the
// excess E = b^(k+h) - W' Y_h is not negative, and Newton's step
// X = Y_h b^(k-h) + floor(Y_h E / b^(2h)) (x' = x (2 - W' x) with x = Y_h
// b^(k-h) / b^(2k)) stays at or below b^(2k) / W' (x (2 - W' x) <= 1 / W').
// Its error is about the square of Y_h's relative error, which the extra word
// of h keeps far below a unit; E's low h - 1 words are dropped, which lowers
// the step by less than a unit.
//
// The bound from below, by induction from the one division (below 1): with
// r = b^(2k) / W' >= b^k and Y_h > b^(2h) / W_h' - 2 (W_h' the top h words
// plus one, W' <= W_h' b^(k-h)), X0 = Y_h b^(k-h) is below r by r delta <
// b^(2k) / (W' W_h') + 2 b^(k-h) <= 6 b^(k-h) (W' >= b^k / 2, W_h' >= b^h /
// 2). The exact step gives r (1 - delta^2), below r by (r delta)^2 / r <=
// 36 b^(k-2h) <= 36 / b (2h >= k + 1); E's dropped words lower the step by
// less than Y_h / b^(h+1) <= 2 / b, its floor by less than 1. So X > r - 1 -
// 38 / b: X is floor(r) or one less. (E = W' (r - X0) / b^(k-h) < 6 b^k.)
void NewtonReciprocal(Word* y, const Word* w, std::size_t k, bool plus_one, std::size_t base) {
  NewtonReciprocalCyclic(y, w, k, plus_one, base, kNewtonCyclicWords);
}

// NewtonReciprocalCyclic (kernels/div_steps.h): from cyclic_words words
// of W on, W' Y_h modulo M = 10^D - 1, D >= 18 (k + 3): E < (c + 2) b^k, c
// the few units Y_h falls short by, is below M, and congruent to 10^e -
// W' Y_h, b^(k+h) being 10^e modulo M (e = 18 (k + h) - D when that is not
// negative, 18 (k + h) otherwise). The second product, below b^(k+3), is
// whole modulo M, by the same transforms of Y_h.
void NewtonReciprocalCyclic(Word* y, const Word* w, std::size_t k, bool plus_one, std::size_t base,
                            std::size_t cyclic_words) {
  assert(k >= 1 && w[k - 1] >= kWordBase / 2);
  if (k < base || k <= 2) {
    // floor(b^(2k) / W') by one division; W' may be b^k (k + 1 words).
    WordBuffer<64> work((2 * k + 1) + (k + 1) + (k + 2) + (k + 1));
    Word* power = work.data();
    Word* divisor = power + 2 * k + 1;
    Word* quotient = divisor + k + 1;
    Word* rem = quotient + k + 2;
    std::fill(power, power + 2 * k, Word{0});
    power[2 * k] = 1;
    std::copy(w, w + k, divisor);
    divisor[k] = plus_one ? AddWordInPlace(divisor, k, 1) : 0;
    const std::size_t nd = divisor[k] != 0 ? k + 1 : k;
    DivideWords(quotient, rem, power, 2 * k + 1, divisor, nd);
    // The quotient has 2k + 2 - nd words, below 2 b^k.
    assert(nd == k + 1 || quotient[k + 1] == 0);
    std::copy(quotient, quotient + k + 1, y);
    return;
  }
  const std::size_t h = k / 2 + 1;
  const std::size_t cut = k - h;
  // Y_h in y's top h + 1 words: X = Y_h b^(k-h) before the step.
  Word* yh = y + cut;
  std::fill(y, y + cut, Word{0});
  NewtonReciprocalCyclic(yh, w + cut, h, true, base, cyclic_words);
  const std::size_t nyh = std::max<std::size_t>(SignificantWords(yh, h + 1), 1);
  WordBuffer<1> work((k + h + 1) + (k + h + 2));
  Word* product = work.data();  // P = W' Y_h <= b^(k+h)
  Word* step = product + k + h + 1;
  // floor(E / b^drop), E's low h - 1 words dropped, in excess[0..ne-1].
  const std::size_t drop = h - 1;
  Word* excess = product + drop;
  if (k >= cyclic_words) {
    // E in product[0..k] from W' Y_h modulo M.
    const ntt::CyclicFactor factor(yh, nyh, k + 3);
    const DigitModulus mod(factor.Digits());
    WordBuffer<1> residues(2 * mod.words);
    Word* x = residues.data();
    Word* power = x + mod.words;
    factor.MulMod(x, w, k);
    if (plus_one) AddBelowModulus(x, yh, nyh, mod);
    const std::size_t digits = kWordDigits * (k + h);
    const std::size_t e = digits >= factor.Digits() ? digits - factor.Digits() : digits;
    std::fill(power, power + mod.words, Word{0});
    power[e / kWordDigits] = 1;
    for (std::size_t i = 0; i < e % kWordDigits; ++i) power[e / kWordDigits] *= 10;
    CyclicRemainder(product, k + 1, k, power, x, mod);
    const std::size_t ne = SignificantWords(excess, k + 1 - drop);
    if (ne == 0) return;
    // Y_h floor(E / b^drop), below b^(k+3) <= M: exact, by the same
    // transforms of Y_h.
    factor.MulMod(x, excess, ne);
    AddStep(y, k, x, nyh + ne, h);
    return;
  }
  MulWordsFast(product, w, k, yh, nyh);
  std::fill(product + k + nyh, product + k + h + 1, Word{0});
  if (plus_one) {
    const Word carry = AddWords(product, product, k + h + 1, yh, nyh);
    assert(carry == 0);
    (void)carry;
  }
  if (product[k + h] != 0) {
    assert(SignificantWords(product, k + h) == 0);
    return;  // E = 0
  }
  // floor(E / b^drop) = b^(k+1) - P_top - (1 if P_low != 0), with P_top the
  // k + 1 words of P from `drop` on and P_low those below: in place.
  for (std::size_t i = 0; i <= k; ++i) excess[i] = kWordBase - 1 - excess[i];
  if (SignificantWords(product, drop) == 0) {
    const Word carry = AddWordInPlace(excess, k + 1, 1);
    assert(carry == 0);  // P > 0
    (void)carry;
  }
  const std::size_t ne = SignificantWords(excess, k + 1);
  if (ne == 0) return;
  MulWordsFast(step, yh, nyh, excess, ne);  // Y_h floor(E / b^drop)
  AddStep(y, k, step, nyh + ne, h);
}

namespace {

// The shared state of NewtonDivide's blocks: the divisor v[0..n-1], the
// reciprocal inverse[0..ni-1] <= b^(2t) / V_t' of its top t words (plus one
// when cut off), and, when given, the divisor's transforms for the
// remainders modulo 10^D - 1 (D >= 18 (n + 1)).
struct NewtonBlocks {
  const Word* v;
  std::size_t n;
  const Word* inverse;
  std::size_t ni;
  std::size_t t;
  const ntt::CyclicFactor* factor;
  // When given, I's transforms for the estimates modulo 10^D - 1, D short
  // of their words by fewer than `wrap` words (UnwrapProduct).
  const ntt::CyclicFactor* by_inverse;
  std::size_t wrap;
};

// The modulus for the estimates' products of at most `longest` words by I
// (NewtonEstimate): at least I's words and the longest block's, and half
// the product's plus two, which keeps the words that wrap within the
// modulus's; short of the product by a kNewtonWrapShare-th at most.
std::size_t EstimateModulusWords(std::size_t longest, std::size_t ni, std::size_t sb) {
  return std::max({ni, sb, longest / 2 + 2, longest - longest / kNewtonWrapShare});
}

// The words of P mod b^j that the estimates' products of at most `longest`
// words need beside P modulo 10^digits - 1 (UnwrapProduct): c < b^j for
// P < b^longest.
std::size_t WrapWords(std::size_t longest, std::size_t digits) {
  const std::size_t past = kWordDigits * longest > digits ? kWordDigits * longest - digits : 0;
  return (past + kWordDigits - 1) / kWordDigits + 1;
}

// product[0..na+ni-1] = atop[0..na-1] I (na, ni >= 1, I = inverse[0..ni-1]),
// product overlapping neither. As MulWordsFast; where that takes the
// transforms of the words, over copies of both factors in product
// (ntt::MulNttOver): the product needs no words of its own, and the last
// transform goes over the factors' words, a transform fewer on top of the
// blocks' storage.
void EstimateProduct(Word* product, const Word* atop, std::size_t na, const Word* inverse,
                     std::size_t ni) {
  assert(na >= 1 && ni >= 1);
  // The copies pay only where the transform runs over chunks: the words'
  // own transform is longer than the factors' words, so it needs its own
  // storage whichever way.
  if (!FastProductByNtt(atop, na, inverse, ni) || !ntt::Chunked(na, ni)) {
    MulWordsFast(product, atop, na, inverse, ni);
    return;
  }
  std::copy(atop, atop + na, product);
  std::copy(inverse, inverse + ni, product + na);
  ntt::MulNttOver(product, na, ni);
}

// product[0..na+ni-1] = atop[0..na-1] I as EstimateProduct, from I's
// transforms (d.by_inverse): the product modulo 10^D - 1, D short of the
// product's words, made whole by its low d.wrap words (UnwrapProduct), a
// short product. One transform of A's words a block, of the shorter length.
// product has room for max(na + ni, W, D / 18 + wrap + 1) words, W the
// modulus's words.
void WrappedEstimate(Word* product, const Word* atop, std::size_t na, const NewtonBlocks& d) {
  const ntt::CyclicFactor& f = *d.by_inverse;
  const std::size_t j = d.wrap;
  const std::size_t la = std::min(j, na), li = std::min(j, d.ni);
  WordBuffer<128> low(std::max(la + li, j));
  MulWords(low.data(), atop, la, d.inverse, li);
  std::fill(low.data() + la + li, low.data() + std::max(la + li, j), Word{0});
  f.MulMod(product, atop, na);
  UnwrapProduct(product, na + d.ni, f.Digits(), low.data(), j);
}

// The estimate of one block of NewtonDivide: q[0..sb-1] = q' for a of n +
// sb words with a[sb..n+sb-1] < v, 1 <= sb <= t - 1; a is not changed.
// product has room for sb + t + 2 words, and with I's transforms for what
// WrappedEstimate takes.
//
// q' = floor(Ahat I / b^(t+1)), Ahat = floor(A / b^(n-1)), is at most Q =
// floor(A / V), since I <= b^(2t) / V_t' and V <= V_t' b^(n-t), and at
// least Q - 1. From below, with I > b^(2t) / V_t' - 2 (NewtonReciprocal)
// and Ahat > A / b^(n-1) - 1, Ahat I / b^(t+1) exceeds A / (V_t' b^(n-t))
// - b^(t-1) / V_t' - 2 A / b^(n+t); as V_t' b^(n-t) <= V + b^(n-t) (V
// itself shifted when t >= n), A < V b^sb, V >= b^n / 2 and V_t' >= b^t /
// 2, each of the three losses against A / V is below 2 b^(sb-t) <= 2 / b,
// so q' > A / V - 1 - 6 / b >= Q - 1 - 6 / b.
void NewtonEstimate(Word* q, const Word* a, std::size_t sb, const NewtonBlocks& d, Word* product) {
  const std::size_t n = d.n, t = d.t;
  assert(sb >= 1 && sb + 1 <= t && CompareWords(a + sb, d.v, n) < 0);
  const Word* atop = a + (n - 1);  // sb + 1 words
  if (d.by_inverse != nullptr) {
    WrappedEstimate(product, atop, sb + 1, d);
  } else {
    EstimateProduct(product, atop, sb + 1, d.inverse, d.ni);
  }
  std::fill(product + sb + 1 + d.ni, product + sb + t + 2, Word{0});
  std::copy(product + t + 1, product + t + 1 + sb, q);
  assert(product[t + 1 + sb] == 0);
}

// The rest of one block of NewtonDivide after its estimate q[0..sb-1]
// (NewtonEstimate): q = a / v with the remainder in a[0..n-1] and the words
// above it zero. product has room for sb + t + 2 words and, without the
// factor, for n + sb; with it, for W words (W its Words()), or 2 W when n +
// sb < W: A modulo 10^D - 1 is folded in place over A's low words when they
// hold it, and in product's second W words otherwise, floor(A / 10^D) (at
// most sb words) in the first, before the product Q V modulo 10^D - 1 goes
// there.
//
// R = A - q' V over the n + sb words, or modulo 10^D - 1 by the factor (R
// is below 2 V < b^(n+1) <= 10^D - 1), then the one correction at most
// that the estimate's bound leaves.
void NewtonRemainder(Word* q, Word* a, std::size_t sb, const NewtonBlocks& d, Word* product) {
  const Word* v = d.v;
  const std::size_t n = d.n;
  const std::size_t na = n + sb;
  const std::size_t nqs = SignificantWords(q, sb);
  if (nqs != 0 && d.factor != nullptr) {
    const DigitModulus mod(d.factor->Digits());
    Word* x = product;
    Word* y = na >= mod.words ? a : x + mod.words;
    FoldModulo(y, a, na, mod, x);
    d.factor->MulMod(x, q, nqs);
    CyclicRemainder(a, na, n, y, x, mod);
  } else if (nqs != 0) {
    Word* qv = product;  // na words
    MulWordsFast(qv, q, nqs, v, n);
    std::fill(qv + nqs + n, qv + na, Word{0});
    const Word borrow = SubWords(a, a, na, qv, na);
    assert(borrow == 0);
    (void)borrow;
  }
  [[maybe_unused]] int corrections = 0;
  while (SignificantWords(a + n, sb) != 0 || CompareWords(a, v, n) >= 0) {
    SubWords(a, a, na, v, n);
    const Word carry = AddWordInPlace(q, sb, 1);
    ++corrections;
    assert(carry == 0 && corrections == 1);
    (void)carry;
  }
}

// NewtonDivideCyclic's blocks, and with `guard` NewtonQuotientCyclic's:
// the last block's remainder only when its estimate's lowest word is
// b - 1; returns whether it was left out.
bool NewtonBlocksFrom(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                      std::size_t base, std::size_t blocks, std::size_t cyclic_words, bool guard);

}  // namespace

// NewtonDivide (kernels/div_steps.h): the quotient in `blocks` blocks of s
// = ceil(nq / blocks) words from the top (the top one taking what is left
// over), all by one reciprocal of t = s + 1 words. Two blocks take a
// reciprocal of half the length, which saves its last Newton step, for
// products of half the length in its place; the transforms' lengths, in
// steps of 2^k and 3 2^k, decide which count is fastest
// (kNewtonThreeBlockWords, kNewtonTwoBlockWords).
void NewtonDivide(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n, std::size_t base,
                  std::size_t blocks) {
  NewtonDivideCyclic(q, u, m, v, n, base, blocks, kNewtonCyclicWords);
}

// NewtonDivideCyclic (kernels/div_steps.h): from cyclic_words divisor words
// on, the blocks' remainders modulo 10^D - 1 by the divisor's transforms,
// made once for all of them.
void NewtonDivideCyclic(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                        std::size_t base, std::size_t blocks, std::size_t cyclic_words) {
  assert(m - n <= n + 1);
  NewtonBlocksFrom(q, u, m, v, n, base, blocks, cyclic_words, false);
}

// NewtonQuotient (kernels/div_steps.h).
bool NewtonQuotient(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n, std::size_t base,
                    std::size_t blocks) {
  return NewtonQuotientCyclic(q, u, m, v, n, base, blocks, kNewtonCyclicWords);
}

// NewtonQuotientCyclic (kernels/div_steps.h): the last block's estimate q'
// is Q or Q - 1 (NewtonEstimate). Its lowest word below b - 1 leaves the
// words above it those of Q either way; at b - 1 (one estimate in about
// b, or when Q ends in a zero word, as an exact quotient of a padded
// dividend does) the block's remainder settles it.
bool NewtonQuotientCyclic(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                          std::size_t base, std::size_t blocks, std::size_t cyclic_words) {
  assert(m - n <= n + 2);
  return NewtonBlocksFrom(q, u, m, v, n, base, blocks, cyclic_words, true);
}

namespace {

bool NewtonBlocksFrom(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                      std::size_t base, std::size_t blocks, std::size_t cyclic_words, bool guard) {
  assert(n >= 2 && m > n && v[n - 1] >= kWordBase / 2 && CompareWords(u + (m - n), v, n) < 0);
  // A zero top word over top words below v (the normalising factor's
  // carry mostly is one: about half the random shapes) makes the quotient's
  // top word zero: one word less to find, in the reciprocal's length and in
  // the blocks' products.
  if (m > n + 1 && u[m - 1] == 0 && CompareWords(u + (m - 1 - n), v, n) < 0) {
    q[m - n - 1] = 0;
    --m;
  }
  const std::size_t nq = m - n;
  if (blocks == 0) {
    const std::size_t two = guard ? kNewtonQuotientTwoBlockWords : kNewtonTwoBlockWords;
    blocks = nq >= two ? 2 : nq >= kNewtonThreeBlockWords ? 3 : 1;
    // Each block's remainder takes a product by the whole divisor: no more
    // blocks than three times the quotient's share of the divisor's length.
    blocks = std::max<std::size_t>(std::min(blocks, 3 * nq / n), 1);
  }
  blocks = std::min(blocks, nq);
  const std::size_t s = (nq + blocks - 1) / blocks;
  // V's top t words (read in place, or V shifted up into a copy when it is
  // shorter), plus one when words are cut off, and the reciprocal
  // I <= b^(2t) / V_t'.
  const std::size_t t = s + 1;
  const std::size_t shifted = t <= n ? 0 : t;
  WordBuffer<1> work(shifted + (t + 1));
  Word* inverse = work.data() + shifted;
  const Word* vt = v + (n - std::min(t, n));
  if (shifted != 0) {
    std::fill(work.data(), work.data() + (t - n), Word{0});
    std::copy(v, v + n, work.data() + (t - n));
    vt = work.data();
  }
  NewtonReciprocalCyclic(inverse, vt, t, t < n, base, cyclic_words);
  const std::size_t ni = std::max<std::size_t>(SignificantWords(inverse, t + 1), 1);
  // Taken after the reciprocal, so that its temporaries come before: I's
  // transforms for the estimates (from kNewtonCyclicEstimateWords, or
  // cyclic_words when fewer), V's for the remainders.
  const std::size_t longest = (s + 1) + ni;
  std::optional<ntt::CyclicFactor> by_inverse;
  std::size_t wrap = 0, estimates = longest + 1;
  if (t >= std::min(cyclic_words, kNewtonCyclicEstimateWords) &&
      n < kNewtonCyclicEstimateMaxWords) {
    by_inverse.emplace(inverse, ni, EstimateModulusWords(longest, ni, s + 1));
    const std::size_t digits = by_inverse->Digits();
    wrap = WrapWords(longest, digits);
    assert(kWordDigits * wrap <= digits);
    estimates = std::max({longest, by_inverse->Words(), digits / kWordDigits + wrap + 1});
  }
  std::optional<ntt::CyclicFactor> factor;
  // V's modulus takes the longest block too (n + 2 words in a guarded
  // dividend's one block); a quotient alone in one block needs V's
  // transforms only for the rare remainder, which the full product finds.
  if (n >= cyclic_words && !(guard && blocks == 1)) factor.emplace(v, n, std::max(n + 1, s));
  // The blocks' products: in place over A's words, but for a top block
  // too short to hold the modulus's words (NewtonRemainder).
  std::size_t remainders = n + s;
  if (factor) {
    const std::size_t w = DigitModulus(factor->Digits()).words;
    const std::size_t shortest = nq % s == 0 ? s : nq % s;
    remainders = n + shortest >= w ? w : 2 * w;
  }
  WordBuffer<1> products(std::max({s + t + 2, estimates, remainders}));
  const NewtonBlocks d{
      v, n, inverse, ni, t, factor ? &*factor : nullptr, by_inverse ? &*by_inverse : nullptr, wrap};
  for (std::size_t pos = nq; pos > 0;) {
    const std::size_t sb = pos % s == 0 ? s : pos % s;
    pos -= sb;
    NewtonEstimate(q + pos, u + pos, sb, d, products.data());
    if (guard && pos == 0 && q[0] != kWordBase - 1) return true;
    NewtonRemainder(q + pos, u + pos, sb, d, products.data());
  }
  return false;
}

}  // namespace

}  // namespace corvelanth::internal
