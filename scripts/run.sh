#!/usr/bin/env bash
# Sets up, builds and starts the app.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$repo_root"

scripts/setup.sh
build_preset demo
start_screen
trap stop_screen EXIT
out/demo/tembu
