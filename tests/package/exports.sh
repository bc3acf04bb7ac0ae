#!/usr/bin/env bash
# Checks what the shared library exports: every public type and function of
# the installed headers, and nothing of corvelanth::internal nor any other
# name of the library's own.
#
#   exports.sh LIBRARY
set -euo pipefail
library=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

symbols=$(nm -D --defined-only -C "$library" | cut -d' ' -f3-)
[ -n "$symbols" ] || fail "no symbols read from $library"

# The public interface, as nm prints it demangled.
expected=(
  'corvelanth::Error::Error(int)'
  'corvelanth::Error::Error(int, std::'
  'typeinfo for corvelanth::Error'
  'vtable for corvelanth::Error'
  'corvelanth::MathOperator::MathOperator()'
  'corvelanth::MathOperator::MathOperator(corvelanth::MathOperator const&)'
  'corvelanth::MathOperator::operator=(corvelanth::MathOperator const&)'
  'corvelanth::MathOperator::MathOperator(corvelanth::MathOperator&&)'
  'corvelanth::MathOperator::operator=(corvelanth::MathOperator&&)'
  'corvelanth::MathOperator::~MathOperator()'
  'corvelanth::MathOperator::About'
  'corvelanth::MathOperator::ErrNum() const'
  'corvelanth::MathOperator::ErrDescription'
  'corvelanth::MathOperator::ExpeledTime() const'
  'corvelanth::MathOperator::FirstNum(std::basic_string_view'
  'corvelanth::MathOperator::SecondNum(std::basic_string_view'
  'corvelanth::MathOperator::Result'
  'corvelanth::MathOperator::Addtion()'
  'corvelanth::MathOperator::Subtraction()'
  'corvelanth::MathOperator::Multiply()'
  'corvelanth::MathOperator::Division()'
  'corvelanth::SetMessageBoxSink('
  'corvelanth::ClearError(corvelanth::MathOperator&)'
  'corvelanth::FirstNumValue'
  'corvelanth::SecondNumValue'
  'corvelanth::SetThreadCount(unsigned int)'
  'corvelanth::GetThreadCount()'
)
for name in "${expected[@]}"; do
  grep -qF -- "$name" <<<"$symbols" || fail "not exported: $name"
done

# Nothing internal. Besides the public names only instances of the standard
# library's templates (which its headers give default visibility; nm shows
# some with their return type first, "void std::...") and the sanitizers'
# own symbols may appear.
standard='^([a-z_ ]+[*&]* |(guard variable|typeinfo|typeinfo name|vtable) for )?std::'
while IFS= read -r symbol; do
  case $symbol in
    *corvelanth::internal*) fail "internal name exported: $symbol" ;;
    corvelanth::* | "typeinfo for corvelanth::"* | "typeinfo name for corvelanth::"* | \
      "vtable for corvelanth::"*) ;;
    __asan* | __odr_asan* | __ubsan* | __sanitizer* | __tsan*) ;;
    *) [[ $symbol =~ $standard ]] || fail "unexpected name exported: $symbol" ;;
  esac
done <<<"$symbols"

if [ "$failures" -ne 0 ]; then
  echo "$failures export check(s) failed" >&2
  exit 1
fi
echo "exports: $(wc -l <<<"$symbols") names, the public interface and nothing internal"
