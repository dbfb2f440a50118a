#!/usr/bin/env bash
# Soak run: a 200-day headless autoplay on a fresh data folder. Checks from its report
# (days.csv, one row per settled day): resident memory grows by less than 5 MB from day 10 to
# the last day (rss_kb), and no frame of the day scene took over 5 ms (max_frame_ms, headless,
# without drawing). The scene-load frames (a frame that loads a scene, and the day scene's first
# frame; max_load_ms) are reported apart, with the slowest of them.
# Usage: scripts/soak.sh [path/to/counterweight]
# Environment: DAYS (200), SEED (1), MAX_GROWTH_KB (5120), MAX_FRAME_MS (5), KEEP=1 keeps the folder,
# EXTRA_ARGS (more autoplay options, e.g. "--cookie 5" to sell a painted cookie from day 6).
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-${CW_COUNTERWEIGHT:-$here/build/release/counterweight}}"
days="${DAYS:-200}"
seed="${SEED:-1}"
max_growth_kb="${MAX_GROWTH_KB:-5120}"
max_frame_ms="${MAX_FRAME_MS:-5}"
if [[ ! -x "$bin" ]]; then
    echo "soak: no shell binary at $bin (build it first: make build)" >&2
    exit 2
fi

work="$(mktemp -d)"
if [[ "${KEEP:-0}" == 1 ]]; then echo "soak: work folder $work"; else trap 'rm -rf "$work"' EXIT; fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy CW_QUIET=1

echo "soak: $days days of headless autoplay, seed $seed"
start=$(date +%s)
# shellcheck disable=SC2086
"$bin" --headless --autoplay "$days" --data-dir "$work/data" --seed "$seed" --report "$work/report" ${EXTRA_ARGS:-} >"$work/log" 2>&1
code=$?
seconds=$(($(date +%s) - start))
tail -1 "$work/log"
csv="$work/report/days.csv"
if ((code != 0)) || [[ ! -f "$csv" ]]; then
    echo "soak: the run failed (exit $code):" >&2
    tail -20 "$work/log" >&2
    exit 1
fi
# Columns: day,revenue,tips,rent,clients,mistakes,streak,money,max_frame_ms,rss_kb,max_load_ms
awk -F, -v want="$days" -v growth="$max_growth_kb" -v frame="$max_frame_ms" -v seconds="$seconds" '
    NR == 1 { next }
    { n++; if (n == 10) rss10 = $10; rssLast = $10; if ($9 + 0 > worst) { worst = $9 + 0; worstDay = $1 }
      if ($11 + 0 > worstLoad) { worstLoad = $11 + 0; worstLoadDay = $1 } }
    END {
        status = 0
        printf "soak: %d days in %d s; slowest day-scene frame %.2f ms (day %s); rss %d kB at day 10, %d kB at the end (%+d kB)\n",
               n, seconds, worst, worstDay, rss10, rssLast, rssLast - rss10
        printf "soak: slowest scene-load frame %.2f ms (before day %s; loads are not held to the frame limit)\n", worstLoad, worstLoadDay
        if (n < want) { printf "soak: FAILED: %d of %d days reported\n", n, want; status = 1 }
        if (n >= 10 && rssLast - rss10 >= growth) { printf "soak: FAILED: memory grew by %d kB (limit %d)\n", rssLast - rss10, growth; status = 1 }
        if (worst > frame) { printf "soak: FAILED: a frame took %.2f ms (limit %s)\n", worst, frame; status = 1 }
        if (status == 0) print "soak: passed"
        exit status
    }' "$csv"
