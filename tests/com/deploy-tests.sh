#!/usr/bin/env bash
# The component as it is deployed, both bitnesses at once, in the Wine
# prefix run-wine-tests.sh made (after the tests of each build):
#
#   bash tests/com/deploy-tests.sh BUILD_DIR/com [--binding-only]
#
# - side by side: both DLLs registered machine-wide; unregistering either
#   leaves the other one's cscript able to create the object; with both
#   gone no key is left in either registry view;
# - numbers from VBScript under a locale whose decimal separator is a comma
#   (numbers.vbs), from both cscripts;
# - per user: regsvr32 /n /i:user writes under HKCU\Software\Classes only,
#   keys that name a working server; /u /n /i:user leaves nothing.
# - the installer (BUILD_DIR/com/dist, made by packaging/windows/make-dist.sh
#   from the tested DLLs): silent per-machine and per-user (/USER) install;
#   afterwards both cscripts create the object (per machine); the silent
#   uninstall leaves no file and no key.
# Prints "FAIL - ..." for each failed check and exits 1 if there was one.
set -uo pipefail

out=$1
mode=()
created="created: +3"
if [ "${2:-}" = --binding-only ]; then
  mode=(--binding-only)
  created="created: "
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?run from run-wine-tests.sh}"
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
failures=0

fail() {
  echo "deploy-tests: FAIL - $*"
  failures=$((failures + 1))
}

winpath() { echo "Z:${1//\//\\}"; }

dll64=$(winpath "$out/x86_64/bin/Corvelanth.dll")
dll32=$(winpath "$out/i686/bin/Corvelanth.dll")
create_script=$(winpath "$root/tests/com/create.vbs")
numbers_script=$(winpath "$root/tests/com/numbers.vbs")

# Runs a Wine program with its output through a file (Wine's helper
# processes keep a pipe open); prints the output.
run() {
  local file
  file=$(mktemp)
  "$@" >"$file" 2>&1
  local status=$?
  cat "$file"
  rm -f "$file"
  return $status
}
regsvr64() { run "$wine64" 'C:\windows\system32\regsvr32.exe' /s "$@"; }
regsvr32_() { run wine 'C:\windows\syswow64\regsvr32.exe' /s "$@"; }
cscript64() { run "$wine64" 'C:\windows\system32\cscript.exe' "$create_script"; }
cscript32() { run wine 'C:\windows\syswow64\cscript.exe' "$create_script"; }

# expect_create BITS yes|no WHAT
expect_create() {
  local output
  output=$("cscript$1")
  if [ "$2" = yes ]; then
    case "$output" in
      *"$created"*) ;;
      *) fail "$3: the $1-bit cscript cannot create the object: ${output//$'\r'/}" ;;
    esac
  else
    case "$output" in
      *"created"*) fail "$3: the $1-bit cscript still creates the object" ;;
    esac
  fi
}

# must_succeed WHAT COMMAND...
must_succeed() {
  local what=$1
  shift
  "$@" >/dev/null || fail "$what exits $?"
}

class='CLSID\{060777F6-2422-488C-B5A1-C8698EDDDE0F}'
shared=('Corvelanth.MathOperator' 'TypeLib\{8CFFF236-A4A8-451E-A01F-83882F8FFE72}'
        'Interface\{F8C4C074-0511-4303-AD45-098B7A7F1271}'
        'Interface\{DE3F0E7C-6716-4E34-92A9-D1A5407285C8}')

key_exists() { wine reg query "$1" "/reg:$2" >/dev/null 2>&1; }

# expect_no_keys ROOT WHAT: neither the class nor a shared key is left under
# ROOT (HKLM\Software\Classes or HKCU\Software\Classes) in either view.
expect_no_keys() {
  for view in 64 32; do
    for key in "$class" "${shared[@]}"; do
      if key_exists "$1\\$key" "$view"; then fail "$2: $1\\$key is left in the $view-bit view"; fi
    done
  done
}

# expect_shared_keys ROOT VIEW WHAT
expect_shared_keys() {
  for key in "$class\\InprocServer32" "${shared[@]}"; do
    key_exists "$1\\$key" "$2" || fail "$3: $1\\$key is missing from the $2-bit view"
  done
}

machine='HKLM\Software\Classes'
user='HKCU\Software\Classes'

echo "deploy-tests: both bitnesses registered side by side"
for first in 32 64; do
  must_succeed "register 64" regsvr64 "$dll64"
  must_succeed "register 32" regsvr32_ "$dll32"
  expect_create 64 yes "both registered"
  expect_create 32 yes "both registered"
  other=$((96 - first))
  if [ "$first" = 32 ]; then must_succeed "unregister 32" regsvr32_ /u "$dll32"
  else must_succeed "unregister 64" regsvr64 /u "$dll64"; fi
  expect_create "$other" yes "the $first-bit DLL unregistered"
  expect_create "$first" no "the $first-bit DLL unregistered"
  expect_shared_keys "$machine" "$other" "the $first-bit DLL unregistered"
  if [ "$first" = 32 ]; then must_succeed "unregister 64" regsvr64 /u "$dll64"
  else must_succeed "unregister 32" regsvr32_ /u "$dll32"; fi
  expect_create "$other" no "both unregistered"
  expect_no_keys "$machine" "both unregistered ($first-bit first)"
done

if [ ${#mode[@]} = 0 ]; then
  echo "deploy-tests: numbers under a locale with a decimal comma"
  international='HKCU\Control Panel\International'
  separator=$(run wine reg query "$international" /v sDecimal |
              sed -n 's/.*sDecimal *REG_SZ *\([^\r]*\).*/\1/p')
  must_succeed "register 64" regsvr64 "$dll64"
  must_succeed "register 32" regsvr32_ "$dll32"
  must_succeed "setting the decimal comma" run wine reg add "$international" /v sDecimal /d , /f
  output=$(run "$wine64" 'C:\windows\system32\cscript.exe' "$numbers_script")
  case "$output" in *"numbers suite: all passed"*) ;; *) fail "64-bit: ${output//$'\r'/}" ;; esac
  output=$(run wine 'C:\windows\syswow64\cscript.exe' "$numbers_script")
  case "$output" in *"numbers suite: all passed"*) ;; *) fail "32-bit: ${output//$'\r'/}" ;; esac
  must_succeed "restoring the decimal separator" \
    run wine reg add "$international" /v sDecimal /d "${separator:-.}" /f
  must_succeed "unregister 64" regsvr64 /u "$dll64"
  must_succeed "unregister 32" regsvr32_ /u "$dll32"
fi

echo "deploy-tests: per-user registration"
# Wine 8 does not merge HKCU\Software\Classes into HKEY_CLASSES_ROOT as
# Windows does, so no Wine program can create the object from a per-user
# registration; the C++ client checks the keys and loads the server they
# name instead.
for bits in 64 32; do
  if [ "$bits" = 64 ]; then
    reg=regsvr64 dll=$dll64 client=("$wine64" "$out/x86_64/bin/com_client.exe")
  else
    reg=regsvr32_ dll=$dll32 client=(wine "$out/i686/bin/com_client.exe")
  fi
  must_succeed "per-user register $bits" "$reg" /n /i:user "$dll"
  expect_no_keys "$machine" "per-user $bits registered"
  output=$(run "${client[@]}" per-user "${mode[@]}")
  case "$output" in
    *"all checks passed"*) ;;
    *) fail "per-user $bits registered: ${output//$'\r'/}" ;;
  esac
  must_succeed "per-user unregister $bits" "$reg" /u /n /i:user "$dll"
  output=$(run "${client[@]}" per-user-gone)
  case "$output" in
    *"all checks passed"*) ;;
    *) fail "per-user $bits unregistered: ${output//$'\r'/}" ;;
  esac
  expect_no_keys "$user" "per-user $bits unregistered"
  expect_no_keys "$machine" "per-user $bits unregistered"
done
# An unknown command is refused and writes nothing.
if "$reg" /n /i:everyone "$dll" >/dev/null; then fail "regsvr32 /n /i:everyone succeeds"; fi
expect_no_keys "$user" "/i:everyone"
expect_no_keys "$machine" "/i:everyone"

echo "deploy-tests: the installer"
setup=$(find "$out/dist" -name 'Corvelanth-*-setup.exe' 2>/dev/null | head -n 1)
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvelanth'
installed=(x64/Corvelanth.dll x86/Corvelanth.dll README-Windows.txt Corvelanth.bas Uninstall.exe)

# uninstall DIR WINDIR: runs DIR/Uninstall.exe /S from a copy, so that Wine
# waits for it (_?= keeps it from copying itself away and returning at once).
uninstall() {
  local copy="$WINEPREFIX/drive_c/corvelanth-uninstall"
  mkdir -p "$copy"
  cp "$1/Uninstall.exe" "$copy/"
  # The uninstaller reads _?= raw to the end of its command line: a folder
  # with spaces goes as separate words, which Wine joins without quotes.
  local words
  read -r -a words <<<"_?=$2"
  run wine 'C:\corvelanth-uninstall\Uninstall.exe' /S "${words[@]}" >/dev/null ||
    fail "uninstalling from $2 exits $?"
  rm -rf "$copy"
}

# expect_installed DIR WHAT / expect_removed DIR WHAT
expect_installed() {
  for file in "${installed[@]}"; do
    [ -f "$1/$file" ] || fail "$2: $file is not installed"
  done
}
expect_removed() {
  [ ! -e "$1" ] || fail "$2: $1 is left: $(cd "$1" && find . -mindepth 1 | tr '\n' ' ')"
}

# The zip holds the release folder: both DLLs, the texts with Windows line
# ends, and the installer.
zip_file=$(find "$out/dist" -maxdepth 1 -name 'Corvelanth-*-windows.zip' | head -n 1)
if [ -z "$zip_file" ]; then
  fail "no zip under $out/dist"
else
  problems=$(python3 - "$zip_file" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
names = archive.namelist()
for wanted in ["x64/Corvelanth.dll", "x86/Corvelanth.dll", "README-Windows.txt", "Corvelanth.bas",
               "setup.exe"]:
    found = [n for n in names if n.endswith(wanted)]
    if not found:
        print("the zip has no " + wanted)
    elif wanted.endswith((".txt", ".bas")):
        lines = archive.read(found[0]).split(b"\n")[:-1]
        if any(not line.endswith(b"\r") for line in lines):
            print(wanted + " in the zip has lines without CR LF")
PY
)
  [ -z "$problems" ] || fail "$problems"
fi

if [ -z "$setup" ]; then
  fail "no installer under $out/dist"
else
  setup_win=$(winpath "$setup")
  # Per machine, into Program Files.
  dir="$WINEPREFIX/drive_c/Program Files/Corvelanth"
  must_succeed "setup /S" run wine "$setup_win" /S
  expect_installed "$dir" "per-machine install"
  expect_create 64 yes "per-machine install"
  expect_create 32 yes "per-machine install"
  key_exists "$uninstall_key" 32 || fail "per-machine install: no uninstall entry"
  uninstall "$dir" 'C:\Program Files\Corvelanth'
  expect_removed "$dir" "per-machine uninstall"
  expect_create 64 no "per-machine uninstall"
  expect_create 32 no "per-machine uninstall"
  expect_no_keys "$machine" "per-machine uninstall"
  for view in 64 32; do
    if key_exists "$uninstall_key" "$view"; then fail "per-machine uninstall: entry left"; fi
  done

  # Per user, into %LOCALAPPDATA%\Programs; the uninstaller finds the mode
  # itself.
  must_succeed "setup /S /USER" run wine "$setup_win" /S /USER
  dir=$(find "$WINEPREFIX/drive_c/users" -maxdepth 5 -type d -path '*/AppData/Local/Programs/Corvelanth' |
        head -n 1)
  if [ -z "$dir" ]; then
    fail "per-user install: no folder under %LOCALAPPDATA%\\Programs"
  else
    expect_installed "$dir" "per-user install"
    key_exists "$user\\$class\\InprocServer32" 64 || fail "per-user install: no class under $user"
    expect_no_keys "$machine" "per-user install"
    user_uninstall_key="HKCU${uninstall_key#HKLM}"
    key_exists "$user_uninstall_key" 64 || fail "per-user install: no uninstall entry"
    relative=${dir#"$WINEPREFIX/drive_c"}
    uninstall "$dir" "C:${relative//\//\\}"
    expect_removed "$dir" "per-user uninstall"
    expect_no_keys "$user" "per-user uninstall"
    expect_no_keys "$machine" "per-user uninstall"
    if key_exists "$user_uninstall_key" 64; then fail "per-user uninstall: entry left"; fi
  fi
fi

if [ "$failures" = 0 ]; then
  echo "deploy-tests: all passed"
  exit 0
fi
echo "deploy-tests: $failures checks failed"
exit 1
