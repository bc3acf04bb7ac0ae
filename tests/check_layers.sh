#!/usr/bin/env bash
# The folders of the library form layers, and an include never points up:
#
#   cli/, component/com/   over   include/, component/
#   component/             over   addsub/, multiply/, divide/, filter/
#   those                  over   base/ (the types they share), kernels/
#   base/                  over   kernels/
#   decimal/ (the number type) over kernels/
#
# Each folder below lists the folders its quoted includes may name;
# corvelanth/ is the public header. Prints every include that breaks the
# rule and fails when there is one.
#
#   tests/check_layers.sh [ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
  [kernels]="kernels/"
  [base]="base/ kernels/ corvelanth/"
  [filter]="filter/ base/ kernels/ corvelanth/"
  [addsub]="addsub/ filter/ base/ kernels/ corvelanth/"
  [multiply]="multiply/ filter/ base/ kernels/ corvelanth/"
  [divide]="divide/ multiply/ filter/ base/ kernels/ corvelanth/"
  [decimal]="decimal/ kernels/ corvelanth/"
  [component]="component/ decimal/ addsub/ multiply/ divide/ filter/ base/ kernels/ corvelanth/"
  [include/corvelanth]="corvelanth/"
)

bad=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line text; do
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$text")
    [ -n "$target" ] || continue
    ok=0
    for prefix in ${allowed[$folder]}; do
      case "$target" in "$prefix"*) ok=1 ;; esac
    done
    # component/ holds component/com/, which sits above it.
    [ "$folder" = component ] && case "$target" in component/com/*) ok=0 ;; esac
    [ "$folder" = component ] && case "$file" in component/com/*) ok=1 ;; esac
    if [ "$ok" = 0 ]; then
      echo "check_layers: $file:$line includes \"$target\", above $folder/" >&2
      bad=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" || true)
done
[ "$bad" = 0 ] && echo "check_layers: no include points up"
exit "$bad"
