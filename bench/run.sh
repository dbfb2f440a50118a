#!/usr/bin/env bash
# Runs every benchmark under bench/ from a release build and prints the table of figures.
set -uo pipefail
build=${1:-build/bench}
status=0
"$build/cw_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || status=1
for script in "$(dirname "$0")"/*.sh; do
  [ "$(basename "$script")" = "run.sh" ] && continue
  bash "$script" "$build/counterweight" || status=1
done
exit $status
