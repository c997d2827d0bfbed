#!/usr/bin/env bash
# The desktop game in a real X window (Xvfb), clicked with xdotool from process start: the logo,
# the main menu's play, zone selection opening theme one, level selection, level 1 in play; the
# back key pauses it. Then a second start of the game with a store in which level 1 was won with
# two stars: its level selection shows level 2 open and level 1's stars.
#   xvfb_front_test.sh PLANKFALL DATA_DIR
set -uo pipefail
APP=$1
DATA=$2
source "$(dirname "$0")/../support/window_test.sh"
need_tools xvfb-run xdotool sqlite3
work_folder

cat > "$WORK/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
APP=$1; DATA=$2; WORK=$3; LOG=$4
"$APP" --verbose --mute --data "$DATA" --save-dir "$WORK/save" > "$LOG" 2>&1 &
PID=$!
wait_for() {  # a log line, up to $2 tenths of a second
  for _ in $(seq 1 "$2"); do grep -q "$1" "$LOG" && return 0; sleep 0.1; done
  echo "never logged: $1"; return 1
}
WIN=""
for _ in $(seq 1 100); do
  WIN=$(xdotool search --onlyvisible --name '^Plankfall$' 2>/dev/null | head -1)
  [[ -n "$WIN" ]] && grep -q "host: frame" "$LOG" && break
  sleep 0.1
done
[[ -n "$WIN" ]] || { echo "no window appeared"; kill $PID; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WIN")"
# A design point (640 x 960, y up) in screen pixels, by the no-border rule of a portrait window.
click() {
  read -r px py < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 640 > h / 960 ? w / 640 : h / 960
    printf "%d %d\n", x * s + (w - 640 * s) / 2, (960 - y) * s + (h - 960 * s) / 2 }')
  xdotool mousemove --sync $((X + px)) $((Y + py)) mousedown 1
  sleep 0.05
  xdotool mouseup 1
}
STEP=${5:-full}
if [[ "$STEP" == full ]]; then
  wait_for "screens: logo" 50 || { kill $PID; exit 1; }
  wait_for "screens: main menu" 150 || { kill $PID; exit 1; }
  sleep 0.5
  click 320 560            # play
  wait_for "screens: zone selection opens the door of theme 1" 50 || { kill $PID; exit 1; }
  wait_for "screens: level selection of theme 100, highest unlocked level 1" 60 || { kill $PID; exit 1; }
  sleep 1
  click 204 780            # level 2: locked, nothing happens
  sleep 0.5
  click 88 780             # level 1
  wait_for "screens: level 1 starts" 30 || { kill $PID; exit 1; }
  wait_for "HelloWorld::onEnter" 50 || { kill $PID; exit 1; }
  sleep 1
  xdotool key Escape
  wait_for "keyBackClicked()500" 30 || { kill $PID; exit 1; }
else
  wait_for "screens: main menu" 150 || { kill $PID; exit 1; }
  sleep 0.5
  click 320 560
  wait_for "screens: level selection of theme 100, highest unlocked level 2" 60 || { kill $PID; exit 1; }
  wait_for "screens: level 1 shows 2 stars" 10 || { kill $PID; exit 1; }
  sleep 1
  click 204 780            # level 2, open now
  wait_for "screens: level 2 starts" 30 || { kill $PID; exit 1; }
fi
kill -TERM $PID
for _ in $(seq 1 100); do kill -0 $PID 2>/dev/null || break; sleep 0.1; done
if kill -0 $PID 2>/dev/null; then echo "the game did not quit when closed"; kill $PID; exit 1; fi
wait $PID
echo "exit $?" >> "$LOG"
DRIVE
chmod +x "$WORK/drive.sh"

xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$WORK/drive.sh" "$APP" "$DATA" "$WORK" "$WORK/log" full ||
  { cat "$WORK/log" 2>/dev/null; exit 1; }
fail=0
grep -q "screens: level 2 starts" "$WORK/log" && { echo "FAIL: locked level 2 started"; fail=1; }
grep -q "exit 0" "$WORK/log" || { echo "FAIL: the game did not end cleanly"; fail=1; }

# Level 1 won with two stars, as the level-complete screen leaves the store: level 2 unlocked.
sqlite3 "$WORK/save/settings.sqlite" \
  "INSERT OR REPLACE INTO settings VALUES('Stars101',2),('PrStarsOnLvl101',2),('IsUnlockedLevels2',1);"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$WORK/drive.sh" "$APP" "$DATA" "$WORK" "$WORK/log2" again ||
  { cat "$WORK/log2" 2>/dev/null; exit 1; }
grep -q "exit 0" "$WORK/log2" || { echo "FAIL: the second start did not end cleanly"; fail=1; }
[[ $fail == 0 ]] && echo "PASS"
exit $fail
