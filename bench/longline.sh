#!/usr/bin/env bash
# Long lines. Builds the bench preset (Release, into build-bench) and
# measures, each against a normal run or start measured the same way:
#   trelscan with a line of 300 MB: the first line of kansidtf.dat in three
#   shapes; a row of the price file (the watched row's company name, alone,
#   before a later search and with the messages on, and a row nobody
#   watches); the editor path of kankyof.dat with both result files to be
#   shown, and its price folder, with and without the new-files-only
#   condition:
#     peak memory within 2.5x the line + a normal run + 32 MB, wall time 15 s;
#   vantrel and trelview with a first line of 20 MB in their settings files:
#     peak memory within 4x the line + a normal start + 32 MB, settled in 5 s;
#   vantrel's start with a first line of 300 MB in kansidtf.dat, and the
#   "閉じる" of the editor with a company name of 300 MB, of the settings
#   dialog with line 2 or 10 of kankyof.dat of 300 MB and of trelview with
#   line 1 of trelview.dat of 300 MB, each writing its file back unchanged:
#     peak memory within 2.5x the line + a normal start and close + 32 MB,
#     wall time 15 s.
# trelscan's peak memory and wall time come from GNU time, and so do those of
# the starts and closes, which bench/closewindow runs. vantrel and trelview
# do not end by themselves: each is started, taken as settled once its
# processor time has not grown for a second, then its peak (VmHWM) is read
# and it is ended.
# Usage: bench/longline.sh [trelscan and window line MB, default 300] [settings line MB, default 20]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
scanMb=${1:-300}
settingsMb=${2:-20}

if [ ! -x /usr/bin/time ]; then
    echo "GNU time is missing: installing the Debian package 'time'"
    apt-get update && apt-get install -y time
fi

(cd "$root" && cmake --preset bench >/dev/null &&
    cmake --build --preset bench -j 3 --target trelscan vantrel trelview closewindow)

export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/fontcache.sh"
private_font_cache "$work"
today=$(date +%y%m%d)
missed=0

# n MB of one byte, no line end.
bytes() { head -c $(($2 * 1048576)) /dev/zero | tr '\0' "$1"; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "ok" : "MISSED") }'; }
report() { # what, peak kB, peak target kB, seconds, seconds target
    local m t
    m=$(verdict "$2" "$3")
    t=$(verdict "$4" "$5")
    [ "$m" = ok ] && [ "$t" = ok ] || missed=1
    printf "%-38s peak %8d kB (target <= %8d) %-6s  time %6.2f s (target <= %s) %s\n" "$1" "$2" "$3" "$m" "$4" "$5" "$t"
}

echo
echo "== trelscan, a line of $scanMb MB =="
scan="$work/scan"
mkdir -p "$scan/prices"
prices="$scan/prices/kb$today.dat"
# A board-source row of the price file by its code and name.
rowTail=$'",3050,3120,3010,3100,50,120\r\n'
row() { printf '20,1,T,0,0,0,%s,"%s%s' "$1" "$2" "$rowTail"; }
normalPrices() { { row 1000 Co0; row 1301 Co1; row 2201 Co2; } >"$prices"; }
# kankyof.dat as in a normal run, but for the lines given as N=text (N from 2
# to 10).
settings() {
    local lines=("$scan/prices" nohyoji nohyoji nomsg 0 nosakujyo nojyoken kanrenzuke "") n
    for n in "$@"; do lines[${n%%=*}-2]=${n#*=}; done
    printf '%s\r\n' kabboard "${lines[@]}" >"$scan/kankyof.dat"
}

# Peak kB, wall seconds and whether both result files were written, of one
# run in $scan.
runScan() {
    rm -f "$scan"/td*.txt "$scan"/ck*.txt "$scan/kansikrk.txt"
    local figures written=yes
    # A run that fails still has its figures.
    figures=$(cd "$scan" && /usr/bin/time -f '%M %e' "$build/checkrun/trelscan" 2>&1 >/dev/null | tail -n 1) || true
    [ -f "$scan/td$today.txt" ] && [ -f "$scan/ck$today.txt" ] || written=no
    echo "$figures $written"
}
# A normal run: sets normalKb; stops the script when it writes no result files.
normalRun() {
    local s written
    read -r normalKb s written < <(runScan)
    if [ "$written" != yes ]; then
        echo "trelscan wrote no result files; its run log:" >&2
        iconv -f CP932 -t UTF-8 "$scan/kansikrk.txt" >&2 || true
        exit 1
    fi
    printf "%-38s peak %8d kB, time %.2f s\n" "$1" "$normalKb" "$s"
}
lineKb=$((scanMb * 1024))
# One long-line run against the last normal run. A run is to write both
# result files unless $2 is "none"; one that does otherwise misses its target
# whatever its figures.
longRun() {
    local kb s written
    read -r kb s written < <(runScan)
    report "$1" "$kb" "$((lineKb * 5 / 2 + normalKb + 32768))" "$s" 15
    if [ "${2:-}" = none ] && [ "$written" = yes ]; then
        missed=1
        printf "%-38s MISSED: result files written\n" ""
    elif [ "${2:-}" != none ] && [ "$written" != yes ]; then
        missed=1
        printf "%-38s MISSED: no result files\n" ""
    fi
}
sizes() { printf "%-38s td %d, ck %d, kansikrk.txt %d bytes\n" "" "$(stat -c %s "$scan/td$today.txt" 2>/dev/null || echo 0)" \
    "$(stat -c %s "$scan/ck$today.txt" 2>/dev/null || echo 0)" "$(stat -c %s "$scan/kansikrk.txt" 2>/dev/null || echo 0)"; }

normalPrices
settings
printf '1301,name,100,1,,,,50,-50,99999,5000,kingaku,last\r\n' >"$scan/kansidtf.dat"
normalRun "normal run"

echo "-- the first line of kansidtf.dat"
shapes=("no comma, code not found" "code found, long field 2" "code found, long field 3 (hits)")
for shape in 0 1 2; do
    case $shape in
    0) { printf 9999; bytes A "$scanMb"; } >"$scan/kansidtf.dat" ;;
    1) { printf 1301,; bytes A "$scanMb"; } >"$scan/kansidtf.dat" ;;
    2) { printf 1301,name,; bytes 0 "$scanMb"; printf '100,1,,,,,,,,kingaku,last\r\n'; } >"$scan/kansidtf.dat" ;;
    esac
    longRun "${shapes[$shape]}"
    sizes
done

# 1301 hits, so the check result prints the long name and the run log holds
# it. When 2201 is watched too, its search reads past the long row while the
# row and that line are kept.
echo "-- a row of the price file"
watchOne() { printf '1301,name,100,1,,,,50,-50,99999,5000,kingaku,last\r\n' >"$scan/kansidtf.dat"; }
watchTwo() { printf '%s\r\n' 1301,name,100,1,,,,50,-50,99999,5000,kingaku,last 2201,name,,,,,,,,,,kingaku,last >"$scan/kansidtf.dat"; }
longRow() { printf '20,1,T,0,0,0,%s,"' "$1"; bytes A "$scanMb"; printf '%s' "$rowTail"; }
longName() { { row 1000 Co0; longRow 1301; row 2201 Co2; } >"$prices"; }
watchOne
longName
longRun "watched row, name"
sizes
watchTwo
longRun "watched name, later search past it"
sizes
{ longRow 5555; row 1301 Co1; row 2201 Co2; } >"$prices"
longRun "row not watched, before both"
sizes
# With the messages on the window shows its memo.
quietKb=$normalKb
watchOne
settings 5=msg
normalPrices
normalRun "normal run, messages on"
longName
longRun "watched row, name, messages on"
sizes
normalKb=$quietKb

echo "-- a line of kankyof.dat"
# Line $1 as $2, $scanMb MB of A and $3; the others as given after them.
longSetting() {
    local n=$1 before=$2 after=$3 file="$scan/kankyof.dat"
    shift 3
    settings "$@"
    { head -n $((n - 1)) "$file"; printf '%s' "$before"; bytes A "$scanMb"; printf '%s\r\n' "$after"; tail -n +$((n + 1)) "$file"; } >"$file.new"
    mv "$file.new" "$file"
}
normalPrices
# The editor path, line 10, with both result files to be opened in the editor
# of the settings. Nothing can be started by that name.
longSetting 10 /opt/ /ed 3=hyoji1 4=hyoji1 9=editerset
longRun "editor path, both files shown"
# The price folder, line 2, cannot be entered: the search looks in the working
# folder. With new files only, the folder is searched by its name and holds
# no file: the run ends quietly.
cp "$prices" "$scan/"
longSetting 2 /tmp/ ""
longRun "price folder"
longSetting 2 /tmp/ "" 8=jyoken
longRun "price folder, new files only" none
rm -rf "$scan"

# Starts $1 in the current folder; once its processor time has not grown for
# a second, prints the seconds from the start to its last growth and its peak
# resident set in kB, and ends it.
settle() {
    local start=$EPOCHREALTIME pid ticks last=-1 changed now hwm
    "$1" >/dev/null 2>&1 &
    pid=$!
    changed=$start
    while :; do
        sleep 0.05
        ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) || {
            echo "$1 ended by itself" >&2
            exit 1
        }
        now=$EPOCHREALTIME
        if [ "$ticks" != "$last" ]; then
            last=$ticks
            changed=$now
        fi
        awk -v n="$now" -v c="$changed" -v s="$start" 'BEGIN { exit !(n - c >= 1 || n - s >= 120) }' && break
    done
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v s="$start" -v c="$changed" -v m="$hwm" 'BEGIN { printf "%d %.2f\n", m, c - s }'
}

lineKb=$((settingsMb * 1024))
normalSettings() {
    printf '%s\r\n' kabboard "$1/prices" hyoji1 hyoji1 msg 5 sakujyo nojyoken kanrenzuke "" >"$1/kankyof.dat"
    awk 'BEGIN { for (s = 0; s < 30; s++) printf "%d,name,100,1,,,,50,-50,99999,5000,kingaku,last\r\n", 1060 + s * 130 }' \
        >"$1/kansidtf.dat"
    printf '%s\r\n' 09:00 17:00 ikkai hyoji1 hyoji2 >"$1/trelview.dat"
}
# Replaces line $3 of file $2 in folder $1 by $4 MB of A, with $5 before and
# $6 after them.
longLine() {
    local file="$1/$2" n=$3
    { head -n $((n - 1)) "$file"; printf '%s' "${5:-}"; bytes A "$4"; printf '%s\r\n' "${6:-}"; tail -n +$((n + 1)) "$file"; } >"$file.new"
    mv "$file.new" "$file"
}

for program in vantrel trelview; do
    echo
    echo "== $program, a line of $settingsMb MB in its settings =="
    case $program in
    vantrel) bin="$build/mainmenu/vantrel" cases=("kansidtf.dat 1" "kankyof.dat 1" "kankyof.dat 2") ;;
    trelview) bin="$build/displaysettings/trelview" cases=("trelview.dat 1") ;;
    esac
    folder="$work/$program"
    mkdir -p "$folder/prices"
    normalSettings "$folder"
    read -r normalKb normalS < <(cd "$folder" && settle "$bin")
    printf "%-38s peak %8d kB, settled %.2f s\n" "normal start" "$normalKb" "$normalS"
    target=$((lineKb * 4 + normalKb + 32768))
    for c in "${cases[@]}"; do
        read -r file line <<<"$c"
        normalSettings "$folder"
        longLine "$folder" "$file" "$line" "$settingsMb"
        read -r kb s < <(cd "$folder" && settle "$bin")
        report "$file, line $line" "$kb" "$target" "$s" 5
    done
done

# A start of vantrel, and a press of 閉じる in the editor, the settings
# dialog and trelview, each by bench/closewindow in a folder of its own, which
# ends once the window has closed. A close is to write its file back byte for
# byte as it was read; one that does otherwise, or shows a box, misses its
# target whatever its figures.
closeRun() { # mode, folder, file: peak kB, wall seconds, whether all went well
    local kb s status well=yes
    cp "$2/$3" "$work/read"
    read -r kb s status < <(cd "$2" && /usr/bin/time -f '%M %e %x' "$build/bench/closewindow" "$1" 2>&1 >/dev/null |
        tail -n 1) || true
    [ "$status" = 0 ] && cmp -s "$work/read" "$2/$3" || well=no
    rm -f "$work/read"
    echo "$kb $s $well"
}

lineKb=$((scanMb * 1024))
echo
echo "== vantrel and trelview, a line of $scanMb MB, started and closed =="
closeCases=(
    "start kansidtf.dat 1 vantrel start, kansidtf.dat line 1"
    "editor kansidtf.dat 1 editor close, a company name"
    "settings kankyof.dat 2 settings close, kankyof.dat line 2"
    "settings kankyof.dat 10 settings close, kankyof.dat line 10"
    "trelview trelview.dat 1 trelview close, trelview.dat line 1"
)
folder="$work/close"
normalMode=""
for c in "${closeCases[@]}"; do
    read -r mode file line what <<<"$c"
    mkdir -p "$folder/prices"
    normalSettings "$folder"
    if [ "$mode" != "$normalMode" ]; then
        read -r normalKb s well < <(closeRun "$mode" "$folder" "$file")
        printf "%-38s peak %8d kB, time %.2f s\n" "normal, $mode" "$normalKb" "$s"
        [ "$well" = yes ] || { echo "closewindow $mode failed on normal files" >&2; exit 1; }
        normalMode=$mode
    fi
    # The company name is field 2 of a whole entry, which the editor builds
    # again byte for byte.
    if [ "$mode" = editor ]; then
        longLine "$folder" "$file" "$line" "$scanMb" 1301, ,100,1,,,,50,-50,99999,5000,kingaku,last
    else
        longLine "$folder" "$file" "$line" "$scanMb"
    fi
    read -r kb s well < <(closeRun "$mode" "$folder" "$file")
    report "$what" "$kb" "$((lineKb * 5 / 2 + normalKb + 32768))" "$s" 15
    if [ "$well" != yes ]; then
        missed=1
        printf "%-38s MISSED: a box, or %s not written back as read\n" "" "$file"
    fi
    rm -rf "$folder"
done

echo
[ "$missed" = 0 ] && echo "all targets met" || echo "some targets MISSED"
