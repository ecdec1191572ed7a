# Shared by the scripts: building a preset and giving programs a screen.

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

# Starts a virtual screen with a small window manager when there is no display.
# Sets DISPLAY; the caller stops it with stop_screen.
start_screen() {
  if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then return; fi
  local number=99
  while [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]]; do number=$((number + 1)); done
  Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  screen_pid=$!
  export DISPLAY=":$number"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  window_manager_pid=$!
  echo "No display found: running on the virtual screen $DISPLAY (Xvfb)."
}

stop_screen() {
  [[ -n "${window_manager_pid:-}" ]] && kill "$window_manager_pid" 2>/dev/null || true
  [[ -n "${screen_pid:-}" ]] && kill "$screen_pid" 2>/dev/null || true
}

export LANG=en_US.UTF-8
