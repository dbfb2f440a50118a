#!/usr/bin/env bash
# Crash safety of the save store: a headless autoplay run is killed with SIGKILL at random
# moments (from the first 5 ms to MAX_WAIT seconds) and restarted on the same data folder each
# time. After every kill the store (a copy of it, so that the checks' own sqlite3 calls cannot
# replay or checkpoint the WAL before the game opens the file again) must pass SQLite's integrity
# check, "Days" must not go down, and the money must agree with the day records:
#   - the settled day is "Days" while "isAfterDay" is 1 (the end-of-day screen has not counted
#     it yet; the next start counts it), else "Days" - 1;
#   - every settled day goes into a ledger: the rows of each run's report (days.csv), and a day
#     the store shows settled before its report row was written. No day may enter it twice (a
#     day paid twice), days follow one another, and each day's money is the money of the day
#     before plus that day's revenue, tips and rent;
#   - "Money" in the store is the money of the last day in the ledger.
# Usage: scripts/crash_safety.sh [path/to/counterweight]
# Environment: KILLS (30), MAX_WAIT seconds before a kill (6), SEED (random), KEEP=1 keeps the
# work folder. Exits non-zero unless every kill was survived.
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-${CW_COUNTERWEIGHT:-$here/build/release/counterweight}}"
kills="${KILLS:-30}"
max_wait="${MAX_WAIT:-6}"
seed="${SEED:-$((RANDOM * 32768 + RANDOM))}"
if [[ ! -x "$bin" ]]; then
    echo "crash_safety: no shell binary at $bin (build it first: make build)" >&2
    exit 2
fi
if ! command -v sqlite3 >/dev/null; then
    echo "crash_safety: the sqlite3 tool is missing (make setup installs it)" >&2
    exit 2
fi

work="$(mktemp -d)"
if [[ "${KEEP:-0}" == 1 ]]; then echo "crash_safety: work folder $work"; else trap 'rm -rf "$work"' EXIT; fi
data="$work/data"
db="$data/save.db"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy CW_QUIET=1

snap="$work/snap"
# One value of the copied store by key: the integer or the real column ("" when absent).
value() { sqlite3 "$snap/save.db" "SELECT coalesce(CASE type WHEN 1 THEN ival WHEN 2 THEN fval END, '') FROM kv WHERE key = '$1'" 2>/dev/null; }

# |a - b| <= tol, in floating point.
near() { awk -v a="$1" -v b="$2" -v tol="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= tol) }'; }

ledger="$work/ledger"  # "day money record" per settled day, in the order they were settled
: >"$ledger"
# Adds one settled day to the ledger, or explains why it cannot go there.
book() {
    local day="$1" money="$2" rec="$3"
    read -r last_day last_money _ <<<"$(tail -1 "$ledger")"
    if [[ -n "${last_day:-}" ]]; then
        if ((day <= last_day)); then echo "day $day was settled again after day $last_day (paid twice)"; return; fi
        if ((day != last_day + 1)); then echo "day $day was settled after day $last_day"; return; fi
        local expected; expected="$(awk -v a="$last_money" -v b="$rec" 'BEGIN { printf "%.2f", a + b }')"
        near "$money" "$expected" 0.15 || { echo "day $day ended with $money, but $last_money + its record $rec = $expected"; return; }
    fi
    echo "$day $money $rec" >>"$ledger"
}

python="$(command -v python3 || true)"
[[ -n "$python" ]] || echo "crash_safety: python3 is missing: the analytics files are not checked"
declare -A lines  # whole events per analytics file after the previous kill

clock="2026-03-01 12:00:00"
"$bin" save set LastGiftTime string "03/01/2026 12:00:00" --data-dir "$data" >/dev/null || { echo "crash_safety: cannot prepare the store" >&2; exit 2; }

echo "crash safety: $kills kills of a headless autoplay run, seed $seed"
RANDOM=$((seed % 32768))
survived=0
prev_days=0
unreported=0
for i in $(seq 1 "$kills"); do
    run="$work/run$i"
    # Plain days on a fixed clock: the money moves by the settlements alone (no shopping, no
    # videos, and no daily gift: the stored last gift is the clock's own time).
    "$bin" --headless --autoplay --plain-days --now "$clock" --data-dir "$data" --seed "$((seed + i))" --report "$run" >"$work/log$i" 2>&1 &
    pid=$!
    # Every third kill falls in the first 300 ms (the start, the menu), the others anywhere.
    if ((i % 3 == 1)); then wait_ms=$((5 + RANDOM % 296)); else wait_ms=$((5 + RANDOM % (max_wait * 1000 - 5 + 1))); fi
    sleep "$(awk -v ms="$wait_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
    problem=""
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        problem="the run ended by itself (exit $?) before the kill: $(tail -3 "$work/log$i" | tr '\n' ' ')"
    else
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
    fi

    days=0 after=0 money=0
    if [[ -z "$problem" && ! -f "$db" ]]; then
        # Killed before the store was created: nothing to check yet.
        ((survived++))
        printf '  kill %2d after %5d ms: ok (no store yet)\n' "$i" "$wait_ms"
        continue
    fi
    if [[ -z "$problem" ]]; then
        rm -rf "$snap" && mkdir -p "$snap"
        for f in "$db" "$db-wal" "$db-shm"; do [[ -e "$f" ]] && cp "$f" "$snap/"; done
        check="$(sqlite3 "$snap/save.db" "PRAGMA integrity_check" 2>&1)"
        [[ "$check" == "ok" ]] || problem="integrity check: $check"
    fi
    if [[ -z "$problem" ]]; then
        days="$(value Days)"; days="${days:-0}"
        after="$(value isAfterDay)"; after="${after:-0}"
        money="$(value Money)"; money="${money:-0}"
        record="$(sqlite3 "$snap/save.db" "SELECT coalesce(sum(fval), 0) FROM kv WHERE key IN ('Revenue', 'Tips', 'Rent')" 2>/dev/null)"; record="${record:-0}"
        settled=$((after == 1 ? days : days - 1))
        if ((days < prev_days)); then
            problem="Days went down from $prev_days to $days"
        fi
        # This run's report rows, then a day settled after its last row.
        if [[ -z "$problem" && -f "$run/days.csv" ]]; then
            while IFS=, read -r d rev tips rent _ _ _ m _; do
                [[ "$d" =~ ^[0-9]+$ ]] || continue
                why="$(book "$d" "$m" "$(awk -v a="$rev" -v b="$tips" -v c="$rent" 'BEGIN { printf "%.4f", a + b + c }')")"
                [[ -z "$why" ]] || { problem="report: $why"; break; }
            done <"$run/days.csv"
        fi
        if [[ -z "$problem" ]]; then
            read -r last_day last_money _ <<<"$(tail -1 "$ledger")"
            if ((settled >= 1)) && [[ -z "${last_day:-}" || "$settled" -gt "$last_day" ]]; then
                why="$(book "$settled" "$money" "$record")"
                if [[ -n "$why" ]]; then problem="store: $why"; else ((unreported++)); fi
            elif [[ -n "${last_day:-}" ]] && ((settled < last_day)); then
                problem="the store's last settled day is $settled but day $last_day was settled before"
            fi
        fi
        if [[ -z "$problem" ]]; then
            read -r last_day last_money _ <<<"$(tail -1 "$ledger")"
            if [[ -z "${last_day:-}" ]]; then
                near "$money" 0 0.001 || problem="Money $money with no day settled"
            else
                near "$money" "$last_money" 0.051 || problem="Money $money but the last settled day $last_day ended with $last_money"
            fi
        fi
        prev_days=$days
    fi
    # The analytics files: every line is one JSON event or the start of one a kill cut short (the
    # next run starts a new line after it), and no event is lost between kills.
    if [[ -z "$problem" && -n "$python" ]]; then
        for f in analytics.jsonl engine_analytics.jsonl; do
            [[ -f "$data/$f" ]] || continue
            why="$("$python" - "$data/$f" "${lines[$f]:-0}" <<'PY'
import json, sys
path, before = sys.argv[1], int(sys.argv[2])
data = open(path, 'rb').read().decode('utf-8', 'replace')
whole = data.split('\n')[:-1]  # the part after the last newline may be cut
good = 0
for n, line in enumerate(whole, 1):
    try:
        if not isinstance(json.loads(line).get('event'), str): raise ValueError('no event name')
        good += 1
    except Exception:
        # a line a kill cut short starts like an event; anything else is damage
        if not line.startswith('{"event":'): print(f'line {n} is not an event: {line[:80]!r}'); sys.exit()
if good < before: print(f'{good} events, {before} after the kill before')
else: print(f'ok {good}')
PY
)"
            if [[ "$why" == ok* ]]; then lines[$f]="${why#ok }"; else problem="$f: $why"; break; fi
        done
    fi
    if [[ -z "$problem" ]]; then
        ((survived++))
        printf '  kill %2d after %5d ms: ok (Days %s, after-day %s, Money %s)\n' "$i" "$wait_ms" "$days" "$after" "$money"
    else
        printf '  kill %2d after %5d ms: FAILED: %s\n' "$i" "$wait_ms" "$problem"
    fi
done

reported_days="$(cat "$work"/run*/days.csv 2>/dev/null | grep -c '^[0-9]')"
echo "crash safety: $survived of $kills kills survived; $(wc -l <"$ledger") days settled once each ($reported_days reported, $unreported settled between a commit and its report row)"
if ((reported_days == 0)); then
    echo "crash safety: no day was ever settled, so the money was never checked (raise MAX_WAIT)" >&2
    exit 1
fi
((survived == kills))
