# Helpers of the command tests (sourced; not a test itself). The program's
# path is the test's first argument.
#
#   check NAME STATUS STDOUT STDERR [--in INPUT] -- ARGS...
#
# runs the program with ARGS (and INPUT on standard input, else nothing) and
# compares: the exit status; standard output byte for byte with STDOUT, in
# which printf escapes such as \n are expanded; standard error with STDERR, an
# extended regular expression that must match the whole of it ('' means
# empty, '.*' anything; lines are joined by \n). A mismatch is reported and
# counted; `finish` ends the test with the count.
prog=${1:?usage: test.sh PROGRAM}
[ -x "$prog" ] || { echo "not a program: $prog" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# run [--in INPUT] ARGS...: sets status, out (trailing newlines kept) and err.
run() {
  local input=""
  if [ "${1-}" = --in ]; then
    input=$2
    shift 2
  fi
  printf '%s' "$input" >"$tmp/in"
  "$prog" "$@" <"$tmp/in" >"$tmp/out" 2>"$tmp/err"
  status=$?
  out=$(cat "$tmp/out"; printf x)
  out=${out%x}
  err=$(cat "$tmp/err")
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

check() {
  local name=$1 want_status=$2 want_out want_err=$4
  want_out=$(printf -- "$3"; printf x)
  want_out=${want_out%x}
  shift 4
  local in_args=()
  if [ "${1-}" = --in ]; then
    in_args=(--in "$2")
    shift 2
  fi
  [ "${1-}" = -- ] && shift
  run "${in_args[@]}" "$@"
  [ "$status" = "$want_status" ] || fail "$name: exit status $status, expected $want_status"
  [ "$out" = "$want_out" ] || fail "$name: stdout $(printf '%q' "$out"), expected $(printf '%q' "$want_out")"
  [[ $err =~ ^($want_err)$ ]] || fail "$name: stderr $(printf '%q' "$err") does not match /$want_err/"
}

# The extended regular expression matching exactly the text $1.
lit() {
  sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$1"
}

# The usage hint that follows every usage error.
usage_hint='usage: corvelanth .*
OP is .*'

# The standard error of the usage error saying $1: that line, then the hint.
usage() { printf '%s\n%s' "$(lit "corvelanth: $1")" "$usage_hint"; }

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
