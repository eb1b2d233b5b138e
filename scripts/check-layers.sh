#!/usr/bin/env bash
# Checks the layering that include paths alone cannot: what each folder may include, and that
# the tests and benchmarks build only their own folder's sources. Prints one line per breach
# ("file:line: what") and exits 1 when there is any; run by ctest as "layers".
#
#   engine/   its own headers and the standard library; third-party headers only in .cpp files
#             (and in the GL backend's internal headers under engine/render/gl/)
#   game/     engine/ and game/ and the standard library: no third-party header, nor the
#             window side of the engine (engine/render/gl/, the SDL window loop, screenshots);
#             the headers of game/framework/ and game/data/, the base every subsystem builds
#             on, include no other game subsystem (their .cpp files may)
#   content/  as game/, and content/
#   app/      everything above, no tests or benchmarks
#   tests/X/  the layer X tests and those below it, its own folder and tests/support/
#   bench/    likewise, by what each benchmark measures
# Includes never climb with "../"; test and benchmark CMakeLists.txt name no source outside
# their folder (shared fixtures are the libraries of tests/support/).
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

# The C++ standard library and the compiler's own runtime headers.
std_headers="algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring
ctime cuchar cwchar cwctype deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread
tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
vector version cxxabi.h"
# Headers of the system (POSIX) the tests and the platform code may call.
posix_headers="unistd.h fcntl.h signal.h spawn.h sys/types.h sys/wait.h sys/stat.h"

failures=0
fail() {
    echo "$1: $2"
    failures=$((failures + 1))
}

declare -A is_std is_posix
for h in $std_headers; do is_std[$h]=1; done
for h in $posix_headers; do is_posix[$h]=1; done

# sources FOLDER...: the C++ files under the folders.
sources() {
    find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) 2>/dev/null | sort
}

# check FILE ALLOWED ANGLE [FORBIDDEN]: ALLOWED is a regular expression the path of every
# #include "..." must match and FORBIDDEN one it must not; ANGLE is "std" (standard library
# only), "std+posix" or "any".
check() {
    local file="$1" allowed="$2" angle="$3" forbidden="${4:-}" line n kind path
    while IFS=: read -r n line; do
        [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] ||
            continue
        kind="${BASH_REMATCH[1]}"
        path="${BASH_REMATCH[2]}"
        if [[ "$path" == *../* || "$path" == ..* ]]; then
            fail "$file:$n" "include climbs out of its folder: $path"
            continue
        fi
        if [[ "$kind" == '"' ]]; then
            # A bare name is a header next to the file; a path must be one the layer may see.
            [[ "$path" != */* && -f "$(dirname "$file")/$path" ]] && continue
            if [[ ! "$path" =~ $allowed ]]; then
                fail "$file:$n" "may not include \"$path\""
            elif [[ -n "$forbidden" && "$path" =~ $forbidden ]]; then
                fail "$file:$n" "may not include \"$path\" (the window side is the app's)"
            fi
        else
            case "$angle" in
                any) ;;
                std) [[ -n "${is_std[$path]:-}" ]] ||
                         fail "$file:$n" "third-party header <$path> (only the standard library here)" ;;
                std+posix) [[ -n "${is_std[$path]:-}${is_posix[$path]:-}" ]] ||
                               fail "$file:$n" "third-party header <$path> (only the standard library here)" ;;
            esac
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file")
}

window_side='^engine/(render/gl/|platform/(SdlWindowLoop|Screenshot)\.h)'

# engine/: its own headers; the wrapped libraries only inside .cpp files and the GL backend.
for f in $(sources engine); do
    angle=std+posix
    [[ "$f" == *.cpp || "$f" == engine/render/gl/* ]] && angle=any
    check "$f" '^engine/' "$angle"
done

# game/ and content/: no third-party header and no window side.
for f in $(sources game content); do
    case "$f" in
        game/framework/*.h | game/data/*.h) allowed='^(engine|game/framework|game/data)/' ;;
        game/*) allowed='^(engine|game)/' ;;
        content/*) allowed='^(engine|game|content)/' ;;
    esac
    check "$f" "$allowed" std "$window_side"
done

for f in $(sources app); do
    check "$f" '^(engine|game|content|app)/' any
done

# tests/: by the layer of the folder; other test folders only through tests/support/.
for f in $(sources tests); do
    top="${f#tests/}"
    top="${top%%/*}"
    sub="${f#tests/$top/}"
    sub="${sub%%/*}"
    case "$top" in
        engine) layers='engine' ;;
        game) layers='engine|game' ;;
        content) layers='engine|game|content' ;;
        app | e2e) layers='engine|game|content|app' ;;
        support)
            case "$sub" in
                window) layers='engine' ;;
                *) layers='engine|game' ;;
            esac ;;
        *) layers='engine|game|content|app' ;;
    esac
    own="tests/$top/"
    [[ "$top" == support ]] && own="tests/support/$sub/"
    check "$f" "^(($layers)/|${own}|tests/support/)" any
done

# bench/: the engine's benchmarks see the engine (and the drawing support); the match's the app.
for f in $(sources bench); do
    case "$f" in
        bench/match/* | bench/match_view/*) layers='engine|game|content|app' ;;
        *) layers='engine' ;;
    esac
    check "$f" "^(($layers)/|bench/|tests/support/window/)" any
done

# Test and benchmark targets build their own folder's sources only.
for f in $(find tests bench -name CMakeLists.txt | sort); do
    while IFS=: read -r n rest; do
        fail "$f:$n" "builds a source of another folder (use a tests/support library): $rest"
    done < <(grep -nE '(\$\{CMAKE_SOURCE_DIR\}/|\.\./)[^ )]*\.(cpp|h)' "$f")
done

if ((failures > 0)); then
    echo "check-layers: $failures breach(es) of the layering (see docs/architecture.md)"
    exit 1
fi
echo "check-layers: every include and every test source keeps to its layer"
