#!/usr/bin/env bash
# Start-up of the shell against a bare WebKitGTK window, alternately, N times
# (default 5): wall time from exec until the window titled "Tembu" is mapped,
# then, 2 s later, the summed PSS of the program and all its descendants (the
# web and network processes). Needs a display; each start gets fresh folders.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-5}"
build="${TEMBU_BENCH_BUILD:-$repo_root/out/bench}"
timer="$build/bench/bench_time_to_window"
declare -A programs=([shell]="$build/tembu-fixture" [bare]="$build/bench/bench_bare_window")
settle_seconds=2

descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}

pss_kib() {
  local pid
  for pid; do cat "/proc/$pid/smaps_rollup" 2>/dev/null || true; done | awk '/^Pss:/ { sum += $2 } END { print sum + 0 }'
}

# Prints "<milliseconds to window> <PSS KiB>" for one start of the program.
measure_once() {
  local home pid ms timer_pid
  home="$(mktemp -d)"
  mkfifo "$home/timing"
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    "$timer" Tembu "$1" >"$home/timing" 2>/dev/null &
  timer_pid=$!
  read -r pid ms <"$home/timing" || { wait "$timer_pid" || true; rm -rf "$home"; echo "no window from $1" >&2; return 1; }
  sleep "$settle_seconds"
  local processes=("$pid" $(descendants "$pid"))
  local kib
  kib="$(pss_kib "${processes[@]}")"
  kill "${processes[@]}" 2>/dev/null || true
  wait "$timer_pid" || true
  rm -rf "$home"
  echo "$ms $kib"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

median_of() { tr ' ' '\n' <<<"$1" | grep . | median; }

declare -A times=() pss=()
for run in $(seq "$runs"); do
  order=(shell bare)
  ((run % 2)) || order=(bare shell)  # neither always goes first
  for name in "${order[@]}"; do
    result="$(measure_once "${programs[$name]}")"
    read -r ms kib <<<"$result"
    times[$name]+="$ms "
    pss[$name]+="$kib "
    awk -v run="$run" -v name="$name" -v ms="$ms" -v kib="$kib" \
      'BEGIN { printf "run %d %-5s %8.1f ms to window %8.1f MiB PSS\n", run, name, ms, kib / 1024 }'
  done
done

awk -v sm="$(median_of "${times[shell]}")" -v bm="$(median_of "${times[bare]}")" \
    -v sk="$(median_of "${pss[shell]}")" -v bk="$(median_of "${pss[bare]}")" -v runs="$runs" 'BEGIN {
  printf "medians of %d runs: shell %.1f ms, %.1f MiB PSS; bare %.1f ms, %.1f MiB PSS\n", runs, sm, sk / 1024, bm, bk / 1024
  printf "ratio shell/bare time to window: %.2f (%.1f / %.1f ms)\n", sm / bm, sm, bm
  printf "ratio shell/bare PSS: %.2f (%.1f / %.1f MiB)\n", sk / bk, sk / 1024, bk / 1024
}'
