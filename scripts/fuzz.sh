#!/usr/bin/env bash
# Runs every libFuzzer target in build/fuzz at once for FUZZ_SECONDS each, on its corpus under
# build/fuzz/corpus and its seeds under fuzz/seeds/<target>. A crash in one target does not stop
# the others; the failures are listed at the end and the exit status is non-zero.
# Usage: scripts/fuzz.sh [seconds]   (FUZZ_SECONDS, FUZZ_MAX_LEN)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${FUZZ_SECONDS:-60}}"
max_len="${FUZZ_MAX_LEN:-4096}"
out=build/fuzz
shopt -s nullglob
targets=("$out"/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets in $out (build the fuzz preset first)"; exit 1; fi

declare -A pids
for t in "${targets[@]}"; do
    n=$(basename "$t")
    mkdir -p "$out/corpus/$n" "$out/crashes/$n"
    seeds=()
    [ -d "fuzz/seeds/$n" ] && seeds=("fuzz/seeds/$n")
    "$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=25 -rss_limit_mb=2048 \
        -artifact_prefix="$out/crashes/$n/" "$out/corpus/$n" "${seeds[@]}" >"$out/$n.log" 2>&1 &
    pids[$n]=$!
done

failed=()
for n in $(printf '%s\n' "${!pids[@]}" | sort); do
    if wait "${pids[$n]}"; then
        echo "ok   $n: $(grep -E '^(#[0-9]+|Done)' "$out/$n.log" | tail -1)"
    else
        failed+=("$n")
        echo "FAIL $n (log $out/$n.log, inputs in $out/crashes/$n/):"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out/$n.log" | head -8 | sed 's/^/     /'
    fi
done
if [ ${#failed[@]} -gt 0 ]; then echo "fuzz: ${#failed[@]} of ${#targets[@]} target(s) failed: ${failed[*]}"; exit 1; fi
echo "fuzz: all ${#targets[@]} targets ran ${seconds}s without a crash"
