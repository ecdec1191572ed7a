#!/usr/bin/env bash
# Sets up, builds and runs every test: shell unit tests, the stand-in
# services' tests, the UI's unit tests, then the end-to-end tests of the real
# shell on a virtual screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$repo_root"

scripts/setup.sh
build_preset test
ctest --preset test
npm --prefix devservice test
npm --prefix ui test

start_screen
trap stop_screen EXIT
TEMBU_FIXTURE_BINARY="$repo_root/out/test/tembu-fixture" TEMBU_APP_BINARY="$repo_root/out/test/tembu" \
  npm --prefix tests/e2e test
