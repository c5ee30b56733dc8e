#!/usr/bin/env bash
# Pictures of every window for the README, taken from the real programs on a
# virtual display (Xvfb with openbox) in a sample working folder: the main
# menu, the conditions editor, the five pages of the settings dialog, the
# check-run window after a run with messages on, and trelview. They are saved
# as PNG files in docs/screenshots/; rerun it after a layout change.
#
#   bash scripts/screenshots.sh [build-folder]
#
# Without a build folder it builds a release into build-release.
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
out="$src/docs/screenshots"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool import:imagemagick; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ $# -ge 1 ]; then
  build="$(cd "$1" && pwd)"
  cmake --build "$build" --target trelscan vantrel trelview
else
  bash scripts/install-deps.sh
  build="$src/build-release"
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)"
fi

# A fixed folder, so that the price folder the settings dialog shows is the
# same at every run.
tmp=/tmp/vantrel-screenshots
rm -rf "$tmp"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

work="$tmp/work"
mkdir -p "$work/prices" "$tmp/bin"
cmake --install "$build" --prefix "$work" >/dev/null
# The result files and the help are opened by xdg-open; nothing is to open here.
printf '#!/bin/sh\nexit 0\n' > "$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
export PATH="$tmp/bin:$PATH"

# The sample folder of scripts/demo.sh, with messages on.
. "$src/scripts/sample-folder.sh"
lay_sample_folder "$work" hyoji1 hyoji2 msg 30 /usr/bin/mousepad

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The visible window of that title; waits for it.
window() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
# Brings the window to the front and saves it, frame included, as <name>.png.
shoot() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowraise "$1"
  sleep 0.5
  import -window "$1" -frame -define png:exclude-chunks=date,time "$out/$2.png"
  echo "$out/$2.png"
}
# A left click at a point of the window's client area, the window in front.
click() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowraise "$1"
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.5
}

mkdir -p "$out"
cd "$work"

# vantrel: the menu, the editor over it, the settings dialog page by page.
./vantrel &
pids+=($!)
menu="$(window Vantrel)"
shoot "$menu" mainmenu
click "$menu" 150 24         # 監視内容の設定
shoot "$(window 監視内容設定画面)" editor
click "$menu" 150 72         # 環境設定
dialog="$(window 環境設定画面)"
shoot "$dialog" settings-1
for page in 2 3 4 5; do
  xdotool key ctrl+Tab
  sleep 0.3
  shoot "$dialog" "settings-$page"
done
click "$menu" 150 120        # 終了
wait "${pids[-1]}" || true

# trelscan: the check run with messages on, counting down: with 30 seconds
# the line 終了25秒前 comes five seconds after the run, 終了20秒前 ten.
./trelscan &
pids+=($!)
check="$(window 株価監視画面)"
sleep 7
shoot "$check" checkrun
kill "${pids[-1]}" 2>/dev/null || true

# trelview.
./trelview &
pids+=($!)
shoot "$(window '作業結果ファイル　自動表示設定')" trelview
kill "${pids[-1]}" 2>/dev/null || true
