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

today="$(date +%y%m%d)"
sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }

# Fictional securities: columns 7 code, 8 name, 9-14 open, high, low, close,
# change, volume (thousand shares).
sjis > "$work/prices/kb$today.dat" <<ROWS
20$today,1,0,0,0,0,1301,"青葉電機",3050,3120,3010,3100,50,120
20$today,1,0,0,0,0,2201,"北斗製薬",1020,1160,1015,1150,130,860
20$today,1,0,0,0,0,3303,"みなと銀行",512,515,498,500,-12,80
20$today,1,0,0,0,0,4404,"桜川建設",780,790,770,785,5,300
20$today,1,0,0,0,0,5505,"富士見食品",1500,1510,1420,1430,-70,950
ROWS

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless=0; else headless=1; fi
if [ "$headless" = 1 ]; then msg=nomsg; show=nohyoji; else msg=msg; show=hyoji1; fi

sjis > "$work/kankyof.dat" <<SETTINGS
kabboard
$work/prices
$show
$show
$msg
5
sakujyo
nojyoken
kanrenzuke

SETTINGS

{
  cat <<ENTRIES
1301,青葉電機,3000,2500,,,,,,,,kingaku,last
2201,北斗製薬,,,1000,10,10,,,,,wariai,highlow
3303,みなと銀行,,,,,,,-10,,100,kingaku,last
4404,桜川建設,900,700,,,,20,-20,1000,10,kingaku,last
5505,富士見食品,,1450,,,,50,-50,,,kingaku,highlow
9999,架空商事,,,,,,,,,,kingaku,last
ENTRIES
  for _ in $(seq 24); do echo "0000,,,,,,,,,,,kingaku,last"; done
} | sjis > "$work/kansidtf.dat"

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
