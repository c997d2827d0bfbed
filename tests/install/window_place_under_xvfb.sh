#!/usr/bin/env bash
# The desktop game keeps its window's place between runs (real X windows under Xvfb, no window
# manager, so X places windows exactly where asked):
#   1. a first run opens the default window; it is moved and resized, then closed;
#   2. the next run opens at that place and size; it goes fullscreen and is closed;
#   3. the next run opens fullscreen; back to windowed it has the kept size again;
#   4. a window left off every screen opens centred on the screen next time.
#   window_place_under_xvfb.sh PLANKFALL DATA_DIR
set -uo pipefail
APP=$1
DATA=$2
source "$(dirname "$0")/../support/window_test.sh"
need_tools xvfb-run xdotool
work_folder
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../render/lsan_system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cat > "$WORK/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
APP=$1; DATA=$2; WORK=$3
RUN=0
start() {
  RUN=$((RUN + 1))
  LOG="$WORK/log$RUN"
  "$APP" --verbose --mute --data "$DATA" --save-dir "$WORK/save" > "$LOG" 2>&1 &
  PID=$!
  WIN=""
  for _ in $(seq 1 150); do
    WIN=$(xdotool search --onlyvisible --name '^Plankfall$' 2>/dev/null | head -1)
    [[ -n "$WIN" ]] && grep -q "host: frame" "$LOG" && grep -q "onEnter()" "$LOG" && break
    sleep 0.1
  done
  [[ -n "$WIN" ]] || { echo "run $RUN: no window appeared"; cat "$LOG"; kill $PID; exit 1; }
}
geometry() {  # X Y WIDTH HEIGHT of the window, into the file given
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  echo "$X $Y $WIDTH $HEIGHT" > "$1"
}
wait_log() { for _ in $(seq 1 50); do grep -q "$1" "$LOG" && return 0; sleep 0.1; done; return 1; }
quit() {
  kill -TERM $PID
  for _ in $(seq 1 100); do kill -0 $PID 2>/dev/null || break; sleep 0.1; done
  wait $PID
  echo "exit $?" >> "$LOG"
}

start
geometry "$WORK/first"
xdotool windowsize "$WIN" 500 750
xdotool windowmove "$WIN" 130 90
wait_log "host: frame 500x750 pixels"
sleep 0.3
quit

start
geometry "$WORK/second"
xdotool key F11
wait_log "host: fullscreen"
sleep 0.3
quit

start
geometry "$WORK/third"
xdotool key F11
wait_log "host: windowed"
sleep 0.3
geometry "$WORK/third_windowed"
xdotool windowmove "$WIN" 3000 2500
sleep 0.5
quit

start
geometry "$WORK/fourth"
quit
DRIVE
chmod +x "$WORK/drive.sh"

xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$WORK/drive.sh" "$APP" "$DATA" "$WORK" ||
  { cat "$WORK"/log* 2>/dev/null; exit 1; }

fail=0
failed() { echo "FAIL: $*"; fail=1; }
for n in 1 2 3 4; do grep -qx "exit 0" "$WORK/log$n" || failed "run $n did not quit cleanly"; done
read -r _ _ w1 h1 < "$WORK/first"
echo "first run: $(cat "$WORK/first")"
[[ "$(cat "$WORK/second")" == "130 90 500 750" ]] || failed "second run opened at $(cat "$WORK/second"), want 130 90 500 750"
grep -q "window place kept: 130,90 500x750 fullscreen" "$WORK/log2" || failed "run 2 did not keep its fullscreen state"
grep -q "host: frame 1280x1024 pixels" "$WORK/log3" || failed "third run did not open fullscreen"
[[ "$(cat "$WORK/third_windowed")" == "130 90 500 750" ]] ||
  failed "back from fullscreen the window is $(cat "$WORK/third_windowed"), want 130 90 500 750"
grep -q "window place kept: 3000,2500 500x750" "$WORK/log3" || failed "run 3 did not keep the off-screen place"
# Off every screen: centred on the 1280x1024 screen at the kept size.
[[ "$(cat "$WORK/fourth")" == "390 137 500 750" ]] || failed "fourth run opened at $(cat "$WORK/fourth"), want 390 137 500 750"
grep -q "stored window place is off every display" "$WORK/log4" || failed "no line about the off-screen place"
if [[ $fail -ne 0 ]]; then for n in 1 2 3 4; do echo "--- run $n"; grep "host:" "$WORK/log$n"; done; fi
exit $fail
