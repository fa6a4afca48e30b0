#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short, bounded time over its seed
# corpus, so that a regression shows on the next run. The targets run side by side, one per
# core; FUZZ_SECONDS sets the time of each, by default so that all of them take about a
# minute in all. A failing target prints the end of its log and the input it failed on.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_FUZZ:-build-fuzzbuild}
JOBS=${FUZZ_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANE_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

targets=()
for target in "$BUILD"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
rounds=$(( (${#targets[@]} + JOBS - 1) / JOBS ))
SECONDS_PER_TARGET=${FUZZ_SECONDS:-$(( 60 / rounds > 5 ? 60 / rounds : 5 ))}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
# The writers save through a temporary file and a rename, with fsync; on a memory file
# system that costs nothing, so more inputs fit into the time.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Qt's runtime folder, which it would otherwise make in the temporary folder and leave there.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

run_one() {
    local target=$1 name corpus
    name=$(basename "$target")
    corpus="$work/$name"
    mkdir -p "$corpus"
    local seeds="tests/fixtures/fuzz/${name#fuzz_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    if (cd "$work" && "$OLDPWD/$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$name-" \
        "$corpus") >"$work/$name.log" 2>&1; then
        echo "ok   $name: $(grep -oE 'number_of_executed_units: [0-9]+' "$work/$name.log" |
            grep -oE '[0-9]+') runs in ${SECONDS_PER_TARGET}s"
    else
        echo "FAIL $name"
        tail -n 60 "$work/$name.log"
        for artifact in "$work/$name"-*; do
            [ -f "$artifact" ] && echo "input: $(od -An -tx1 -v "$artifact" | head -c 2000)"
        done
        return 1
    fi
}

echo "== ${#targets[@]} fuzz targets, ${SECONDS_PER_TARGET}s each, $JOBS at a time"
status=0
running=0
pids=()
for target in "${targets[@]}"; do
    run_one "$target" &
    pids+=($!)
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit $status
