#!/usr/bin/env bash
# The main job on a fresh machine: installs the dependencies, builds, installs
# the programs into a working folder, lays a sample price folder with today's
# board-source file and settings that watch some of its securities, and runs a
# check there. With a display it starts vantrel in that folder; without one it
# runs trelscan headless and prints the results.
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
work="${VANTREL_WORK:-$src/vantrel-work}"

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
mkdir -p "$work/prices"
cmake --install build-release --prefix "$work" >/dev/null

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless=0; else headless=1; fi
. scripts/sample-folder.sh
if [ "$headless" = 1 ]; then
  lay_sample_folder "$work" nohyoji nohyoji nomsg 5 ""
else
  lay_sample_folder "$work" hyoji1 hyoji1 msg 5 ""
fi

cd "$work"
if [ "$headless" = 1 ]; then
  QT_QPA_PLATFORM=offscreen ./trelscan
  for f in "td$today.txt" "ck$today.txt" kansikrk.txt; do
    echo "== $f"
    iconv -f CP932 -t UTF-8 "$f" | tr -d '\r'
  done
else
  echo "Working folder: $work"
  exec ./vantrel
fi
