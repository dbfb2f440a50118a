#!/usr/bin/env bash
# The headless shell's time to its first frame and its peak memory, on a one-scene content folder.
# Usage: bench/shell_bench.sh [path/to/counterweight]   (default: $CW_COUNTERWEIGHT or build/release/counterweight)
# Targets: first frame <= 200 ms, peak resident memory < 60 MB.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-${CW_COUNTERWEIGHT:-$here/build/release/counterweight}}"
if [[ ! -x "$bin" ]]; then
    echo "shell_bench: no shell binary at $bin (build it first: cmake --build --preset release)" >&2
    exit 1
fi
runs="${RUNS:-20}"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/content/scenes/emptymenu"
echo '{"scenes":["emptymenu"]}' >"$tmp/content/build.json"
cat >"$tmp/content/scenes/emptymenu/scene.json" <<'EOF'
{"objects":[
  {"name":"Camera","components":[{"type":"Camera","backgroundColor":"#204060"}]},
  {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Panel","rect":{"size":[800,400]},"components":[{"type":"Image","color":"#FFCC0080"}]},
    {"name":"Title","rect":{"size":[1200,200]},"components":[{"type":"Text","text":"Весы <b>Counterweight</b>","fontSize":90}]}]}]}
EOF

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy CW_QUIET=1
args=(--headless --content "$tmp/content" --data-dir "$tmp/data" --seed 1)

median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2}'; }

echo "== time to first frame (process start to exit after --frames 1, drawn)"
if command -v hyperfine >/dev/null 2>&1; then
    hyperfine --warmup 3 --runs "$runs" -N "$bin ${args[*]} --frames 1 --draw"
else
    for _ in $(seq "$runs"); do
        t0=$(date +%s%N)
        "$bin" "${args[@]}" --frames 1 --draw >/dev/null
        t1=$(date +%s%N)
        echo $(((t1 - t0) / 1000))
    done | awk '{printf "%.1f\n", $1 / 1000}' >"$tmp/wall"
    echo "wall ms over $runs runs: median $(median <"$tmp/wall"), min $(sort -n "$tmp/wall" | head -1), max $(sort -n "$tmp/wall" | tail -1)"
fi
for _ in $(seq "$runs"); do
    "$bin" "${args[@]}" --frames 1 --draw --print-first-frame | sed -n 's/^first frame: \([0-9.]*\) ms$/\1/p'
done >"$tmp/inproc"
echo "in-process ms from main() to the end of frame 1: median $(median <"$tmp/inproc")"
for _ in $(seq "$runs"); do
    "$bin" "${args[@]}" --frames 1 --print-first-frame | sed -n 's/^first frame: \([0-9.]*\) ms$/\1/p'
done >"$tmp/inproc-nodraw"
echo "the same without drawing: median $(median <"$tmp/inproc-nodraw")"

echo "== peak memory (600 frames drawn, screenshot written)"
if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -v "$bin" "${args[@]}" --frames 600 --screenshot "$tmp/shot.png" 2>"$tmp/time" >/dev/null
    kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$tmp/time")
    echo "Maximum resident set size: $kb kB ($((kb / 1024)) MB)"
    /usr/bin/time -v "$bin" "${args[@]}" --frames 600 2>"$tmp/time" >/dev/null
    kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$tmp/time")
    echo "without drawing: $kb kB ($((kb / 1024)) MB)"
else
    echo "/usr/bin/time is missing (apt-get install time)"
fi
