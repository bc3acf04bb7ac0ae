#!/usr/bin/env bash
# The VBScript example in README.md is the script the Wine tests run.
set -eu
root=$1
diff <(sed -n '/^```vbscript$/,/^```$/p' "$root/README.md" | sed '1d;$d') \
  "$root/tests/com/readme_example.vbs"
