#!/usr/bin/env bash
# Crash safety of the save store: a headless autoplay run is killed with SIGKILL at random
# moments and restarted on the same data folder each time. After every kill the store must
# pass SQLite's integrity check, "Days" must not go down, and "Money" must be the money of the
# last settled day:
#   - the settled day is "Days" while "isAfterDay" is 1 (the end-of-day screen has not counted
#     it yet), else "Days" - 1; the settlement writes the day record, the money and the flag in
#     one transaction, and the day count clears the flag in another;
#   - each run's report (days.csv) gets a row right after a settlement, so when the store's
#     settled day is the last reported one, "Money" equals that row's money; when it is one
#     day further (the kill fell between the commit and the row), "Money" equals the last
#     row's money plus that day's stored record (revenue + tips + rent).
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

# One value of the store by key: the integer or the real column ("" when absent).
value() { sqlite3 "$db" "SELECT coalesce(CASE type WHEN 1 THEN ival WHEN 2 THEN fval END, '') FROM kv WHERE key = '$1'" 2>/dev/null; }

# The last reported day over all runs' reports: "day money", or nothing.
last_row() {
    cat "$work"/run*/days.csv 2>/dev/null | awk -F, '$1 ~ /^[0-9]+$/ { if ($1 + 0 >= best) { best = $1 + 0; money = $8 } }
        END { if (best != "") print best, money }'
}

# |a - b| <= tol, in floating point.
near() { awk -v a="$1" -v b="$2" -v tol="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= tol) }'; }

echo "crash safety: $kills kills of a headless autoplay run, seed $seed"
RANDOM=$((seed % 32768))
survived=0
prev_days=0
unreported=0
for i in $(seq 1 "$kills"); do
    run="$work/run$i"
    "$bin" --headless --autoplay --data-dir "$data" --seed "$((seed + i))" --report "$run" >"$work/log$i" 2>&1 &
    pid=$!
    # A random moment between 0.3 s and MAX_WAIT s into the run.
    wait_ms=$((300 + RANDOM % (max_wait * 1000 - 300 + 1)))
    sleep "$(awk -v ms="$wait_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
    problem=""
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        problem="the run ended by itself (exit $?) before the kill: $(tail -3 "$work/log$i" | tr '\n' ' ')"
    else
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
    fi

    if [[ -z "$problem" && ! -f "$db" ]]; then
        problem="no store at $db"
    fi
    if [[ -z "$problem" ]]; then
        check="$(sqlite3 "$db" "PRAGMA integrity_check" 2>&1)"
        [[ "$check" == "ok" ]] || problem="integrity check: $check"
    fi
    if [[ -z "$problem" ]]; then
        days="$(value Days)"; days="${days:-0}"
        after="$(value isAfterDay)"; after="${after:-0}"
        money="$(value Money)"; money="${money:-0}"
        record="$(sqlite3 "$db" "SELECT coalesce(sum(fval), 0) FROM kv WHERE key IN ('Revenue', 'Tips', 'Rent')")"
        settled=$((after == 1 ? days : days - 1))
        row="$(last_row)"
        if ((days < prev_days)); then
            problem="Days went down from $prev_days to $days"
        elif [[ -z "$row" ]]; then
            # Nothing reported yet: either nothing was settled (the money is the starting money,
            # none in a new store) or the first day was settled just before the kill.
            if ! near "$money" 0 0.001 && ! near "$money" "$record" 0.15; then
                problem="Money $money with no day reported and a day record of $record"
            fi
        else
            read -r row_day row_money <<<"$row"
            if ((settled == row_day)); then
                near "$money" "$row_money" 0.051 || problem="Money $money but the last settled day $row_day ended with $row_money"
            elif ((settled == row_day + 1)); then
                expected="$(awk -v a="$row_money" -v b="$record" 'BEGIN { printf "%.2f", a + b }')"
                if near "$money" "$expected" 0.15; then
                    ((unreported++))
                else
                    problem="Money $money after day $settled (settled, not reported) but $row_money + $record = $expected"
                fi
            else
                problem="the store's last settled day is $settled but the report's last day is $row_day"
            fi
        fi
        prev_days=$days
    fi
    if [[ -z "$problem" ]]; then
        ((survived++))
        printf '  kill %2d after %5d ms: ok (Days %s, after-day %s, Money %s)\n' "$i" "$wait_ms" "$days" "$after" "$money"
    else
        printf '  kill %2d after %5d ms: FAILED: %s\n' "$i" "$wait_ms" "$problem"
    fi
done

reported_days="$(cat "$work"/run*/days.csv 2>/dev/null | grep -c '^[0-9]')"
echo "crash safety: $survived of $kills kills survived; $reported_days days reported, $unreported settled between a commit and its report row"
if ((reported_days == 0)); then
    echo "crash safety: no day was ever settled, so the money was never checked (raise MAX_WAIT)" >&2
    exit 1
fi
((survived == kills))
