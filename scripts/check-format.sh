#!/usr/bin/env bash
# Checks that every C++ source follows the repository's .clang-format: prints the files that do
# not and exits 1 when there is any. Format one with `clang-format -i FILE`. Run by ctest as
# "format" when the build is configured with -DHS_CHECK_FORMAT=ON.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed"; exit 2; }

unformatted=()
while IFS= read -r f; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done < <(find engine game content app tests bench -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((${#unformatted[@]} > 0)); then
    printf '%s\n' "${unformatted[@]}"
    echo "check-format: ${#unformatted[@]} file(s) do not follow .clang-format"
    exit 1
fi
echo "check-format: every source follows .clang-format"
