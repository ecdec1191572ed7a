#!/usr/bin/env bash
# Sets up, builds the demo configuration and starts the app against the
# stand-in learning service on loopback.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$repo_root"

scripts/setup.sh
build_preset demo

node devservice/server.mjs --port 47212 &
service_pid=$!
start_screen
trap 'stop_screen; kill "$service_pid" 2>/dev/null || true' EXIT
out/demo/tembu
