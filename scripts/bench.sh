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
echo "== bridge round trip"
"$bin/bench_bridge_roundtrip" | tee "$results/bridge"
if [[ -x "$bin/bench_assets" ]]; then
  echo "== assets"
  "$bin/bench_assets" --benchmark_counters_tabular=true
fi
echo "== start-up and memory"
bench/startup/measure.sh "${1:-5}" | tee "$results/startup"

echo "== summary"
grep -h '^ratio' "$results/bridge" "$results/startup"
