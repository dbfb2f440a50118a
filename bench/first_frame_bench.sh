#!/usr/bin/env bash
# The headless shell with the shipped content: time from main() to the end of frame 1 (drawn),
# with an empty sprite cache (every shape recipe of the menu rasterised) and with the cache
# filled by the run before. Target: <= 200 ms.
# Usage: bench/first_frame_bench.sh [path/to/counterweight]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-${CW_COUNTERWEIGHT:-$here/build/release/counterweight}}"
if [[ ! -x "$bin" ]]; then
    echo "first_frame_bench: no shell binary at $bin" >&2
    exit 1
fi
runs="${RUNS:-10}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy CW_QUIET=1

median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2}'; }
first_frame() {
    CW_SPRITE_CACHE="$1" "$bin" --headless --data-dir "$tmp/data" --seed 1 --frames 1 --draw --print-first-frame |
        sed -n 's/^first frame: \([0-9.]*\) ms$/\1/p'
}

for i in $(seq "$runs"); do first_frame "$tmp/cold$i"; done >"$tmp/cold"
for _ in $(seq "$runs"); do first_frame "$tmp/cold1"; done >"$tmp/cached"
status=0
for kind in cold cached; do
    m="$(median <"$tmp/$kind")"
    verdict="$(awk -v m="$m" 'BEGIN { print (m <= 200 ? "pass" : "falls short") }')"
    [[ "$verdict" == pass ]] || status=1
    echo "shipped menu, first frame drawn, sprite cache $kind: median $m ms over $runs runs (target <= 200 ms): $verdict"
done
exit $status
