#!/usr/bin/env bash
# Checks that docs/architecture.md and docs/names.md stay true to the code: every name they
# write in backticks (a class, an operation, a field, `Class::member`) is a word of the sources,
# and every repository path they name exists. Prints what is missing and exits 1; run by ctest
# as "docs".
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

docs=(docs/architecture.md docs/names.md)
words=$(mktemp)
trap 'rm -f "$words"' EXIT
# Every identifier of the sources and build files, once.
find engine game content app tests bench scripts -type f \
    \( -name '*.h' -o -name '*.cpp' -o -name '*.sh' -o -name 'CMakeLists.txt' \) -print0 |
    xargs -0 grep -ohE '[A-Za-z_][A-Za-z0-9_]*' | sort -u >"$words"
[[ -f CMakeLists.txt ]] && grep -ohE '[A-Za-z_][A-Za-z0-9_]*' CMakeLists.txt | sort -u >>"$words"

missing=0
for doc in "${docs[@]}"; do
    [[ -f "$doc" ]] || { echo "$doc: missing"; missing=$((missing + 1)); continue; }
    while IFS= read -r token; do
        case "$token" in
            */* | *.h | *.cpp | *.md | *.sh | *.txt)
                # A path of the repository (build/ and generated names are not checked).
                [[ "$token" == build/* || "$token" == .* || "$token" == *['<*'' ']* ]] && continue
                [[ -e "$token" || -e "${token%/}" ]] || { echo "$doc: no file $token"; missing=$((missing + 1)); }
                ;;
            *' '* | *'('* | *'"'* | *'-'* | *'<'* | *'.'*) ;;  # code examples, options, templates
            *)
                token="${token#\~}"  # a destructor names its class
                for part in ${token//::/ }; do
                    grep -qxF "$part" "$words" || { echo "$doc: no name $part (in \`$token\`)"; missing=$((missing + 1)); }
                done
                ;;
        esac
    done < <(grep -ohE '`[^`]+`' "$doc" | tr -d '`' | sort -u)
done

if ((missing > 0)); then
    echo "check-docs: $missing name(s) or path(s) of the docs are not in the code"
    exit 1
fi
echo "check-docs: every name and path of the docs is in the code"
