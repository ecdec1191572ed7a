#!/usr/bin/env bash
# Sets up, builds the optimised benchmarks and runs them all on a (virtual)
# screen: bridge round trips, assets when built, start-up and memory.
# Usage: scripts/bench.sh [start-up runs, default 5]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$repo_root"

scripts/setup.sh
build_preset bench
start_screen
results="$(mktemp -d)"
trap 'stop_screen; rm -rf "$results"' EXIT

bin=out/bench/bench
# The machine's speed wanders between runs more than within one, so the bridge
# benchmark runs several times and the summary takes the median ratio.
echo "== bridge round trip"
for run in 1 2 3 4 5; do
  echo "-- run $run"
  "$bin/bench_bridge_roundtrip" | tee -a "$results/bridge"
done
if [[ -x "$bin/bench_assets" ]]; then
  echo "== assets"
  "$bin/bench_assets" --benchmark_counters_tabular=true
fi
echo "== start-up and memory"
bench/startup/measure.sh "${1:-5}" | tee "$results/startup"

echo "== summary"
for call in "get_machine_id (sync)" "App getAppVersion (async)"; do
  ratios=$(grep -F "ratio shell/floor median, $call:" "$results/bridge" | awk '{print $(NF-4)}' | sort -n)
  echo "bridge $call: median ratio $(echo "$ratios" | sed -n 3p) of 5 runs ($(echo $ratios))"
done
grep -h '^ratio' "$results/startup"
