# Sourced by demo.sh and screenshots.sh: lays the sample working folder, a
# board-source price file dated today in <work>/prices (fictional securities)
# and settings that watch some of them with conditions that hit.
#   lay_sample_folder WORK DAY-MODE CHECK-MODE MESSAGES MESSAGE-TIME EDITOR
# Sets "today" (yymmdd) for the caller.
lay_sample_folder() {
  local work="$1" day="$2" check="$3" msg="$4" msgtime="$5" editor="$6"
  today="$(date +%y%m%d)"
  mkdir -p "$work/prices"
  sjis() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }

  # Columns 7 code, 8 name, 9-14 open, high, low, close, change, volume
  # (thousand shares).
  sjis > "$work/prices/kb$today.dat" <<ROWS
20$today,1,0,0,0,0,1301,"青葉電機",3050,3120,3010,3100,50,120
20$today,1,0,0,0,0,2201,"北斗製薬",1020,1160,1015,1150,130,860
20$today,1,0,0,0,0,3303,"みなと銀行",512,515,498,500,-12,80
20$today,1,0,0,0,0,4404,"桜川建設",780,790,770,785,5,300
20$today,1,0,0,0,0,5505,"富士見食品",1500,1510,1420,1430,-70,950
ROWS

  sjis > "$work/kankyof.dat" <<SETTINGS
kabboard
$work/prices
$day
$check
$msg
$msgtime
sakujyo
nojyoken
kanrenzuke
$editor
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
}
