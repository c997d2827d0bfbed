#!/usr/bin/env bash
# The desktop game in a real X window (Xvfb): a drag made with xdotool must arrive as touch
# began/moved/ended at the right design points, Escape as the back key, and closing the window must
# quit cleanly. The window carries the game's 64 x 64 icon.
#   xvfb_window_test.sh PLANKFALL DATA_DIR
set -uo pipefail
APP=$1
DATA=$2
source "$(dirname "$0")/../support/window_test.sh"
need_tools xvfb-run xdotool xprop
work_folder
# Leak-checked builds: system-library leaks are not the game's (see lsan_system.supp).
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan_system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cat > "$WORK/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
APP=$1; DATA=$2; WORK=$3
"$APP" --verbose --mute --data "$DATA" --save-dir "$WORK/save" --level 1 > "$WORK/log" 2>&1 &
PID=$!
WIN=""
for _ in $(seq 1 100); do
  WIN=$(xdotool search --onlyvisible --name '^Plankfall$' 2>/dev/null | head -1)
  # Drag only once the first level is on screen: its loading keeps the host from events.
  [[ -n "$WIN" ]] && grep -q "host: frame" "$WORK/log" && grep -q "onEnter()" "$WORK/log" && break
  sleep 0.1
done
[[ -n "$WIN" ]] || { echo "no window appeared"; kill $PID; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WIN")"
echo "$WIDTH $HEIGHT" > "$WORK/geometry"
xprop -id "$WIN" _NET_WM_ICON | head -n 1 > "$WORK/icon"
xdotool mousemove --sync $((X + 120)) $((Y + 150))
xdotool mousedown 1
for s in 1 2 3 4; do
  xdotool mousemove --sync $((X + 120 + s * 50)) $((Y + 150 + s * 60))
  sleep 0.05
done
xdotool mouseup 1
for _ in $(seq 1 50); do grep -q "touch ended" "$WORK/log" && break; sleep 0.1; done
xdotool key F11
for _ in $(seq 1 50); do grep -q "host: fullscreen" "$WORK/log" && break; sleep 0.1; done
sleep 0.3
xdotool key alt+Return
for _ in $(seq 1 50); do grep -q "host: windowed" "$WORK/log" && break; sleep 0.1; done
sleep 0.3
xdotool key Escape
for _ in $(seq 1 50); do grep -q "host: back key" "$WORK/log" && break; sleep 0.1; done
# The game keeps the back key for itself; closing the window (SDL's quit on SIGTERM) ends it.
kill -TERM $PID
for _ in $(seq 1 100); do kill -0 $PID 2>/dev/null || break; sleep 0.1; done
if kill -0 $PID 2>/dev/null; then echo "the game did not quit when closed"; kill $PID; exit 1; fi
wait $PID
echo "exit $?" >> "$WORK/log"
DRIVE
chmod +x "$WORK/drive.sh"

xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$WORK/drive.sh" "$APP" "$DATA" "$WORK" || { cat "$WORK/log" 2>/dev/null; exit 1; }
cat "$WORK/log"
read -r W H < "$WORK/geometry"

fail=0
check() { grep -q "$1" "$WORK/log" || { echo "FAIL: no line matching: $1"; fail=1; }; }
# A touch line at window pixel (x, y) whose design point matches the no-border rule (to 0.2 pt).
touch_at() {
  local line
  line=$(grep -m1 "touch $1 id=0 window=($2,$3) design=" "$WORK/log") || { echo "FAIL: no touch $1 at ($2,$3)"; fail=1; return; }
  local got
  got=$(sed -E 's/.*design=\(([-0-9.]+),([-0-9.]+)\).*/\1 \2/' <<< "$line")
  awk -v w="$W" -v h="$H" -v x="$2" -v y="$3" -v got="$got" -v line="$line" 'BEGIN {
    s = w / 640 > h / 960 ? w / 640 : h / 960
    ex = (x - (w - 640 * s) / 2) / s; ey = (h - y - (h - 960 * s) / 2) / s
    split(got, g, " "); dx = g[1] - ex; dy = g[2] - ey
    if (dx < -0.2 || dx > 0.2 || dy < -0.2 || dy > 0.2) { printf "FAIL: %s, want (%.1f,%.1f)\n", line, ex, ey; exit 1 }
  }' || fail=1
}
grep -q "Icon (64 x 64)" "$WORK/icon" || { echo "FAIL: the window has no 64 x 64 icon: $(cat "$WORK/icon")"; fail=1; }
touch_at began 120 150
for s in 1 2 3 4; do touch_at moved $((120 + s * 50)) $((150 + s * 60)); done
touch_at ended 320 390
check "host: fullscreen"
check "host: frame 1280x1024 pixels"
check "host: windowed"
# Back to the window's own size after fullscreen.
[[ $(grep "host: frame" "$WORK/log" | tail -1) == *"frame ${W}x${H} pixels"* ]] || { echo "FAIL: window size not restored"; fail=1; }
check "host: back key"
check "keyBackClicked()"
check "^exit 0$"
# Portrait, never wider than 2:3.
awk -v w="$W" -v h="$H" 'BEGIN { exit !(h > w && w * 3 <= h * 2 + 3) }' || { echo "FAIL: window $W x $H is not portrait 2:3"; fail=1; }
exit $fail
