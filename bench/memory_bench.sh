#!/usr/bin/env bash
# Peak resident memory of the shipped game: a headless autoplay of DAYS days (default 20) from a
# fresh data folder without drawing, and DRAWN_DAYS days (default 5) drawn on the software
# surface (a drawn day takes about a minute of wall time).
# Usage: bench/memory_bench.sh [path/to/counterweight]
# Targets: at most 50 MB headless, 60 MB drawn.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-${CW_COUNTERWEIGHT:-$here/build/release/counterweight}}"
if [[ ! -x "$bin" ]]; then
    echo "memory_bench: no shell binary at $bin" >&2
    exit 1
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "memory_bench: /usr/bin/time is missing (apt-get install time)" >&2
    exit 1
fi
days="${DAYS:-20}"
drawn_days="${DRAWN_DAYS:-5}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy CW_QUIET=1

status=0
peak() {  # label, limit in MB, days, extra arguments
    local label=$1 limit=$2 days=$3
    shift 3
    rm -rf "$tmp/data"
    if ! /usr/bin/time -v "$bin" --headless --autoplay "$days" --data-dir "$tmp/data" --seed 1 "$@" 2>"$tmp/time" >/dev/null; then
        echo "$label: the autoplay failed"
        tail -5 "$tmp/time"
        status=1
        return
    fi
    local kb
    kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$tmp/time")
    local verdict=pass
    ((kb <= limit * 1024)) || { verdict="falls short"; status=1; }
    echo "shipped game, $days days of headless autoplay, $label: peak $kb kB ($((kb / 1024)) MB) (target <= $limit MB): $verdict"
}
echo "== peak memory of the shipped game"
peak "not drawn" 50 "$days"
peak "drawn" 60 "$drawn_days" --draw
exit $status
