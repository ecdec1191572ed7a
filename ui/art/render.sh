#!/usr/bin/env bash
# Renders the app's drawn pictures (SVG sources here) into the WebP files the
# screens name. Run after changing a source; the results are committed.
# Needs: librsvg2-bin, webp, fonts-dejavu-core.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
images="$here/../static/images"

render() { # source.svg target.webp width
  local png
  png="$(mktemp --suffix=.png)"
  rsvg-convert --width "$3" --keep-aspect-ratio "$here/$1" --output "$png"
  cwebp -quiet -q 90 -alpha_q 100 "$png" -o "$images/$2"
  rm -f "$png"
}

render brand.svg logo/brand.webp 640
render error.svg illustration/error.webp 640
render auth-hero.svg hero/auth.webp 720
