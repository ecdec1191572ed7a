#!/usr/bin/env bash
# Installs every Debian and npm package the project needs. Safe to run again:
# when everything is there it only checks and returns.
set -euo pipefail
cd "$(dirname "$0")/.."

DEBIAN_PACKAGES=(
  # shell build
  build-essential cmake pkg-config gperf
  libwebkit2gtk-4.1-dev nlohmann-json3-dev libbrotli-dev libpcre2-dev
  libsodium-dev libcurl4-openssl-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # media support the web engine needs for video
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-libav gstreamer1.0-gl
  # running and driving the real app without a screen
  xvfb xauth openbox wmctrl webkit2gtk-driver xdotool x11-utils
  minisign zip locales ca-certificates curl
)

missing=()
for package in "${DEBIAN_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Pages sort and format text by the process locale; give them a real one.
if ! locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then
  sed -i 's/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen
  locale-gen >/dev/null
fi

command -v node >/dev/null || { echo "setup: Node.js 20 is required" >&2; exit 1; }

# npm projects: install when the lock file changed since the last install.
for project in ui tests/e2e; do
  if [[ ! -f "$project/node_modules/.package-lock.json" || "$project/package-lock.json" -nt "$project/node_modules/.package-lock.json" ]]; then
    echo "setup: npm ci in $project"
    (cd "$project" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
